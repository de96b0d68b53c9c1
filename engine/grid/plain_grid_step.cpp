#include "engine/grid/plain_grid_step.h"

#include <stdexcept>

namespace tevix {

TPlainGridStep::TPlainGridStep(int aSize) : FSize(aSize) {
  if (!IsValidCubeSize(aSize)) throw std::invalid_argument("not a cube size: " + std::to_string(aSize));
  FNeighbours.assign(static_cast<std::size_t>(CellCount(aSize)) * 8, -1);
  for (std::int64_t k = 0; k < CellCount(aSize); ++k) {
    const TNeighbours list = NeighboursOf(aSize, AddressOf(aSize, k));
    for (int i = 0; i < list.Count; ++i)
      FNeighbours[static_cast<std::size_t>(k * 8 + i)] =
          static_cast<std::int32_t>(FlatIndex(aSize, list.Cells[static_cast<std::size_t>(i)]));
  }
}

TCubeGrid TPlainGridStep::operator()(const TCubeGrid& aGrid, const TCubeRules& aRules) const {
  if (aGrid.Size() != FSize) throw std::invalid_argument("a grid of another size");
  const std::int64_t cells = CellCount(FSize);
  std::vector<std::uint8_t> green(static_cast<std::size_t>(cells));
  for (std::int64_t k = 0; k < cells; ++k) green[static_cast<std::size_t>(k)] = aGrid.Green(k) ? 1 : 0;
  const std::uint32_t greenTable = NextValueTable(aRules.Green, aRules.UseCount8);
  const std::uint32_t redTable = NextValueTable(aRules.Red, aRules.UseCount8);

  TCubeGrid next(FSize);
  for (std::int64_t k = 0; k < cells; ++k) {
    const std::int32_t* list = FNeighbours.data() + k * 8;
    int count = 0;
    int listed = 0;
    for (int i = 0; i < 8; ++i)
      if (list[i] >= 0) {
        ++listed;
        count += green[static_cast<std::size_t>(list[i])];
      }
    if (listed == 7 && aRules.Use1ForMissing) ++count;
    next.SetGreen(k, NextValue(greenTable, green[static_cast<std::size_t>(k)] != 0, count));
    next.SetRed(k, aRules.UseRedRule && NextValue(redTable, aGrid.Red(k), count));
  }
  return next;
}

}  // namespace tevix
