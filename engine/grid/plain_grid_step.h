#pragma once
// The plain step of a cube of any size: cell by cell, each counting its
// living neighbours over the list NeighboursOf gives and taking its next
// values from NextValue. Slow and plainly right, it is what the fast step
// (grid_step.h) is tested and measured against.

#include <cstdint>
#include <vector>

#include "engine/grid/cube_grid.h"
#include "engine/rules/cube_rules.h"

namespace tevix {

class TPlainGridStep {
 public:
  // Works out the neighbour lists of every cell of a cube of size aSize.
  explicit TPlainGridStep(int aSize);

  [[nodiscard]] int Size() const { return FSize; }
  // The state one generation after aGrid (of this size) under aRules.
  [[nodiscard]] TCubeGrid operator()(const TCubeGrid& aGrid, const TCubeRules& aRules) const;

 private:
  int FSize;
  std::vector<std::int32_t> FNeighbours;  // 8 flat indices a cell, -1 for none
};

}  // namespace tevix
