#include "engine/cycles/cycle_entry.h"

#include "engine/cycles/cycle_watch.h"

namespace tevix {

TCycleEntry FindCycleEntry(const TGridSetup& aSetup, std::uint64_t aGeneration, std::uint64_t aPeriod,
                           const TStateTrail& aTrail, const TGridStepOptions& aStep, const TGridStepWatch& aWatch) {
  const TCycleEntry unknown{aGeneration, aGeneration == 0};
  if (aPeriod == 0 || aTrail.Empty() || aTrail.Last() != aGeneration ||
      aTrail[aTrail.Size() - 1] != GridStateHash(aSetup.Grid))
    return unknown;
  const std::uint64_t first = aTrail.First();
  const std::size_t size = aTrail.Size();
  // Generations on the cycle come back a period later, those before it never:
  // the first that does is where the cycle begins.
  const auto found = [first](std::size_t anIndex) { return TCycleEntry{first + anIndex, anIndex > 0 || first == 0}; };
  for (std::size_t i = 0; i + aPeriod < size; ++i)
    if (aTrail[i] == aTrail[i + aPeriod]) return found(i);

  // The rest have their period later beyond the trail: step on from its last
  // state; k generations on is a period after trail index size - 1 + k - aPeriod.
  TGridStep step(aSetup.Grid.Size(), aStep);
  step.SetRules(aSetup.Rules);
  step.Load(aSetup.Grid);
  TCubeGrid state = aSetup.Grid;
  for (std::uint64_t k = 1; k <= aPeriod; ++k) {
    if (aWatch) aWatch();
    step.Step();
    if (size - 1 + k < aPeriod) continue;  // a period after a generation before the trail
    const std::size_t i = static_cast<std::size_t>(size - 1 + k - aPeriod);
    step.Store(state);
    if (GridStateHash(state) == aTrail[i]) return found(i);
  }
  // The last state comes back a period on; a trail of another run gets here.
  return unknown;
}

}  // namespace tevix
