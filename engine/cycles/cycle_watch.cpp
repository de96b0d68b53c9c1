#include "engine/cycles/cycle_watch.h"

#include <algorithm>
#include <span>

#include "engine/cycles/symmetry.h"
#include "engine/support/text_utils.h"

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
  if (aVerdict.SinceOrEarlier) return words + ", began at or before generation " + GroupedDigits(aVerdict.Since);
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

namespace {

std::string WatchText(const std::optional<TCycleVerdict>& aVerdict, bool aGaveUp, std::size_t aMemory) {
  if (aVerdict) return VerdictText(*aVerdict);
  if (aGaveUp) return "no repeat within the first " + GroupedDigits(aMemory) + " generations watched";
  return {};
}

}  // namespace

std::string TCycleWatch::Text() const { return WatchText(FVerdict, FGaveUp, FMemory); }

THash128 GridStateHash(const TCubeGrid& aGrid) {
  const auto bytes = [](std::span<const std::uint64_t> aWords) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(aWords.data()), aWords.size_bytes());
  };
  const THash128 green = MurmurHash3x64(bytes(aGrid.GreenWords()), 0);
  const THash128 red = MurmurHash3x64(bytes(aGrid.RedWords()), 1);
  return {green.Low ^ (red.Low * 0x9E3779B97F4A7C15U), green.High ^ (red.High * 0xC2B2AE3D27D4EB4FU)};
}

void TGridCycleWatch::Reset() {
  FFirst.reset();
  FSeen = {};
  FVerdict.reset();
  FGaveUp = false;
}

bool TGridCycleWatch::Observe(std::uint64_t aGeneration, const TCubeGrid& aGrid) {
  const THash128 hash = GridStateHash(aGrid);
  if (FFirst && aGeneration == FLast && hash == FLastHash) return false;  // shown again
  if (!FFirst || aGeneration != FLast + 1) {
    Reset();
    FFirst = aGeneration;
  }
  FLast = aGeneration;
  FLastHash = hash;
  if (FVerdict || FGaveUp) return false;

  const std::uint64_t index = aGeneration - *FFirst;
  if (const auto earlier = FSeen.find(hash); earlier != FSeen.end()) {
    // An exact repeat: the full period is the period.
    const std::uint64_t period = index - earlier->second;
    FVerdict = TCycleVerdict{*FFirst + earlier->second, period, 0, aGrid.Empty(), period};
    FSeen = {};
    return true;
  }
  if (FSeen.size() >= FMemory) {
    FGaveUp = true;
    FSeen = {};
    return false;
  }
  FSeen.emplace(hash, index);
  return false;
}

std::string TGridCycleWatch::Text() const { return WatchText(FVerdict, FGaveUp, FMemory); }

}  // namespace tevix
