#include "app/document/cycle_status.h"

namespace tevix {

bool TCycleStatus::Show(std::uint64_t aGeneration, const TCubeSetup& aSetup) {
  const bool sameRules = FShown && SameRules(*FShown, aSetup);
  FRestarted = false;
  if (sameRules) {
    if (aGeneration == FGeneration && (aSetup.State == FShown->State || aSetup.State == FNext)) return false;
    if (aGeneration > FGeneration && aGeneration - FGeneration <= MostFrame && Follows(aGeneration, aSetup.State)) {
      // Every generation of the frame, as the run went through it.
      TCubeState state = FNext;
      for (std::uint64_t generation = FGeneration + 1;; ++generation) {
        FWatch.Observe(generation, state);
        FTrail.Add(generation, GridStateHash(GridFromState(state)));
        if (generation == aGeneration) break;
        state = (*FStep)(state);
      }
      FShown->State = aSetup.State;
      FGeneration = aGeneration;
      FNext = (*FStep)(aSetup.State);
      return Update();
    }
  } else {
    FStep.emplace(aSetup);
  }
  Restart();
  FWatch.Observe(aGeneration, aSetup.State);
  FTrail.Add(aGeneration, GridStateHash(GridFromState(aSetup.State)));
  FShown = aSetup;
  FGeneration = aGeneration;
  FNext = (*FStep)(aSetup.State);
  return Update();
}

bool TCycleStatus::Follows(std::uint64_t aGeneration, const TCubeState& aState) const {
  TCubeState state = FNext;
  for (std::uint64_t generation = FGeneration + 1; generation < aGeneration; ++generation) state = (*FStep)(state);
  return state == aState;
}

bool TGridCycleStatus::Show(std::uint64_t aGeneration, const TCubeRules& aRules, const TCubeGrid& aGrid) {
  const THash128 hash = GridStateHash(aGrid);
  const bool same = FRules && *FRules == aRules && FSize == aGrid.Size();
  FRestarted = false;
  if (same && aGeneration == FGeneration && hash == FHash) return false;
  // A later generation under the same rules is a frame of the run, of one
  // generation or more; the watch, which needs every generation, starts
  // again after a frame of several by itself, but a cycle known stays.
  if (!same || aGeneration <= FGeneration) Restart();
  FRules = aRules;
  FSize = aGrid.Size();
  FGeneration = aGeneration;
  FHash = hash;
  FWatch.Observe(aGeneration, aGrid);
  FTrail.Add(aGeneration, hash);
  return Update();
}

}  // namespace tevix
