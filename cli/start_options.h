#pragma once
// What every subcommand of the runner shares: the start options (rules,
// flags, pattern, state, history size, generations, undos) as a group of
// its options table, and the building and running of a cube from them.

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cube_life.h"
#include "options.h"
#include "start_up.h"

namespace tevix::cli {

// The most steps --history keeps: the ring takes its room up front (a few
// bytes a step, up to 600 a step once filled), so an absurd size must be
// refused before it is allocated.
inline constexpr int MaxHistorySize = 100'000;

struct TStartOptions {
  std::string RuleStrGreen{StartUpRuleGreen};
  std::string RuleStrRed{StartUpRuleRed};
  bool UseRedRule = true;
  bool Use1ForMissing = false;
  bool UseCount8 = false;
  std::string Pattern{StartUpPattern};
  std::optional<std::string> PatternFile;
  std::optional<std::string> State;
  int HistorySize = 2;
  int Generations = 0;
  int Undo = 0;
  // Read first, as the window loads it: any start option given beside it
  // overrides what the file says.
  std::optional<std::string> SettingsFile;
  // The start options given, by name ("--green"): what a settings file leaves alone.
  std::set<std::string, std::less<>> Given;
};

// The start options, storing into anOptions (and naming each one given in
// anOptions.Given). --generations takes at most aMaxGenerations.
[[nodiscard]] TOptionGroup StartOptionGroup(TStartOptions& anOptions,
                                            int aMaxGenerations = std::numeric_limits<int>::max());

// Takes the rules, the pattern (or the full state), "1 for missing" and
// "count 8" of anOptions.SettingsFile into anOptions, except what an option
// given beside it sets, and warns (messages.h) of each key that does not read. Throws
// std::system_error naming the file when it is missing, std::runtime_error
// when it cannot be read, TUsageError in a runner built without Qt.
void ApplySettingsFile(TStartOptions& anOptions);

// A cube made as the options say, in this order: settings file; history
// size; rules and flags; pattern; pattern file (LoadPattern: a missing file
// changes nothing); state. Runs no generation. The std::system_error of
// LoadPattern and ApplySettingsFile passes through.
[[nodiscard]] std::unique_ptr<TCubeLife> MakeStartCube(const TStartOptions& anOptions);

// Runs anOptions.Generations steps, then anOptions.Undo undos, warning when
// the history holds fewer steps than that. anAfterStep, when given, is
// called after each step and each undo.
void RunCube(TCubeLife& aCube, const TStartOptions& anOptions,
             const std::function<void(const TCubeLife&)>& anAfterStep = nullptr);

// MakeStartCube followed by RunCube without a callback.
[[nodiscard]] std::unique_ptr<TCubeLife> BuildCube(const TStartOptions& anOptions);

}  // namespace tevix::cli
