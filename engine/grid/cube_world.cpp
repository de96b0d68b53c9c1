#include "engine/grid/cube_world.h"

#include <algorithm>

#include "engine/cube/cube_life.h"

namespace tevix {

TCubeRules RulesOf(const TCubeLife& aCube) {
  return {RuleNumberOf(aCube.RuleGreen()) | aCube.Count8Green(), RuleNumberOf(aCube.RuleRed()) | aCube.Count8Red(),
          aCube.UseRedRule(), aCube.Use1ForMissing(), aCube.UseCount8()};
}

TCubeWorld::TCubeWorld(int aSize, const TCubeWorldOptions& anOptions)
    : FOptions(anOptions), FStep(aSize, anOptions.Step), FGrid(aSize) {}

const TCubeGrid& TCubeWorld::Grid() const {
  if (!FGridCurrent) {
    FStep.Store(FGrid);
    FGridCurrent = true;
  }
  return FGrid;
}

TCubeGrid& TCubeWorld::EditGrid() {
  static_cast<void>(Grid());
  FStepCurrent = false;
  return FGrid;
}

void TCubeWorld::SetGrid(const TCubeGrid& aGrid) {
  if (aGrid.Size() != Size()) {
    const TCubeRules rules = Rules();
    FStep = TGridStep(aGrid.Size(), FOptions.Step);
    FStep.SetRules(rules);
    FHistory.clear();
    FSpare.clear();
  }
  FGrid = aGrid;
  FGridCurrent = true;
  FStepCurrent = false;
}

void TCubeWorld::SetGreen(const TCellAddress& aCell, bool aValue) { EditGrid().SetGreen(aCell, aValue); }
void TCubeWorld::SetRed(const TCellAddress& aCell, bool aValue) { EditGrid().SetRed(aCell, aValue); }
void TCubeWorld::Clear() { EditGrid().Clear(); }

std::int64_t TCubeWorld::GreenCount() const { return FGridCurrent ? FGrid.GreenCount() : FStep.GreenCount(); }
std::int64_t TCubeWorld::RedCount() const { return FGridCurrent ? FGrid.RedCount() : FStep.RedCount(); }

void TCubeWorld::Record() {
  const std::size_t bytes = FGrid.GreenWords().size_bytes();
  const std::size_t most = std::min(static_cast<std::size_t>(std::max(FOptions.HistorySize, 0)),
                                    FOptions.HistoryBytes / std::max<std::size_t>(bytes, 1));
  if (most == 0) return;
  while (FHistory.size() >= most) {
    FSpare = std::move(FHistory.front());
    FHistory.pop_front();
  }
  std::vector<std::uint64_t> green = std::move(FSpare);
  green.resize(FGrid.GreenWords().size());
  if (FStepCurrent)
    FStep.StoreGreen(green);
  else
    std::copy(FGrid.GreenWords().begin(), FGrid.GreenWords().end(), green.begin());
  FHistory.push_back(std::move(green));
  FSpare.clear();
}

void TCubeWorld::Compute() {
  if (!FStepCurrent) {
    FStep.Load(FGrid);
    FStepCurrent = true;
  }
  FStep.Compute();
}

void TCubeWorld::Proceed() {
  // An edit since Compute makes its values stale: they are dropped.
  if (!FStepCurrent) return;
  FStep.Proceed();
  FGridCurrent = false;
}

void TCubeWorld::Process() {
  Record();
  Compute();
  Proceed();
}

void TCubeWorld::Advance(std::uint64_t aCount) {
  const auto recorded = static_cast<std::uint64_t>(std::max(FOptions.HistorySize, 0));
  for (std::uint64_t i = 0; i < aCount; ++i) {
    if (aCount - i <= recorded) Record();
    Compute();
    Proceed();
  }
}

void TCubeWorld::Unprocess() {
  if (FHistory.empty()) return;
  FStep.LoadGreen(FHistory.back());
  FSpare = std::move(FHistory.back());
  FHistory.pop_back();
  FStepCurrent = true;
  FGridCurrent = false;
}

}  // namespace tevix
