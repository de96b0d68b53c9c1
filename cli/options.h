#pragma once
// The runner's options, one table per command: an option is its name, the
// name of its value (none for a flag), its help and its handler, and the
// same entry drives the parsing, the --help text and the "did you mean"
// answer to a mistyped name. Options that several commands share (the start
// options, the picture options) are groups that each command's table takes
// in, so they are written once.

#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tevix::cli {

// Bad usage: the message is one line; the runner adds how to get help and
// exits 2.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown for --help: the runner prints the command's usage and exits 0.
struct THelpRequest {};

struct TOption {
  std::string_view Name;       // "--generations"
  std::string_view ValueName;  // "N"; empty for a flag, which takes no value
  std::string Help;            // its lines joined by "\n", not indented
  // Takes the value (the empty text for a flag); throws TUsageError for a
  // bad one.
  std::function<void(std::string_view aValue)> Take;
};

struct TOptionGroup {
  std::string Title;  // "Start options (...):"
  std::vector<TOption> Options;
};

class TOptionTable {
 public:
  TOptionTable() = default;
  explicit TOptionTable(std::vector<TOptionGroup> aGroups) : FGroups(std::move(aGroups)) {}

  void Add(TOptionGroup aGroup) { FGroups.push_back(std::move(aGroup)); }

  // Hands every option in anArgs to its handler, in order; a value follows
  // its option as the next argument (any text, even one starting with "-")
  // or after "=" ("--generations=5"). Throws THelpRequest for --help or -h,
  // TUsageError for an unknown option (with the nearest name, if one is
  // near), a missing value, a value given to a flag or an argument that is
  // no option.
  void Parse(std::span<const std::string_view> anArgs) const;

  // The groups, each its title and one line per option with its help in a
  // column beside, and a last line for --help. Ends in "\n".
  [[nodiscard]] std::string Usage() const;

  // The option's name nearest to aName when it is near enough to be what
  // was meant (a letter or two wrong, missing, extra or swapped).
  [[nodiscard]] std::optional<std::string_view> Nearest(std::string_view aName) const;

 private:
  [[nodiscard]] const TOption* Find(std::string_view aName) const;

  std::vector<TOptionGroup> FGroups;
};

// The name among aNames nearest to aName, as TOptionTable::Nearest.
[[nodiscard]] std::optional<std::string_view> NearestName(std::string_view aName,
                                                          std::span<const std::string_view> aNames);

// A whole decimal number from aMinimum to aMaximum, else TUsageError naming
// anOption ("--history needs a count of at least 1 (got \"0\")").
[[nodiscard]] int CountValue(std::string_view anOption, std::string_view aText, int aMinimum = 0,
                             int aMaximum = std::numeric_limits<int>::max());

// Options of the common kinds, storing into aTarget.
[[nodiscard]] TOption FlagOption(std::string_view aName, std::string aHelp, bool& aTarget);
[[nodiscard]] TOption TextOption(std::string_view aName, std::string_view aValueName, std::string aHelp,
                                 std::string& aTarget);
[[nodiscard]] TOption TextOption(std::string_view aName, std::string_view aValueName, std::string aHelp,
                                 std::optional<std::string>& aTarget);
[[nodiscard]] TOption CountOption(std::string_view aName, std::string_view aValueName, std::string aHelp,
                                  int& aTarget, int aMinimum = 0, int aMaximum = std::numeric_limits<int>::max());

}  // namespace tevix::cli
