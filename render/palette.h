#pragma once
// The colours the layers are painted in. The standard palette shows Alive
// green, Red red and both yellow; the colour-blind one shows them blue,
// orange and white, which stay apart for every common kind of colour
// blindness. Everything else (black cells, grey frames and rings, the very
// dark grey of an empty disc) is the same in both.

#include <QRgb>

#include <array>

namespace tevix {

enum class TPalette { Standard, ColourBlind };

// A disc and the cell digit written on it, and the disc colour's name for
// a user ("green", "orange").
struct TCellColours {
  QRgb Disc;
  QRgb Text;
  const char* Name;
};

// The colours of a cell whose state value (Alive + 2 * Red) is aState, 0 to 3.
[[nodiscard]] TCellColours DiscColoursOf(TPalette aPalette, int aState);

// Outlines drawn over a view (the hovered cell and its neighbours): a colour
// that is none of the layer colours of either palette, nor black or grey.
inline constexpr QRgb OutlineColour = 0xFFFF00FF;

// Palettes by the number settings keep: 0 standard, 1 colour-blind; any
// other number gives the standard palette.
[[nodiscard]] TPalette PaletteFromNumber(int aNumber);
[[nodiscard]] int PaletteNumber(TPalette aPalette);

}  // namespace tevix
