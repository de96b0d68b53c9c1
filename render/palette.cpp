#include "render/palette.h"

#include <cstddef>

namespace tevix {

namespace {

// Indexed by the cell state value Alive + 2 * Red.
constexpr std::array<TCellColours, 4> StandardColours{{
    {0xFF252525, 0xFFFFFFFF, "dark grey"},  // neither
    {0xFF00FF00, 0xFF000000, "green"},      // Alive
    {0xFFFF0000, 0xFFFFFFFF, "red"},        // Red
    {0xFFFFFF00, 0xFF000000, "yellow"},     // both
}};
// Blue and orange of the Okabe-Ito set, and white.
constexpr std::array<TCellColours, 4> ColourBlindColours{{
    {0xFF252525, 0xFFFFFFFF, "dark grey"},  // neither
    {0xFF0072B2, 0xFFFFFFFF, "blue"},       // Alive
    {0xFFE69F00, 0xFF000000, "orange"},     // Red
    {0xFFFFFFFF, 0xFF000000, "white"},      // both
}};

constexpr bool Differs(QRgb aColour) {
  for (const auto& colours : {StandardColours, ColourBlindColours})
    for (const TCellColours& c : colours)
      if (c.Disc == aColour) return false;
  return true;
}
static_assert(Differs(OutlineColour));

}  // namespace

TCellColours DiscColoursOf(TPalette aPalette, int aState) {
  const auto& colours = aPalette == TPalette::ColourBlind ? ColourBlindColours : StandardColours;
  return colours[static_cast<std::size_t>(aState & 3)];
}

TPalette PaletteFromNumber(int aNumber) { return aNumber == 1 ? TPalette::ColourBlind : TPalette::Standard; }

int PaletteNumber(TPalette aPalette) { return aPalette == TPalette::ColourBlind ? 1 : 0; }

}  // namespace tevix
