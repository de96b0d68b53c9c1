#pragma once
// Integer rectangle with half-open containment: the left and top edges belong
// to it, the right and bottom edges do not.

namespace tevix {

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  [[nodiscard]] constexpr int Width() const { return Right - Left; }
  [[nodiscard]] constexpr int Height() const { return Bottom - Top; }
  constexpr void SetWidth(int aWidth) { Right = Left + aWidth; }
  constexpr void SetHeight(int aHeight) { Bottom = Top + aHeight; }
  [[nodiscard]] constexpr bool Contains(int anX, int anY) const {
    return Left <= anX && anX < Right && Top <= anY && anY < Bottom;
  }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// Narrows a copy of aBounds to the proportion 4:3 of the cross net, keeping
// its Left and Top.
[[nodiscard]] constexpr TRect NarrowToNet(TRect aBounds) {
  const double ratio = static_cast<double>(aBounds.Width()) / static_cast<double>(aBounds.Height());
  if (ratio > 4.0 / 3.0)
    aBounds.SetWidth(aBounds.Height() * 4 / 3);
  else if (ratio < 4.0 / 3.0)
    aBounds.SetHeight(aBounds.Width() * 3 / 4);
  return aBounds;
}

}  // namespace tevix
