#include "render/gif_writer.h"

#include <QFile>
#include <QPainter>

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tevix {

namespace {

constexpr int MaxColours = 256;

// A frame as palette indices and the colour table they index.
struct TIndexedFrame {
  std::vector<GifByteType> Pixels;
  std::vector<QRgb> Colours;
  int Transparent = NO_TRANSPARENT_COLOR;
};

int SquaredDistance(QRgb a, QRgb b) {
  const int r = qRed(a) - qRed(b);
  const int g = qGreen(a) - qGreen(b);
  const int bl = qBlue(a) - qBlue(b);
  return r * r + g * g + bl * bl;
}

TIndexedFrame Indexed(const QImage& aFrame) {
  const QImage frame = aFrame.convertToFormat(QImage::Format_ARGB32);
  const int width = frame.width();
  const int height = frame.height();
  const auto colourOf = [](QRgb aPixel) { return qAlpha(aPixel) == 0 ? QRgb{0} : (aPixel | 0xFF000000U); };

  // Pictures of the cube come in long runs of one colour: counted per run.
  std::unordered_map<QRgb, std::int64_t> counts;
  bool transparent = false;
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
    for (int x = 0; x < width;) {
      const QRgb pixel = line[x];
      int run = 1;
      while (x + run < width && line[x + run] == pixel) ++run;
      const QRgb colour = colourOf(pixel);
      if (colour == 0)
        transparent = true;
      else
        counts[colour] += run;
      x += run;
    }
  }

  TIndexedFrame indexed;
  std::vector<std::pair<QRgb, std::int64_t>> byCount(counts.begin(), counts.end());
  // Most frequent first; ties by colour, so that the table is the same for
  // the same picture.
  std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  const std::size_t room = MaxColours - (transparent ? 1 : 0);
  if (byCount.size() > room) byCount.resize(room);
  std::unordered_map<QRgb, GifByteType> indexOf;
  for (const auto& [colour, count] : byCount) {
    indexOf.emplace(colour, static_cast<GifByteType>(indexed.Colours.size()));
    indexed.Colours.push_back(colour);
  }
  if (transparent) {
    indexed.Transparent = static_cast<int>(indexed.Colours.size());
    indexed.Colours.push_back(0);
  }

  const auto nearest = [&](QRgb aColour) {
    std::size_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < byCount.size(); ++i) {
      const int distance = SquaredDistance(aColour, byCount[i].first);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i;
      }
    }
    return static_cast<GifByteType>(best);
  };
  indexed.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::size_t at = 0;
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
    QRgb last = 0;
    GifByteType lastIndex = 0;
    for (int x = 0; x < width; ++x, ++at) {
      const QRgb colour = colourOf(line[x]);
      if (colour == 0) {
        indexed.Pixels[at] = static_cast<GifByteType>(indexed.Transparent);
        continue;
      }
      if (colour != last) {
        auto found = indexOf.find(colour);
        if (found == indexOf.end()) found = indexOf.emplace(colour, nearest(colour)).first;
        last = colour;
        lastIndex = found->second;
      }
      indexed.Pixels[at] = lastIndex;
    }
  }
  return indexed;
}

// giflib's colour maps hold a power of two of entries, at least 2.
int MapSize(std::size_t aColours) {
  int size = 2;
  while (static_cast<std::size_t>(size) < aColours) size *= 2;
  return size;
}

}  // namespace

int GifDelayOf(int aDelayMs) { return std::clamp((aDelayMs + 5) / 10, 0, 65535); }

namespace {

QSize CheckedSize(QSize aSize) {
  if (aSize.width() < 1 || aSize.height() < 1 || aSize.width() > 65535 || aSize.height() > 65535)
    throw std::system_error(EINVAL, std::generic_category(), "no GIF of that size");
  return aSize;
}

}  // namespace

// giflib is C: an exception must not cross it. The writer's error is kept
// and the write reported short, which giflib passes back as a failure.
int TGifWriter::WriteBytes(GifFileType* aGif, const GifByteType* aData, int aLength) {
  auto* writer = static_cast<TGifWriter*>(aGif->UserData);
  try {
    writer->FFile.Write(std::string_view(reinterpret_cast<const char*>(aData), static_cast<std::size_t>(aLength)));
    return aLength;
  } catch (...) {
    writer->FWriteError = std::current_exception();
    return 0;
  }
}

