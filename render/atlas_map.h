#pragma once
// The rule atlas as a 256 x 256 picture: pixel (x, y) is the rule whose
// births are the byte x and whose deaths are the byte y (rule x + 256 y).
// The hue tells the class of the rule's end, the brightness the length of
// its run-in on a log scale (dim: at once; full: at the generation limit).
// The runner's PNG and the window's map are the same picture.

#include <QImage>
#include <QPoint>
#include <QString>
#include <string>
#include <string_view>

#include "atlas.h"

namespace tevix {

inline constexpr int AtlasMapSide = 256;

[[nodiscard]] constexpr TRuleNumber RuleAtPixel(int anX, int anY) {
  return static_cast<TRuleNumber>(anX + AtlasMapSide * anY);
}
[[nodiscard]] constexpr QPoint PixelOfRule(TRuleNumber aRule) { return {aRule % AtlasMapSide, aRule / AtlasMapSide}; }

// The full-brightness colour of a class (its name: AtlasClassName).
[[nodiscard]] QRgb AtlasClassColour(TAtlasClass aClass);

[[nodiscard]] QRgb AtlasColour(const TLaneCycle& aCycle, int aMaxGenerations);
[[nodiscard]] QImage PaintAtlasMap(const TAtlas& anAtlas);

// Writes the map as a PNG file (png_file.h), a name spelt as the system
// does; throws std::system_error naming the file.
void SaveAtlasMap(const TAtlas& anAtlas, const std::string& aFileName);

}  // namespace tevix
