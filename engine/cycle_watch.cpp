#include "cycle_watch.h"

#include <algorithm>
#include <span>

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
    FVerdict = TCycleVerdict{*FFirst + earlier->second, index - earlier->second, 0, aGrid.Empty()};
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
