#pragma once
// When a lane searching for its first repeat by Brent's algorithm has
// something to do: what the many-cubes cycle finders (lane_cycles.h,
// soup_cycles.h) share. A repeat counts only within the limit G: start +
// period <= G.
//
// The lane's stored state (the tortoise) is taken at generations 0, 1, 3,
// 7, ... below the limit (or from a later one of them on) and then at the
// limit itself. A second stored state, taken halfway to the limit and kept,
// sees every cycle that starts by then within the limit and a half; the
// tortoise at the limit sees those that start later by the same time. A
// search that has found nothing by then gives up. The first time the state
// meets a stored one, their distance is the period.
//
// Or, so that a lane is compared with one stored state for longer: the
// tortoise takes the halfway state and keeps it up to the limit, where it
// becomes the second stored state and the tortoise takes the limit's. A
// cycle that starts after halfway then shows only after the limit, but
// still by the same time.

#include <algorithm>
#include <bit>
#include <functional>
#include <queue>
#include <vector>

namespace tevix {

class TSearchStops {
 public:
  // aFirstStop, one less than a power of two: the first tortoise stop
  // after generation 0. Only the halfway stop and the limit are needed to
  // find every cycle; the earlier ones find short cycles sooner, but each
  // costs a copy of the state. aTortoiseHalfway: the second way above.
  explicit TSearchStops(int aLimit, long long aFirstStop = 1, bool aTortoiseHalfway = false)
      : FLimit(std::max(1, aLimit)),
        FHalf(FLimit / 2),
        FEnd(static_cast<long long>(FLimit) + FHalf),
        FFirstStop(aFirstStop),
        FTortoiseHalfway(aTortoiseHalfway) {}

  [[nodiscard]] int Limit() const { return FLimit; }
  // The halfway stop.
  [[nodiscard]] int Half() const { return FHalf; }
  // A search not done by then finds no cycle within the limit.
  [[nodiscard]] long long End() const { return FEnd; }
  // Where the second stored state is taken: halfway, or from the tortoise
  // at the limit.
  [[nodiscard]] bool TortoiseHalfway() const { return FTortoiseHalfway; }
  [[nodiscard]] long long SecondStop() const { return FTortoiseHalfway ? FLimit : FHalf; }

  // The next generation after aGeneration at which a searching lane has
  // something to do: a tortoise stop, the halfway stop, or the end.
  [[nodiscard]] long long NextStop(long long aGeneration) const {
    if (aGeneration >= FLimit) return FEnd;
    if (aGeneration >= FHalf && FTortoiseHalfway) return FLimit;
    const auto doubling = std::max(
        FFirstStop, static_cast<long long>(std::bit_ceil(static_cast<unsigned long long>(aGeneration) + 2)) - 1);
    const long long next = std::min<long long>(doubling, FLimit);
    return aGeneration < FHalf ? std::min<long long>(next, FHalf) : next;
  }
  [[nodiscard]] bool IsTortoiseStop(long long aGeneration) const {
    if (aGeneration == FLimit) return true;
    if (FTortoiseHalfway && aGeneration >= FHalf) return aGeneration == FHalf;
    return aGeneration < FLimit && aGeneration >= FFirstStop &&
           std::has_single_bit(static_cast<unsigned long long>(aGeneration) + 1);
  }

 private:
  int FLimit;
  int FHalf;
  long long FEnd;
  long long FFirstStop;
  bool FTortoiseHalfway;
};

// Something a lane has to do at step Step of its block; Epoch tells whether
// the lane still runs the search that asked for it.
struct TLaneEvent {
  long long Step;
  int Lane;
  unsigned Epoch;
  friend bool operator>(const TLaneEvent& a, const TLaneEvent& b) { return a.Step > b.Step; }
};
using TLaneEventQueue = std::priority_queue<TLaneEvent, std::vector<TLaneEvent>, std::greater<>>;

}  // namespace tevix
