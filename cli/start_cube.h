#pragma once
// The cube the runner builds from its start options, at any size. At size 4
// it is the cell tree, and every text, picture and cycle of size 4 comes
// from it exactly as ever; at other sizes a TCubeWorld does the stepping,
// with the rules and options that the tree (which then holds no cells)
// was given.

#include <cstdint>
#include <memory>

#include "engine/grid/cube_grid.h"
#include "engine/cube/cube_life.h"
#include "engine/rules/cube_rules.h"
#include "engine/grid/cube_world.h"

namespace tevix::cli {

class TStartCube {
 public:
  // The tree alone (size 4), or the tree's rules with a world of another size.
  explicit TStartCube(std::unique_ptr<TCubeLife> aTree, std::unique_ptr<TCubeWorld> aWorld = nullptr);

  [[nodiscard]] int Size() const { return FWorld ? FWorld->Size() : DefaultCubeSize; }
  // The rules and options; the cells only at size 4.
  [[nodiscard]] TCubeLife& Tree() const { return *FTree; }
  // The cube of another size than 4; null at size 4.
  [[nodiscard]] TCubeWorld* World() const { return FWorld.get(); }

  // One generation, recorded for undo; an undo of the latest recorded one.
  void Process();
  void Unprocess();
  [[nodiscard]] int HistoryCount() const;
  // Generations run from the start less those undone: the number of the
  // generation the cube shows, the start's being 0.
  [[nodiscard]] std::int64_t Generation() const { return FGeneration; }

  // Both layers of every cell, and what decides how they step.
  [[nodiscard]] TCubeGrid Grid() const;
  [[nodiscard]] TCubeRules Rules() const { return RulesOf(*FTree); }
  [[nodiscard]] std::int64_t GreenCount() const;
  [[nodiscard]] std::int64_t RedCount() const;

 private:
  std::unique_ptr<TCubeLife> FTree;
  std::unique_ptr<TCubeWorld> FWorld;
  std::int64_t FGeneration = 0;
};

}  // namespace tevix::cli
