#pragma once
// The atlas as CSV. A first line "# tevix3d-cli atlas name=value ..." holds
// the run's parameters (layer, start state, the other layer's rule, the
// options, count 8 among them, the generation limit); then a header line and one line per rule
// in rule order, "rule,rule_string,start,period,green,red". The rule string
// is quoted (it holds commas); start and period are empty when no cycle
// showed within the limit, and green and red are the living and red counts
// at the cycle's start, or at the limit without a cycle. A reader that knows
// only the columns skips the "#" line (most CSV readers take a comment
// character). Shards of one atlas, run with the same parameters, merge into
// the whole one.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/surveys/atlas.h"

namespace tevix {

inline constexpr std::string_view AtlasCsvHeader = "rule,rule_string,start,period,green,red";
inline constexpr std::string_view AtlasParametersStart = "# tevix3d-cli atlas";
// Far beyond any line of ours; a longer one is refused unread.
inline constexpr std::size_t MaxAtlasCsvLine = 1024;

// The run's parameters as name and value, in the order they are written.
using TAtlasParameters = std::vector<std::pair<std::string, std::string>>;
[[nodiscard]] TAtlasParameters AtlasParametersOf(const TAtlasSetup& aSetup);
// "# tevix3d-cli atlas layer=green ..."
[[nodiscard]] std::string AtlasParameterLine(const TAtlasParameters& aParameters);
// The parameters of such a line; nothing for another line or a bad pair.
[[nodiscard]] std::optional<TAtlasParameters> AtlasParametersFrom(std::string_view aLine);

[[nodiscard]] std::string AtlasCsvLine(TRuleNumber aRule, const TLaneCycle& aCycle);

// One line of results as read back.
struct TAtlasCsvRow {
  TRuleNumber Rule = 0;
  std::optional<int> Start;  // with Period; none without a cycle
  std::optional<int> Period;
  int Green = 0;
  int Red = 0;
};

// Reads a line written by AtlasCsvLine, and only such a line: the fields
// and their types, whole numbers without leading zeros, a rule of a space of
// aRuleSpace rules (RuleNumberSpace), a cycle within aMaxGenerations (when
// known), counts within the cube, and the rule string that rule's own.
// Gives the row, or the reason to refuse the line.
[[nodiscard]] std::pair<std::optional<TAtlasCsvRow>, std::string> ReadAtlasCsvLine(
    std::string_view aLine, std::optional<int> aMaxGenerations, int aRuleSpace = RuleNumberCount);

// Writes the parameter line, the header and aRules' lines through the one
// writer; throws std::system_error naming the file.
void WriteAtlasCsv(const std::string& aFileName, const TAtlas& anAtlas, std::span<const TRuleNumber> aRules);

// Joins shard files into the whole atlas, of the rules with count 8 when the
// shards' parameters say count8=1. Every rule of that space must stand in
// exactly one shard, every line must read (ReadAtlasCsvLine) and every shard must
// come from a run with the same parameters; a UTF-8 byte-order mark and CR
// LF line ends are taken. Anything else is refused with a
// std::runtime_error naming the file and the line (or the rule), and aOut
// is then not written. A file that cannot be read gives std::system_error.
void MergeAtlasCsv(const std::string& aOut, std::span<const std::string> aShards);

}  // namespace tevix
