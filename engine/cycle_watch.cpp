#include "cycle_watch.h"

#include <algorithm>

#include "symmetry.h"
#include "text_utils.h"

namespace tevix {

std::string VerdictText(const TCycleVerdict& aVerdict) {
  const std::string since = "since generation " + GroupedDigits(aVerdict.Since);
  if (aVerdict.Symmetry == 0 && aVerdict.Period == 1) return (aVerdict.Empty ? "empty " : "still life ") + since;
  std::string text = "period " + GroupedDigits(aVerdict.Period);
  if (aVerdict.Symmetry != 0) text += ", " + CubeSymmetries()[static_cast<std::size_t>(aVerdict.Symmetry)].Kind + ",";
  return text + " " + since;
}

void TCycleWatch::Reset() {
  FFirst.reset();
  FCanonical.Clear();
  FStates = {};
  FVerdict.reset();
  FGaveUp = false;
}

bool TCycleWatch::Observe(std::uint64_t aGeneration, const TCubeState& aState) {
  if (FFirst && aGeneration == FLast && aState == FLastState) return false;  // shown again
  if (!FFirst || aGeneration != FLast + 1) {
    Reset();
    FFirst = aGeneration;
  }
  FLast = aGeneration;
  FLastState = aState;
  if (FVerdict || FGaveUp) return false;

  const TCubeState canonical = CanonicalState(aState);
  if (const auto i = FCanonical.Find(canonical)) {
    const TCubeState& earlier = FStates[*i];
    FVerdict = TCycleVerdict{*FFirst + *i, FStates.size() - *i, SymmetryBetween(earlier, aState), earlier.Empty()};
    FCanonical.Clear();
    FStates = {};
    return true;
  }
  if (FStates.size() >= std::min(FMemory, TStateTable::Capacity)) {
    FGaveUp = true;
    FCanonical.Clear();
    FStates = {};
    return false;
  }
  FCanonical.Add(canonical);
  FStates.push_back(aState);
  return false;
}

std::string TCycleWatch::Text() const {
  if (FVerdict) return VerdictText(*FVerdict);
  if (FGaveUp) return "no repeat within the first " + GroupedDigits(FMemory) + " generations watched";
  return {};
}

}  // namespace tevix
