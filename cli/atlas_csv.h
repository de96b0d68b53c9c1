#pragma once
// The atlas as CSV: a header line, then one line per rule in rule order,
// "rule,rule_string,start,period,green,red". The rule string is quoted (it
// holds commas); start and period are empty when no cycle showed within the
// limit, and green and red are the living and red counts at the cycle's
// start, or at the limit without a cycle. Shards of one atlas merge into the
// whole one.

#include <span>
#include <string>
#include <string_view>

#include "atlas.h"

namespace tevix::cli {

inline constexpr std::string_view AtlasCsvHeader = "rule,rule_string,start,period,green,red";

[[nodiscard]] std::string AtlasCsvLine(TRuleNumber aRule, const TLaneCycle& aCycle);

// Writes the header and aRules' lines to a temporary file beside aFileName,
// then renames it; throws std::system_error naming the file.
void WriteAtlasCsv(const std::string& aFileName, const TAtlas& anAtlas, std::span<const TRuleNumber> aRules);

// Joins shard files into the whole atlas. Every rule 0-65535 must stand in
// exactly one shard: a rule in two shards, or in none, is refused
// (std::system_error naming the rule and the files), and so is a file that
// is not an atlas CSV. aOut is written only when all is well.
void MergeAtlasCsv(const std::string& aOut, std::span<const std::string> aShards);

}  // namespace tevix::cli