TGifWriter::TGifWriter(const QString& aFileName, QSize aSize)
    : FFile(QFile::encodeName(aFileName).toStdString(), "GIF file"), FSize(CheckedSize(aSize)) {
  int error = 0;
  FGif = EGifOpen(this, WriteBytes, &error);
  if (FGif == nullptr) Fail("cannot start", error);
  try {
    EGifSetGifVersion(FGif, true);
    if (EGifPutScreenDesc(FGif, aSize.width(), aSize.height(), 8, 0, nullptr) == GIF_ERROR)
      Fail("cannot start", FGif->Error);
    // Loop for ever.
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loops[] = {1, 0, 0};
    if (EGifPutExtensionLeader(FGif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(FGif, sizeof application, application) == GIF_ERROR ||
        EGifPutExtensionBlock(FGif, sizeof loops, loops) == GIF_ERROR || EGifPutExtensionTrailer(FGif) == GIF_ERROR)
      Fail("cannot start", FGif->Error);
  } catch (...) {
    EGifCloseFile(std::exchange(FGif, nullptr), nullptr);
    throw;
  }
}

TGifWriter::~TGifWriter() {
  if (FGif != nullptr) EGifCloseFile(FGif, nullptr);
  // FFile, not committed, removes what it wrote.
}

void TGifWriter::Fail(const char* aWhat, int anError) {
  if (FWriteError) std::rethrow_exception(std::exchange(FWriteError, nullptr));
  const char* reason = GifErrorString(anError);
  throw std::runtime_error(std::string(aWhat) + " the GIF \"" + FFile.FileName() +
                           "\": " + (reason != nullptr ? reason : "unknown error"));
}

void TGifWriter::AddFrame(const QImage& aFrame, int aDelayMs) {
  if (FGif == nullptr) throw std::system_error(EINVAL, std::generic_category(), "the GIF is already finished");
  QImage frame = aFrame;
  if (frame.size() != FSize) {
    frame = QImage(FSize, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, aFrame);
  }
  TIndexedFrame indexed = Indexed(frame);  // giflib takes the lines as non-const

  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_BACKGROUND;
  control.UserInputFlag = false;
  control.DelayTime = GifDelayOf(aDelayMs);
  control.TransparentColor = indexed.Transparent;
  GifByteType extension[4];
  const auto length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(FGif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR)
    Fail("cannot write", FGif->Error);

  const int mapSize = MapSize(indexed.Colours.size());
  std::vector<GifColorType> colours(static_cast<std::size_t>(mapSize));
  for (std::size_t i = 0; i < indexed.Colours.size(); ++i)
    colours[i] = {static_cast<GifByteType>(qRed(indexed.Colours[i])), static_cast<GifByteType>(qGreen(indexed.Colours[i])),
                  static_cast<GifByteType>(qBlue(indexed.Colours[i]))};
  ColorMapObject* map = GifMakeMapObject(mapSize, colours.data());
  if (map == nullptr) Fail("cannot write", E_GIF_ERR_NOT_ENOUGH_MEM);
  const int put = EGifPutImageDesc(FGif, 0, 0, FSize.width(), FSize.height(), false, map);
  GifFreeMapObject(map);
  if (put == GIF_ERROR) Fail("cannot write", FGif->Error);
  for (int y = 0; y < FSize.height(); ++y)
    if (EGifPutLine(FGif, indexed.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(FSize.width()),
                    FSize.width()) == GIF_ERROR)
      Fail("cannot write", FGif->Error);
  ++FFrames;
}

void TGifWriter::Commit() {
  if (FGif == nullptr) throw std::system_error(EINVAL, std::generic_category(), "the GIF is already finished");
  int error = 0;
  const int closed = EGifCloseFile(FGif, &error);
  FGif = nullptr;
  if (closed == GIF_ERROR) Fail("cannot finish", error);
  FFile.Commit();
}

}  // namespace tevix
