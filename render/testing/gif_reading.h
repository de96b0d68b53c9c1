#pragma once
// Reads a GIF file back with giflib, for the tests of what writes them.

#include <QFile>
#include <QImage>
#include <QString>

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace tevix::testing {

struct TDecodedFrame {
  QImage Image;  // Format_ARGB32, transparent where the frame is
  int Delay = 0;
};

// Every frame of a GIF file as written (each covers the whole picture).
inline std::vector<TDecodedFrame> ReadGif(const QString& aFileName) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(QFile::encodeName(aFileName).constData(), &error);
  if (gif == nullptr) return {};
  const std::unique_ptr<GifFileType, void (*)(GifFileType*)> closer(gif,
                                                                    [](GifFileType* g) { DGifCloseFile(g, nullptr); });
  if (DGifSlurp(gif) == GIF_ERROR) return {};
  std::vector<TDecodedFrame> frames;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& saved = gif->SavedImages[i];
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    const ColorMapObject* map = saved.ImageDesc.ColorMap != nullptr ? saved.ImageDesc.ColorMap : gif->SColorMap;
    QImage image(saved.ImageDesc.Width, saved.ImageDesc.Height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const int index = saved.RasterBits[y * image.width() + x];
        const GifColorType colour = map->Colors[index];
        image.setPixel(x, y, index == control.TransparentColor ? 0 : qRgb(colour.Red, colour.Green, colour.Blue));
      }
    frames.push_back({image, control.DelayTime});
  }
  return frames;
}

}  // namespace tevix::testing
