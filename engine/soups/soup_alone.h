#pragma once
// The search of the soup lanes (soup_cycles.h) for one soup on its own, on
// the any-size step (grid_step.h): for the last few soups of a batch, where
// a block's generation would cost as much as many of this step's. It takes
// a lane's search over where it stands and finishes it as the lane would,
// and runs the meeting that finds a long period's start. Engine-internal:
// only soup_cycles.cpp uses it.

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/grid/cube_grid.h"
#include "engine/lanes/cube_lanes.h"
#include "engine/rules/cube_rules.h"
#include "engine/grid/grid_step.h"
#include "engine/lanes/lane_search_stops.h"
#include "engine/soups/soup_cycles.h"

namespace tevix {

// Every lane's new state is compared with the one six generations before,
// which a period of 1, 2, 3 or 6 repeats (Life's commonest by far).
inline constexpr int SoupRingDelay = 6;
inline constexpr int SoupRingPeriods[] = {1, 2, 3};  // below the delay, dividing it

// A cycle of aPeriod from aStart, counted only within the limit.
[[nodiscard]] TSoupCycle SoupCycleWithin(const TSearchStops& aStops, long long aStart, long long aPeriod,
                                         TCubeGrid&& aState);

// Where a search stands.
struct TSoupSearchState {
  TCubeGrid Origin;  // the state the search started from
  int OriginGeneration = 0;
  long long Generation = 0;
  // The states from up to SoupRingDelay - 1 generations before to this
  // one, none before the origin; the last is the current state.
  std::vector<TCubeGrid> Last;
  std::optional<TCubeGrid> Tortoise;
  long long TortoiseAt = 0;
  std::optional<TCubeGrid> Halfway;
  long long HalfwayAt = 0;
};

class TSoupAlone {
 public:
  TSoupAlone(int aSize, TLaneKernel aKernel, const TCubeRules& aRules, const TSearchStops& aStops,
             const std::atomic<bool>* aCancel);

  // One generation on.
  [[nodiscard]] TCubeGrid Next(const TCubeGrid& aState);
  // Each gives what the lanes would, or nothing when cancelled.
  [[nodiscard]] std::optional<TSoupCycle> Search(TSoupSearchState&& aState);
  // The origin (at aGeneration) is on a cycle of aPeriod only if the start
  // is later: where does it start?
  [[nodiscard]] std::optional<TSoupCycle> FindStart(const TCubeGrid& anOrigin, long long aGeneration, long long aPeriod);
  // aBehind at generation aGeneration, and aPeriod generations on, anAhead,
  // which differs from it.
  [[nodiscard]] std::optional<TSoupCycle> Meet(long long aPeriod, long long aGeneration, TCubeGrid&& aBehind,
                                               TCubeGrid&& anAhead);

 private:
  [[nodiscard]] bool Cancelled() const { return FCancel != nullptr && FCancel->load(std::memory_order_relaxed); }
  // The lane's state equals the one it had at generation aSeen.
  [[nodiscard]] std::optional<TSoupCycle> PeriodFound(TSoupSearchState& aState, long long aSeen);

  const TSearchStops& FStops;
  const std::atomic<bool>* FCancel;
  TGridStep FStep;
  TGridStep FOther;
};

}  // namespace tevix
