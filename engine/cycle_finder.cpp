#include "cycle_finder.h"

#include <algorithm>
#include <array>

#include "state_table.h"
#include "symmetry.h"

namespace tevix {

namespace {

struct TRepeat {
  std::uint64_t Start;
  std::uint64_t Period;
};

// The first j <= aLimit with x_j == x_i for some i < j, where x_0 = aStart
// and x_(n+1) = aStep(x_n).
template <typename TStepFunction>
std::optional<TRepeat> FirstRepeat(const TCubeState& aStart, const TStepFunction& aStep, std::uint64_t aLimit,
                                   std::size_t aTableSize) {
  TStateTable seen;
  const std::size_t tableSize = std::min(aTableSize, TStateTable::Capacity);
  TCubeState x = aStart;
  std::uint64_t g = 0;
  for (; g <= aLimit; ++g, x = aStep(x)) {
    if (const auto i = seen.Find(x)) return TRepeat{*i, g - *i};
    if (seen.Size() >= tableSize) break;
    seen.Add(x);
  }
  if (g > aLimit) return std::nullopt;
  seen.Clear();

  // Brent's algorithm from generation g on: rounds of doubling length, the
  // tortoise waiting at the start of each. Once a round starts on the cycle
  // and is at least a period long, it meets the hare within it. A cycle
  // that repeats within the limit has start and period below it, so a round
  // that starts at the limit or later and is at least that long settles it.
  std::uint64_t power = 1;
  std::uint64_t period = 1;
  std::uint64_t tortoiseAt = g;
  TCubeState tortoise = x;
  TCubeState hare = aStep(x);
  while (!(tortoise == hare)) {
    if (period == power) {
      if (tortoiseAt >= aLimit && power >= aLimit) return std::nullopt;
      tortoise = hare;
      tortoiseAt += power;
      power *= 2;
      period = 0;
    }
    hare = aStep(hare);
    ++period;
  }

  // The start: the first generation that equals the one a period later.
  TCubeState early = aStart;
  TCubeState late = aStart;
  for (std::uint64_t i = 0; i < period; ++i) late = aStep(late);
  std::uint64_t start = 0;
  for (; !(early == late); ++start) {
    if (start + period >= aLimit) return std::nullopt;
    early = aStep(early);
    late = aStep(late);
  }
  if (start + period > aLimit) return std::nullopt;
  return TRepeat{start, period};
}

}  // namespace

std::optional<TCycle> FindCycle(const TCubeSetup& aSetup, const TCycleLimits& aLimits) {
  const TCubeStep step(aSetup);
  const auto repeat = FirstRepeat(aSetup.State, step, aLimits.MaxGenerations, aLimits.TableSize);
  if (!repeat) return std::nullopt;
  const TCubeState at = step.Advance(aSetup.State, repeat->Start);
  return TCycle{repeat->Start, repeat->Period, at.Empty(), 0};
}

std::optional<TCycle> FindSymmetricCycle(const TCubeSetup& aSetup, const TCycleLimits& aLimits) {
  const TCubeStep step(aSetup);
  std::uint64_t start = 0;
  std::uint64_t period = 0;
  if (const auto exact = FindCycle(aSetup, aLimits)) {
    // Starts agree: the least period is the first return of the start's
    // state, turned or not, within one exact period.
    start = exact->Start;
    const TCubeState first = step.Advance(aSetup.State, start);
    std::array<TCubeState, SymmetryCount> images;
    for (std::size_t s = 0; s < images.size(); ++s) images[s] = Apply(CubeSymmetries()[s], first);
    TCubeState x = first;
    for (period = 1; period < exact->Period; ++period) {
      x = step(x);
      if (std::find(images.begin(), images.end(), x) != images.end()) break;
    }
  } else {
    // Stepping commutes with the symmetries, so the canonical states follow
    // a step of their own.
    const auto canonicalStep = [&step](const TCubeState& aState) { return CanonicalState(step(aState)); };
    const auto repeat =
        FirstRepeat(CanonicalState(aSetup.State), canonicalStep, aLimits.MaxGenerations, aLimits.TableSize);
    if (!repeat) return std::nullopt;
    start = repeat->Start;
    period = repeat->Period;
  }
  const TCubeState from = step.Advance(aSetup.State, start);
  const TCubeState to = step.Advance(from, period);
  return TCycle{start, period, from.Empty(), SymmetryBetween(from, to)};
}

}  // namespace tevix
