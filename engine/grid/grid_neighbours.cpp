#include "engine/grid/grid_neighbours.h"

#include <stdexcept>
#include <string>

namespace tevix {

TGridNeighbours::TGridNeighbours(int aSize) : FSize(aSize) {
  if (!IsValidCubeSize(aSize)) throw std::invalid_argument("not a cube size: " + std::to_string(aSize));
  const auto slots = static_cast<std::size_t>(FaceCountOfCube) * 4 * static_cast<std::size_t>(aSize);
  FRim.assign(slots, {});
  FRimCount.assign(slots, 0);
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int r = 0; r < aSize; ++r)
      for (int c = 0; c < aSize; ++c) {
        if (r > 0 && r < aSize - 1 && c > 0 && c < aSize - 1) continue;
        const TNeighbours list = NeighboursOf(aSize, {f, r, c});
        const std::size_t slot = RimSlot(f, r, c);
        for (int i = 0; i < list.Count; ++i)
          FRim[slot][static_cast<std::size_t>(i)] =
              static_cast<std::int32_t>(FlatIndex(aSize, list.Cells[static_cast<std::size_t>(i)]));
        FRimCount[slot] = static_cast<std::uint8_t>(list.Count);
      }
}

}  // namespace tevix
