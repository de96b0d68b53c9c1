#include "app/document/cycle_status.h"

namespace tevix {

bool TCycleStatus::Show(std::uint64_t aGeneration, const TCubeSetup& aSetup) {
  const bool sameRules = FShown && SameRules(*FShown, aSetup);
  FRestarted = false;
  if (sameRules) {
    if (aGeneration == FGeneration && (aSetup.State == FShown->State || aSetup.State == FNext)) return false;
    if (aGeneration == FGeneration + 1 && aSetup.State == FNext) {
      FWatch.Observe(aGeneration, aSetup.State);
      FTrail.Add(aGeneration, GridStateHash(GridFromState(aSetup.State)));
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

bool TGridCycleStatus::Show(std::uint64_t aGeneration, const TCubeRules& aRules, const TCubeGrid& aGrid) {
  const THash128 hash = GridStateHash(aGrid);
  const bool same = FRules && *FRules == aRules && FSize == aGrid.Size();
  FRestarted = false;
  if (same && aGeneration == FGeneration && hash == FHash) return false;
  if (!same || aGeneration != FGeneration + 1) Restart();
  FRules = aRules;
  FSize = aGrid.Size();
  FGeneration = aGeneration;
  FHash = hash;
  FWatch.Observe(aGeneration, aGrid);
  FTrail.Add(aGeneration, hash);
  return Update();
}

}  // namespace tevix
