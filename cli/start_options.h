#pragma once
// What every subcommand of the runner shares: a reader over the command
// line's arguments, the start options (rules, flags, pattern, state, history
// size, generations, undos), and the building and running of a cube from
// them. A subcommand offers each argument to TakeStartOption first and
// handles only what is left.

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
#include "start_up.h"

namespace tevix::cli {

// Bad usage: the message is one line; the runner adds the usage and exits 2.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown for --help: the runner prints the command's usage and exits 0.
struct THelpRequest {};

// Walks a subcommand's arguments (those after the subcommand's name).
class TArgReader {
 public:
  explicit TArgReader(std::span<const std::string_view> anArgs) : FArgs(anArgs) {}

  [[nodiscard]] bool AtEnd() const { return FNext >= FArgs.size(); }
  // The next argument, not taken; the empty text at the end.
  [[nodiscard]] std::string_view Peek() const { return AtEnd() ? std::string_view() : FArgs[FNext]; }
  // Takes the next argument (an option's name). Call only when !AtEnd().
  std::string_view Next();
  // Takes the value that follows anOption; TUsageError when there is none.
  // Any text is a value, even one that starts with "-".
  std::string_view Value(std::string_view anOption);
  // Takes a value that must be a whole decimal count from aMinimum to
  // aMaximum; TUsageError otherwise.
  int Count(std::string_view anOption, int aMinimum = 0, int aMaximum = std::numeric_limits<int>::max());

 private:
  std::span<const std::string_view> FArgs;
  std::size_t FNext = 0;
};

// The most steps --history keeps: the ring takes its room up front (a few
// bytes a step, up to 600 a step once filled), so an absurd size must be
// refused before it is allocated.
inline constexpr int MaxHistorySize = 100'000;

struct TStartOptions {
  std::string RuleStrGreen{StartUpRuleGreen};
  std::string RuleStrRed{StartUpRuleRed};
  bool UseRedRule = true;
  bool Use1ForMissing = false;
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

// If the next argument is a start option (or --help / -h), takes it with
// its value into anOptions and returns true; else takes nothing and returns
// false. Throws TUsageError for a missing or bad value, THelpRequest for
// --help. A repeated option overwrites the earlier value.
bool TakeStartOption(TArgReader& anArgs, TStartOptions& anOptions);

// The start options' lines for a command's usage text, ending in "\n".
[[nodiscard]] std::string StartOptionsUsage();

// Takes the rules, the pattern (or the full state) and "1 for missing" of
// anOptions.SettingsFile into anOptions, except what an option given beside
// it sets. Throws std::system_error naming the file when it is missing or
// cannot be read, TUsageError in a runner built without Qt.
void ApplySettingsFile(TStartOptions& anOptions);

// A cube made as the options say, in this order: settings file; history
// size; rules and flags; pattern; pattern file (LoadPattern: a missing file
// changes nothing); state. Runs no generation. The std::system_error of
// LoadPattern and ApplySettingsFile passes through.
[[nodiscard]] std::unique_ptr<TCubeLife> MakeStartCube(const TStartOptions& anOptions);

// Runs anOptions.Generations steps, then anOptions.Undo undos. anAfterStep,
// when given, is called after each step and each undo.
void RunCube(TCubeLife& aCube, const TStartOptions& anOptions,
             const std::function<void(const TCubeLife&)>& anAfterStep = nullptr);

// MakeStartCube followed by RunCube without a callback.
[[nodiscard]] std::unique_ptr<TCubeLife> BuildCube(const TStartOptions& anOptions);

}  // namespace tevix::cli
