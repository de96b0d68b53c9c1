// The neighbour wiring. Two cells are neighbours when their squares on the
// folded cube (cube_geometry.h) share at least one corner point.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "engine/geometry/cube_geometry.h"
#include "engine/cube/cube_life.h"

namespace tevix {

namespace {

std::array<TVec3, 4> Corners(const TCubeCell& aCell) {
  const int row = FaceRow(aCell.Panel(), aCell.Cell());
  const int column = FaceColumn(aCell.Panel(), aCell.Cell());
  std::array<TVec3, 4> corners{};
  for (int k = 0; k < 4; ++k)
    corners[static_cast<std::size_t>(k)] = CornerPoint(DefaultCubeSize, aCell.Face(), row + k / 2, column + k % 2);
  return corners;
}

bool Touch(const TCubeCell& a, const TCubeCell& b) {
  const auto ca = Corners(a);
  const auto cb = Corners(b);
  return std::any_of(ca.begin(), ca.end(),
                     [&](const TVec3& p) { return std::find(cb.begin(), cb.end(), p) != cb.end(); });
}

}  // namespace

void TCubePanel::ConnectCells() {
  for (int from = 0; from < CellsPerPanel; ++from)
    for (int to = 0; to < CellsPerPanel; ++to)
      if (from != to) Connect(GetCell(from), GetCell(to));
}

void TCubeFace::ConnectPanels() {
  for (int p = 0; p < PanelsPerFace; ++p)
    for (int c = 0; c < CellsPerPanel; ++c)
      for (int q = 0; q < PanelsPerFace; ++q)
        for (int d = 0; d < CellsPerPanel; ++d) {
          if (p == q) continue;
          const bool touching = std::abs(FaceRow(p, c) - FaceRow(q, d)) <= 1 &&
                                std::abs(FaceColumn(p, c) - FaceColumn(q, d)) <= 1;
          if (touching) Connect(GetPanel(p)->GetCell(c), GetPanel(q)->GetCell(d));
        }
}

void TCubeLife::ConnectFaces() {
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c) {
        TCubeCell* from = GetCell(f, p, c);
        std::vector<TCubeCell*> targets;
        for (int g = 0; g < FaceCountOfCube; ++g)
          for (int q = 0; q < PanelsPerFace; ++q)
            for (int d = 0; d < CellsPerPanel; ++d)
              if (g != f && Touch(*from, *GetCell(g, q, d))) targets.push_back(GetCell(g, q, d));
        // The one exception to ascending order: the corner cell 0,1,1 lists
        // its face-4 neighbours before its face-3 neighbours.
        if (f == 0 && p == 1 && c == 1)
          std::stable_partition(targets.begin(), targets.end(),
                                [](const TCubeCell* t) { return t->Face() == 4; });
        for (TCubeCell* to : targets) Connect(from, to);
      }
}

}  // namespace tevix
