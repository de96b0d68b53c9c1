#pragma once
// A cube of any size as the window and the runner hold it: both layers of
// every cell, the rules, the generation step, undo of the latest steps and
// the population counts. At size 4 it steps exactly as TCubeLife does.
//
// Undo works as TCubeLife's: every recorded step first keeps the green
// layer, and Unprocess brings the latest kept one back with every red value
// off. What is kept is bounded both in steps and in bytes, so a cube of size
// 1024 (768 KB a layer) keeps only a few.
//
// One thread at a time: even Grid() fills a cache.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/grid/cube_grid.h"
#include "engine/rules/cube_rules.h"
#include "engine/grid/grid_step.h"

namespace tevix {

class TCubeLife;

// The rules and options of the cell tree of size 4 (its count-8 entries
// included), for a cube of any size that is to run as the tree does.
[[nodiscard]] TCubeRules RulesOf(const TCubeLife& aCube);

struct TCubeWorldOptions {
  int HistorySize = 2;  // steps that undo keeps; 0 keeps none
  std::size_t HistoryBytes = std::size_t{4} << 20;
  TGridStepOptions Step;
};

class TCubeWorld {
 public:
  explicit TCubeWorld(int aSize = DefaultCubeSize, const TCubeWorldOptions& anOptions = {});

  [[nodiscard]] int Size() const { return FStep.Size(); }
  [[nodiscard]] const TCubeRules& Rules() const { return FStep.Rules(); }
  void SetRules(const TCubeRules& aRules) { FStep.SetRules(aRules); }

  [[nodiscard]] const TCubeGrid& Grid() const;
  // Takes aGrid's state and its size; a new size forgets the history.
  void SetGrid(const TCubeGrid& aGrid);
  [[nodiscard]] bool Green(const TCellAddress& aCell) const { return Grid().Green(aCell); }
  [[nodiscard]] bool Red(const TCellAddress& aCell) const { return Grid().Red(aCell); }
  void SetGreen(const TCellAddress& aCell, bool aValue);
  void SetRed(const TCellAddress& aCell, bool aValue);
  // Both layers of every cell off; rules and history stay.
  void Clear();

  [[nodiscard]] std::int64_t GreenCount() const;
  [[nodiscard]] std::int64_t RedCount() const;

  // One generation, recorded for undo.
  void Process();
  // aCount generations, as many Process calls would do (only the steps undo
  // can still reach are recorded).
  void Advance(std::uint64_t aCount);
  // The two phases of a generation, unrecorded: Compute works out every
  // cell's next values, Proceed makes them the current ones (unless a cell
  // was set in between).
  void Compute();
  void Proceed();

  // The green layer from before the latest recorded step, red all off;
  // nothing when no step is recorded.
  void Unprocess();
  void ResetHistory() { FHistory.clear(); }
  [[nodiscard]] int HistoryCount() const { return static_cast<int>(FHistory.size()); }

 private:
  // Edits go to the grid; the step takes them over before it runs.
  [[nodiscard]] TCubeGrid& EditGrid();
  void Record();

  TCubeWorldOptions FOptions;
  TGridStep FStep;
  mutable TCubeGrid FGrid;
  mutable bool FGridCurrent = true;  // FGrid holds the state
  bool FStepCurrent = true;          // FStep holds the state
  std::deque<std::vector<std::uint64_t>> FHistory;  // green planes, the newest last
  std::vector<std::uint64_t> FSpare;                // a dropped plane's memory, for the next
};

}  // namespace tevix
