#include "cycle_status.h"

#include <utility>

namespace tevix {

bool TCycleStatus::Show(std::uint64_t aGeneration, const TCubeSetup& aSetup) {
  const bool sameRules = FShown && SameRules(*FShown, aSetup);
  if (sameRules) {
    if (aGeneration == FGeneration && (aSetup.State == FShown->State || aSetup.State == FNext)) return false;
    if (aGeneration == FGeneration + 1 && aSetup.State == FNext) {
      FWatch.Observe(aGeneration, aSetup.State);
      FShown->State = aSetup.State;
      FGeneration = aGeneration;
      FNext = (*FStep)(aSetup.State);
      return SetText(FWatch.Text());
    }
  } else {
    FStep.emplace(aSetup);
  }
  FWatch.Reset();
  FWatch.Observe(aGeneration, aSetup.State);
  FShown = aSetup;
  FGeneration = aGeneration;
  FNext = (*FStep)(aSetup.State);
  return SetText(FWatch.Text());
}

bool TCycleStatus::SetText(std::string aText) {
  if (aText == FText) return false;
  FText = std::move(aText);
  return true;
}

}  // namespace tevix
