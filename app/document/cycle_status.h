#pragma once
// The cycle verdict of the status line, found as the run goes. The window
// shows it every state it puts on screen (its generation counter and the
// cube's setup); this piece tells a generation from any other change by
// itself: a state that is the last one stepped once under unchanged rules
// and options, one count on, feeds the watch; anything else (an edit, undo,
// redo, clear, load, reset, a rule or option change) starts the watch anew
// from what is shown, and the verdict is forgotten. So no command has to
// remember to tell it, and a new command cannot forget to.
//
// A step shows twice, first its cells at the old count and then the new
// count; the first showing is neither a generation nor a change. A frame of
// several generations at once (a step of 2^k) counts as those generations
// when stepping the last state shown gives it.
//
// TGridCycleStatus does the same for cubes of the other sizes, whose
// generations the window shows at once with their count: there a showing
// of a later count under unchanged rules is a generation, or a frame of
// several.
//
// Both keep a trail of the states the watch has seen (state_trail.h), for a
// run to the cycle that starts inside it to find where the cycle began.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/grid/cube_grid.h"
#include "engine/rules/cube_rules.h"
#include "engine/cube/cube_step.h"
#include "engine/cycles/cycle_watch.h"
#include "engine/cycles/state_trail.h"

namespace tevix {

// What the two statuses below share: the watch's verdict, or one found
// ahead of the watch for the state now shown, which holds while generations
// follow as the watch's own would.
template <class TWatch>
class TWatchedCycle {
 public:
  // The verdict for the status line; empty while none is known.
  [[nodiscard]] const std::string& Text() const { return FText; }
  // The last showing was neither a generation nor shown before: the watch
  // started anew.
  [[nodiscard]] bool Restarted() const { return FRestarted; }
  // A verdict found elsewhere (a run ahead to the cycle). One that knows
  // the start only as a bound does not replace one that knows it exactly.
  // Returns true when Text() changed.
  bool Know(const TCycleVerdict& aVerdict) {
    if (aVerdict.SinceOrEarlier && FKnown && !FKnown->SinceOrEarlier) return false;
    FKnown = aVerdict;
    return Update();
  }
  // The verdict shown: the watch's own, else one found elsewhere.
  [[nodiscard]] std::optional<TCycleVerdict> Verdict() const { return FWatch.Verdict() ? FWatch.Verdict() : FKnown; }
  // The generation the cycle starts at, once a verdict is known.
  [[nodiscard]] std::optional<std::uint64_t> CycleStart() const {
    if (const auto verdict = Verdict()) return verdict->Since;
    return std::nullopt;
  }
  // The hashes of the states watched since the watch last started anew.
  [[nodiscard]] const TStateTrail& Trail() const { return FTrail; }

 protected:
  // A new watch: a verdict known before goes with the old one.
  void Restart() {
    FRestarted = true;
    FWatch.Reset();
    FKnown.reset();
    FTrail.Clear();
  }
  // Takes the text of the verdict now known; true when it changed.
  bool Update() {
    std::string text = FWatch.Text();
    if (text.empty() && FKnown) text = VerdictText(*FKnown);
    if (text == FText) return false;
    FText = std::move(text);
    return true;
  }

  TWatch FWatch;
  bool FRestarted = false;
  TStateTrail FTrail;

 private:
  std::string FText;
  std::optional<TCycleVerdict> FKnown;
};

// The cube of size 4.
class TCycleStatus : public TWatchedCycle<TCycleWatch> {
 public:
  // The most generations a frame may hold to be followed.
  static constexpr std::uint64_t MostFrame = std::uint64_t{1} << 16;

  // Returns true when Text() changed.
  bool Show(std::uint64_t aGeneration, const TCubeSetup& aSetup);

 private:
  // aState is the last state shown stepped on to aGeneration.
  [[nodiscard]] bool Follows(std::uint64_t aGeneration, const TCubeState& aState) const;

  std::optional<TCubeSetup> FShown;  // the last state watched, with its rules
  std::uint64_t FGeneration = 0;     // its generation
  std::optional<TCubeStep> FStep;    // for FShown's rules and options
  TCubeState FNext;                  // FShown's state one generation on
};

// Cubes of every other size.
class TGridCycleStatus : public TWatchedCycle<TGridCycleWatch> {
 public:
  // Returns true when Text() changed.
  bool Show(std::uint64_t aGeneration, const TCubeRules& aRules, const TCubeGrid& aGrid);

 private:
  std::optional<TCubeRules> FRules;  // of the last state watched
  int FSize = 0;
  std::uint64_t FGeneration = 0;
  THash128 FHash;
};

}  // namespace tevix
