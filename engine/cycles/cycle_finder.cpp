#include "engine/cycles/cycle_finder.h"

#include <algorithm>
#include <array>

#include "engine/cycles/first_repeat.h"
#include "engine/cycles/state_table.h"
#include "engine/cycles/symmetry.h"

namespace tevix {

namespace {

// The first repeat of the states from aStart, in a table of states up to
// aTableSize of them, then by Brent's algorithm; anAtStart receives the
// state that repeats.
template <typename TStepFunction>
std::optional<TRepeat> FirstStateRepeat(const TCubeState& aStart, const TStepFunction& aStep, std::uint64_t aLimit,
                                        std::size_t aTableSize, TCubeState* anAtStart = nullptr) {
  TStateTable seen;
  const auto stepInPlace = [&aStep](TCubeState& aState) { aState = aStep(aState); };
  return FirstRepeat(aStart, stepInPlace, aLimit, seen, std::min(aTableSize, TStateTable::Capacity), anAtStart);
}

}  // namespace

std::optional<TCycle> FindCycle(const TCubeSetup& aSetup, const TCycleLimits& aLimits) {
  const TCubeStep step(aSetup);
  TCubeState at;
  const auto repeat = FirstStateRepeat(aSetup.State, step, aLimits.MaxGenerations, aLimits.TableSize, &at);
  if (!repeat) return std::nullopt;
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
        FirstStateRepeat(CanonicalState(aSetup.State), canonicalStep, aLimits.MaxGenerations, aLimits.TableSize);
    if (!repeat) return std::nullopt;
    start = repeat->Start;
    period = repeat->Period;
  }
  const TCubeState from = step.Advance(aSetup.State, start);
  const TCubeState to = step.Advance(from, period);
  return TCycle{start, period, from.Empty(), SymmetryBetween(from, to)};
}

}  // namespace tevix
