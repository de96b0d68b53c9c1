#pragma once
// The rule atlas as a 256 x 256 picture: pixel (x, y) is the rule whose
// births are the byte x and whose deaths are the byte y (rule x + 256 y).
// With "count 8" the picture is 512 x 512, x the nine birth bits and y the
// nine death bits: x = births at 0-7 + 256 (birth at 8), y likewise, so the
// 256 x 256 map (no count-8 entry) is its top-left quarter, and each other
// quarter is the same map with a birth at 8 (right), a death at 8 (bottom)
// or both.
// The hue tells the class of the rule's end, the brightness the length of
// its run-in on a log scale (dim: at once; full: at the generation limit).
// The runner's PNG and the window's map are the same picture.

#include <QImage>
#include <QPoint>
#include <QString>
#include <string>
#include <string_view>

#include "engine/surveys/atlas.h"
#include "engine/rules/cube_rules.h"

namespace tevix {

inline constexpr int AtlasMapSide = 256;
inline constexpr int AtlasMapSideWithCount8 = 512;

[[nodiscard]] constexpr int AtlasMapSideOf(bool aUseCount8) {
  return aUseCount8 ? AtlasMapSideWithCount8 : AtlasMapSide;
}

// Pixels of either map: (x, y) of the 256 x 256 map is the same rule in the
// 512 x 512 one.
[[nodiscard]] constexpr TRuleNumber RuleAtPixel(int anX, int anY) {
  const auto x = static_cast<TRuleNumber>(anX);
  const auto y = static_cast<TRuleNumber>(anY);
  return (x & 0xFF) | (y & 0xFF) << 8 | (x >> 8) << BirthAt8Bit | (y >> 8) << DeathAt8Bit;
}
[[nodiscard]] constexpr QPoint PixelOfRule(TRuleNumber aRule) {
  return {static_cast<int>((aRule & 0xFF) | ((aRule >> BirthAt8Bit) & 1U) << 8),
          static_cast<int>((aRule >> 8 & 0xFF) | ((aRule >> DeathAt8Bit) & 1U) << 8)};
}

// The full-brightness colour of a class (its name: AtlasClassName).
[[nodiscard]] QRgb AtlasClassColour(TAtlasClass aClass);

[[nodiscard]] QRgb AtlasColour(const TLaneCycle& aCycle, int aMaxGenerations);
// 256 x 256, or 512 x 512 for an atlas with "count 8".
[[nodiscard]] QImage PaintAtlasMap(const TAtlas& anAtlas);

// Writes the map as a PNG file (png_file.h), a name spelt as the system
// does; throws std::system_error naming the file.
void SaveAtlasMap(const TAtlas& anAtlas, const std::string& aFileName);

}  // namespace tevix
