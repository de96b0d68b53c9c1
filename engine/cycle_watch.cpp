#include "cycle_watch.h"

#include <algorithm>

#include "symmetry.h"
#include "text_utils.h"

namespace tevix {

namespace {

// "reflected", "turned by a quarter turn", "turned by a sixth of a turn and reflected".
std::string Moved(const std::string& aKind) {
  const std::string reflection = " and a reflection";
  if (aKind == "a reflection") return "reflected";
  if (aKind == "the point reflection") return "reflected through the centre";
  if (aKind.ends_with(reflection)) return "turned by " + aKind.substr(0, aKind.size() - reflection.size()) + " and reflected";
  return "turned by " + aKind;
}

}  // namespace

std::string CycleWords(std::uint64_t aFullPeriod, std::uint64_t aPeriod, int aSymmetry, bool anEmpty) {
  if (anEmpty) return "empty";
  if (aFullPeriod == 1) return "still life";
  std::string text = "period " + GroupedDigits(aFullPeriod);
  if (aSymmetry == 0) return text;
  const std::string moved = Moved(CubeSymmetries()[static_cast<std::size_t>(aSymmetry)].Kind);
  if (aPeriod == 1) return text + ", each generation the one before " + moved;
  const std::string period = GroupedDigits(aPeriod);
  return text + ", every " + period + " generations the one " + period + " before " + moved;
}

std::string VerdictText(const TCycleVerdict& aVerdict) {
  const std::string words = CycleWords(aVerdict.FullPeriod, aVerdict.Period, aVerdict.Symmetry, aVerdict.Empty);
  const bool moved = aVerdict.Symmetry != 0 && !aVerdict.Empty && aVerdict.FullPeriod != 1;
  return words + (moved ? ", " : " ") + "since generation " +
         GroupedDigits(aVerdict.Since);
}

std::uint64_t FullPeriodOf(const TCubeState& aState, std::uint64_t aPeriod, int aSymmetry) {
  const TSymmetry& symmetry = CubeSymmetries()[static_cast<std::size_t>(aSymmetry)];
  std::uint64_t times = 1;
  for (TCubeState moved = Apply(symmetry, aState); moved != aState; moved = Apply(symmetry, moved)) ++times;
  return aPeriod * times;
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
    const std::uint64_t period = FStates.size() - *i;
    const int symmetry = SymmetryBetween(earlier, aState);
    FVerdict = TCycleVerdict{*FFirst + *i, period, symmetry, earlier.Empty(), FullPeriodOf(earlier, period, symmetry)};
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
