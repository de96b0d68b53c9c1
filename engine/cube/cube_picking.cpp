// Finding the cell under a point of a painted face or cross net. A cell owns
// the whole quarter of its panel and a panel the whole quarter of its face;
// each level asks its four children with the point moved into the child's
// quarter.

#include "engine/cube/cube_life.h"

namespace tevix {

namespace {

template <typename TChildAt>
TCubeCell* QuarterDescent(int anX, int anY, const TRect& aBounds, TChildAt aChildAt) {
  if (!aBounds.Contains(anX, anY)) return nullptr;
  const int q = aBounds.Width() / 2;
  const TRect quarter{0, 0, q, q};
  for (int i = 0; i < 4; ++i)
    if (TCubeCell* cell = aChildAt(i, anX - q * (i % 2), anY - q * (i / 2), quarter)) return cell;
  return nullptr;
}

}  // namespace

TCubeCell* TCubePanel::MouseToCell(int anX, int anY, const TRect& aBounds) const {
  return QuarterDescent(anX, anY, aBounds, [this](int i, int x, int y, const TRect& r) {
    return GetCell(i)->MouseToCell(x, y, r);
  });
}

TCubeCell* TCubeFace::MouseToCell(int anX, int anY, const TRect& aBounds) const {
  return QuarterDescent(anX, anY, aBounds, [this](int i, int x, int y, const TRect& r) {
    return GetPanel(i)->MouseToCell(x, y, r);
  });
}

TCubeCell* TCubeLife::MouseToFaceCell(int aFace, int anX, int anY, const TRect& aBounds) const {
  const TCubeFace* face = GetFace(aFace);
  return face != nullptr ? face->MouseToCell(anX, anY, aBounds) : nullptr;
}

TCubeCell* TCubeLife::MouseToCell(int anX, int anY, const TRect& aBounds) const {
  const TRect net = NarrowToNet(aBounds);
  if (!net.Contains(anX, anY)) return nullptr;
  const int a = net.Width() / 4;
  const TRect square{0, 0, a, a};
  for (int f = 0; f < FaceCountOfCube; ++f) {
    const TNetPosition at = NetPositions[static_cast<std::size_t>(f)];
    if (TCubeCell* cell = GetFace(f)->MouseToCell(anX - at.Column * a, anY - at.Row * a, square))
      return cell;
  }
  return nullptr;
}

}  // namespace tevix
