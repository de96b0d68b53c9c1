#include "render/atlas_map.h"

#include <algorithm>
#include <cmath>

#include "render/png_file.h"

namespace tevix {

QRgb AtlasClassColour(TAtlasClass aClass) {
  // Hues that stay apart for colour-blind eyes too (Okabe and Ito).
  switch (aClass) {
    case TAtlasClass::NotRun:
      return qRgb(0, 0, 0);
    case TAtlasClass::Empty:
      return qRgb(0xBB, 0xBB, 0xBB);
    case TAtlasClass::StillLife:
      return qRgb(0x56, 0xB4, 0xE9);
    case TAtlasClass::Period2:
      return qRgb(0xF0, 0xE4, 0x42);
    case TAtlasClass::LongerPeriod:
      return qRgb(0xD5, 0x5E, 0x00);
    case TAtlasClass::NoCycle:
      return qRgb(0xCC, 0x79, 0xA7);
  }
  return qRgb(0, 0, 0);
}

QRgb AtlasColour(const TLaneCycle& aCycle, int aMaxGenerations) {
  const TAtlasClass kind = ClassOf(aCycle);
  const QRgb full = AtlasClassColour(kind);
  if (kind == TAtlasClass::NotRun || kind == TAtlasClass::NoCycle) return full;
  // 35 % for a cycle from generation 0, full brightness at the limit.
  const double runIn = std::log1p(aCycle.Start) / std::log1p(std::max(1, aMaxGenerations));
  const double scale = 0.35 + 0.65 * std::clamp(runIn, 0.0, 1.0);
  const auto dim = [scale](int aChannel) { return static_cast<int>(std::lround(aChannel * scale)); };
  return qRgb(dim(qRed(full)), dim(qGreen(full)), dim(qBlue(full)));
}

QImage PaintAtlasMap(const TAtlas& anAtlas) {
  const int side = AtlasMapSideOf(anAtlas.Setup.UseCount8);
  QImage image(side, side, QImage::Format_RGB32);
  for (int y = 0; y < side; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < side; ++x)
      line[x] = AtlasColour(anAtlas.At(RuleAtPixel(x, y)), anAtlas.Setup.MaxGenerations);
  }
  return image;
}

void SaveAtlasMap(const TAtlas& anAtlas, const std::string& aFileName) {
  SavePngFile(PaintAtlasMap(anAtlas), aFileName);
}

}  // namespace tevix
