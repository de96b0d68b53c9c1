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
// count; the first showing is neither a generation nor a change.
//
// TGridCycleStatus does the same for cubes of the other sizes, whose
// generations the window shows at once with their count: there a showing
// of the last state's count plus one under unchanged rules is a generation.

#include <cstdint>
#include <optional>
#include <string>

#include "cube_grid.h"
#include "cube_rules.h"
#include "cube_step.h"
#include "cycle_watch.h"

namespace tevix {

class TCycleStatus {
 public:
  // Returns true when Text() changed.
  bool Show(std::uint64_t aGeneration, const TCubeSetup& aSetup);
  // The verdict for the status line; empty while none is known.
  [[nodiscard]] const std::string& Text() const { return FText; }
  // The last showing was neither a generation nor shown before: the watch
  // started anew.
  [[nodiscard]] bool Restarted() const { return FRestarted; }
  // A verdict found elsewhere (a run ahead to the cycle) for the state now
  // shown; it holds while generations follow, as the watch's own would.
  bool Know(const TCycleVerdict& aVerdict);
  // The generation the cycle starts at, once a verdict is known.
  [[nodiscard]] std::optional<std::uint64_t> CycleStart() const;

 private:
  bool SetText(std::string aText);
  [[nodiscard]] std::string TextNow() const;

  TCycleWatch FWatch;
  std::optional<TCubeSetup> FShown;  // the last state watched, with its rules
  std::uint64_t FGeneration = 0;     // its generation
  std::optional<TCubeStep> FStep;    // for FShown's rules and options
  TCubeState FNext;                  // FShown's state one generation on
  std::string FText;
  bool FRestarted = false;
  std::optional<TCycleVerdict> FKnown;
};

class TGridCycleStatus {
 public:
  // Returns true when Text() changed.
  bool Show(std::uint64_t aGeneration, const TCubeRules& aRules, const TCubeGrid& aGrid);
  [[nodiscard]] const std::string& Text() const { return FText; }
  [[nodiscard]] bool Restarted() const { return FRestarted; }
  // As TCycleStatus's.
  bool Know(const TCycleVerdict& aVerdict);
  [[nodiscard]] std::optional<std::uint64_t> CycleStart() const;

 private:
  bool SetText(std::string aText);
  [[nodiscard]] std::string TextNow() const;

  TGridCycleWatch FWatch;
  std::optional<TCubeRules> FRules;  // of the last state watched
  int FSize = 0;
  std::uint64_t FGeneration = 0;
  THash128 FHash;
  std::string FText;
  bool FRestarted = false;
  std::optional<TCycleVerdict> FKnown;
};

}  // namespace tevix
