#include "engine/geometry/cube_neighbours.h"

namespace tevix {

const TCubeNeighbours& CubeNeighbours() {
  static const TCubeNeighbours table = [] {
    TCubeNeighbours t;
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int p = 0; p < PanelsPerFace; ++p)
        for (int c = 0; c < CellsPerPanel; ++c) {
          const auto k = static_cast<std::size_t>(CellIndex(f, p, c));
          const TNeighbours found = NeighboursOf(DefaultCubeSize, AddressOfCell(f, p, c));
          t.Cells[k].fill(NoNeighbour);
          for (int i = 0; i < found.Count; ++i)
            t.Cells[k][static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(CellIndex(found.Cells[static_cast<std::size_t>(i)]));
          t.Count[k] = static_cast<std::uint8_t>(found.Count);
        }
    return t;
  }();
  return table;
}

const TCountTables& CountTables() {
  static const TCountTables tables = [] {
    const TCubeNeighbours& neighbours = CubeNeighbours();
    TCountTables t;
    for (std::size_t k = 0; k < CellCountOfCube; ++k) {
      const std::uint64_t slot = std::uint64_t{1} << (CountSlotBits * (k % CountSlotsPerWord));
      if (neighbours.Count[k] == 7) t.Corners[k / CountSlotsPerWord] |= slot;
      for (std::size_t i = 0; i < neighbours.Count[k]; ++i)
        t.Increments[neighbours.Cells[k][i]][k / CountSlotsPerWord] += slot;
    }
    return t;
  }();
  return tables;
}

}  // namespace tevix
