/*
 * Tells whether each showing is the next generation of the last one, feeding the cycle watch when
 * it is and restarting the watch otherwise. TCycleStatus predicts the next state by stepping once;
 * TGridCycleStatus compares generation numbers and a state hash. Both cache the verdict text and
 * report whether it changed.
 */
#include "cycle_status.h"

#include <utility>

namespace tevix {

bool TCycleStatus::Show(std::uint64_t aGeneration, const TCubeSetup& aSetup) {
  const bool sameRules = FShown && SameRules(*FShown, aSetup);
  FRestarted = false;
  if (sameRules) {
    // Same generation with the same cells, or with the cells already stepped: a repeat, or the
    // first half of a step's two showings. It is ignored and leaves the watch untouched.
    if (aGeneration == FGeneration && (aSetup.State == FShown->State || aSetup.State == FNext)) return false;
    // The next count with the predicted cells is a true step: the watch is fed, and the state is
    // stepped once ahead to check the next showing.
    if (aGeneration == FGeneration + 1 && aSetup.State == FNext) {
      FWatch.Observe(aGeneration, aSetup.State);
      FShown->State = aSetup.State;
      FGeneration = aGeneration;
      FNext = (*FStep)(aSetup.State);
      return SetText(TextNow());
    }
  } else {
    // Changed rules or options need a new stepper before the restart below uses it.
    FStep.emplace(aSetup);
  }
  FRestarted = true;
  FWatch.Reset();
  // A verdict from elsewhere held for the previous state, so a restart drops it.
  FKnown.reset();
  FWatch.Observe(aGeneration, aSetup.State);
  FShown = aSetup;
  FGeneration = aGeneration;
  FNext = (*FStep)(aSetup.State);
  return SetText(FWatch.Text());
}

bool TCycleStatus::Know(const TCycleVerdict& aVerdict) {
  FKnown = aVerdict;
  return SetText(TextNow());
}

std::optional<std::uint64_t> TCycleStatus::CycleStart() const {
  if (FWatch.Verdict()) return FWatch.Verdict()->Since;
  if (FKnown) return FKnown->Since;
  return std::nullopt;
}

std::string TCycleStatus::TextNow() const {
  std::string text = FWatch.Text();
  // The watch's own verdict wins; a known one is shown only while the watch has none.
  return text.empty() && FKnown ? VerdictText(*FKnown) : text;
}

bool TCycleStatus::SetText(std::string aText) {
  if (aText == FText) return false;
  FText = std::move(aText);
  return true;
}

bool TGridCycleStatus::Show(std::uint64_t aGeneration, const TCubeRules& aRules, const TCubeGrid& aGrid) {
  const THash128 hash = GridStateHash(aGrid);
  const bool same = FRules && *FRules == aRules && FSize == aGrid.Size();
  FRestarted = false;
  // The same rules, size, generation and hash mean a repeated showing.
  if (same && aGeneration == FGeneration && hash == FHash) return false;
  // Example: after generation 41, a showing of 42 under the same rules continues the watch, while
  // 45, or 41 with new cells, restarts it.
  if (!same || aGeneration != FGeneration + 1) {
    FRestarted = true;
    FWatch.Reset();
    FKnown.reset();
  }
  FRules = aRules;
  FSize = aGrid.Size();
  FGeneration = aGeneration;
  FHash = hash;
  FWatch.Observe(aGeneration, aGrid);
  return SetText(TextNow());
}

bool TGridCycleStatus::Know(const TCycleVerdict& aVerdict) {
  FKnown = aVerdict;
  return SetText(TextNow());
}

std::optional<std::uint64_t> TGridCycleStatus::CycleStart() const {
  if (FWatch.Verdict()) return FWatch.Verdict()->Since;
  if (FKnown) return FKnown->Since;
  return std::nullopt;
}

std::string TGridCycleStatus::TextNow() const {
  std::string text = FWatch.Text();
  return text.empty() && FKnown ? VerdictText(*FKnown) : text;
}

bool TGridCycleStatus::SetText(std::string aText) {
  if (aText == FText) return false;
  FText = std::move(aText);
  return true;
}

}  // namespace tevix
