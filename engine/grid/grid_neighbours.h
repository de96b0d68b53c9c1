#pragma once
// The neighbours of the cells of a cube of any size by flat index
// (cube_geometry.h), for walks that visit a few cells of a large cube: a
// cell off its face's rim has the eight of the plane, and only the rim's
// lists, read once from NeighboursOf, are kept (a list a cell would take
// some 200 MB at size 1024).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/geometry/cube_geometry.h"

namespace tevix {

class TGridNeighbours {
 public:
  explicit TGridNeighbours(int aSize);

  [[nodiscard]] int Size() const { return FSize; }

  // Writes the neighbours of cell aCell into anOut and gives how many there
  // are: 8, or 7 for the 24 cells at the cube's corners.
  int Of(std::int32_t aCell, std::array<std::int32_t, 8>& anOut) const {
    const std::int32_t n = FSize;
    const std::int32_t column = aCell % n;
    const std::int32_t row = aCell / n % n;
    if (row > 0 && row < n - 1 && column > 0 && column < n - 1) {
      anOut = {aCell - n - 1, aCell - n, aCell - n + 1, aCell - 1, aCell + 1, aCell + n - 1, aCell + n, aCell + n + 1};
      return 8;
    }
    const std::size_t slot = RimSlot(aCell / (n * n), row, column);
    anOut = FRim[slot];
    return FRimCount[slot];
  }

 private:
  // The place of a rim cell in the rim lists: face, then its top row, bottom
  // row, left column and right column (a cell on two of them is kept once,
  // on the first).
  [[nodiscard]] std::size_t RimSlot(std::int32_t aFace, std::int32_t aRow, std::int32_t aColumn) const {
    const auto n = static_cast<std::size_t>(FSize);
    const std::size_t base = static_cast<std::size_t>(aFace) * 4 * n;
    if (aRow == 0) return base + static_cast<std::size_t>(aColumn);
    if (aRow == FSize - 1) return base + n + static_cast<std::size_t>(aColumn);
    if (aColumn == 0) return base + 2 * n + static_cast<std::size_t>(aRow);
    return base + 3 * n + static_cast<std::size_t>(aRow);
  }

  int FSize;
  std::vector<std::array<std::int32_t, 8>> FRim;
  std::vector<std::uint8_t> FRimCount;
};

}  // namespace tevix
