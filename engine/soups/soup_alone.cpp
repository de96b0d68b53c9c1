/*
 * Finishes one soup's cycle search alone on two any-size steps, giving what the lanes would.
 * Search carries a lane's state forward on FStep; a repeat against the ring of recent states, the
 * tortoise or the halfway state gives the period. When the origin is not itself on the cycle,
 * FindStart runs the origin one period ahead on FOther and Meet steps both grids together until
 * they agree. Next, FindStart and Meet reload FOther, and Meet reloads FStep, so each call
 * overwrites what the steps held.
 */
#include "engine/soups/soup_alone.h"

#include <utility>

namespace tevix {

namespace {

// Generations between looks at the cancel flag.
constexpr long long CancelCheckSteps = 256;

}  // namespace

// Empty when the first period would end past the limit: a limit of 100, a start of 90 and a period
// of 12 give nothing.
TSoupCycle SoupCycleWithin(const TSearchStops& aStops, long long aStart, long long aPeriod, TCubeGrid&& aState) {
  if (aStart + aPeriod > aStops.Limit()) return TSoupCycle();
  return {true, static_cast<std::uint64_t>(aStart), static_cast<std::uint64_t>(aPeriod), std::move(aState)};
}

TSoupAlone::TSoupAlone(int aSize, TLaneKernel aKernel, const TCubeRules& aRules, const TSearchStops& aStops,
                       const std::atomic<bool>* aCancel)
    : FStops(aStops), FCancel(aCancel), FStep(aSize, {aKernel, 1}), FOther(aSize, {aKernel, 1}) {
  FStep.SetRules(aRules);
  FOther.SetRules(aRules);
}

TCubeGrid TSoupAlone::Next(const TCubeGrid& aState) {
  FOther.Load(aState);
  FOther.Step();
  return FOther.State();
}

std::optional<TSoupCycle> TSoupAlone::Search(TSoupSearchState&& aState) {
  TSoupSearchState& s = aState;
  FStep.Load(s.Last.back());
  // As the lanes do: the comparisons first, then the stops.
  while (true) {
    // Checked before the step, on generations that are multiples of CancelCheckSteps.
    if (s.Generation % CancelCheckSteps == 0 && Cancelled()) return std::nullopt;
    FStep.Step();
    ++s.Generation;
    TCubeGrid state = FStep.State();
    // When full, Last holds the six generations before this one, so its front is six back and
    // Last[size - p] is p back; the first of 1, 2, 3 that matches is the period, else 6, and the
    // cycle starts at the front's generation.
    if (s.Last.size() == SoupRingDelay && state == s.Last.front()) {
      long long period = SoupRingDelay;
      for (const int p : SoupRingPeriods)
        if (state == s.Last[s.Last.size() - static_cast<std::size_t>(p)]) {
          period = p;
          break;
        }
      return SoupCycleWithin(FStops, s.Generation - SoupRingDelay, period, std::move(s.Last.front()));
    }
    if (s.Tortoise && state == *s.Tortoise) return PeriodFound(s, s.TortoiseAt);
    if (s.Halfway && state == *s.Halfway) return PeriodFound(s, s.HalfwayAt);
    const long long generation = s.Generation;
    if (generation >= FStops.End()) return TSoupCycle();
    if (generation == FStops.SecondStop() && s.Tortoise) {
      s.Halfway = s.Tortoise;
      s.HalfwayAt = s.TortoiseAt;
    }
    if (FStops.IsTortoiseStop(generation)) {
      s.Tortoise = state;
      s.TortoiseAt = generation;
    }
    if (s.Last.size() == SoupRingDelay) s.Last.erase(s.Last.begin());
    s.Last.push_back(std::move(state));
  }
}

std::optional<TSoupCycle> TSoupAlone::PeriodFound(TSoupSearchState& aState, long long aSeen) {
  const long long period = aState.Generation - aSeen;
  if (period > FStops.Limit()) return TSoupCycle();
  if (aSeen == aState.OriginGeneration)
    return SoupCycleWithin(FStops, aSeen, period, std::move(aState.Origin));
  return FindStart(aState.Origin, aState.OriginGeneration, period);
}

std::optional<TSoupCycle> TSoupAlone::FindStart(const TCubeGrid& anOrigin, long long aGeneration, long long aPeriod) {
  FOther.Load(anOrigin);
  FOther.Advance(static_cast<std::uint64_t>(aPeriod));
  TCubeGrid ahead = FOther.State();
  if (ahead == anOrigin) return SoupCycleWithin(FStops, aGeneration, aPeriod, TCubeGrid(anOrigin));
  return Meet(aPeriod, aGeneration, TCubeGrid(anOrigin), std::move(ahead));
}

std::optional<TSoupCycle> TSoupAlone::Meet(long long aPeriod, long long aGeneration, TCubeGrid&& aBehind,
                                           TCubeGrid&& anAhead) {
  FStep.Load(aBehind);
  FOther.Load(anAhead);
  // After the first step the behind state is at aGeneration + 1; no start whose period would end
  // past the limit is tried.
  for (long long start = aGeneration + 1; start + aPeriod <= FStops.Limit(); ++start) {
    if (start % CancelCheckSteps == 0 && Cancelled()) return std::nullopt;
    FStep.Step();
    FOther.Step();
    if (FStep.SameState(FOther)) return SoupCycleWithin(FStops, start, aPeriod, FStep.State());
  }
  return TSoupCycle();
}

}  // namespace tevix
