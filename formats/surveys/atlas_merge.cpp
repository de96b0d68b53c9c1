// Merging the CSVs of atlas shards: every line read in full, the shards'
// run parameters compared, each rule in exactly one shard.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "formats/surveys/atlas_csv.h"
#include "formats/files/file_safety.h"
#include "engine/support/text_utils.h"
#include "formats/files/text_lines.h"

namespace tevix {

namespace {

[[noreturn]] void Refuse(const std::string& aMessage) { throw std::runtime_error(aMessage); }

std::string QuotedFileName(const std::string& aFileName) { return '"' + aFileName + '"'; }

// The first parameter in which aOwn differs from aReference, as
// "layer=red against layer=green" (or "no layer"); empty when none does.
std::string Differences(const TAtlasParameters& aOwn, const TAtlasParameters& aReference) {
  const auto valueIn = [](const TAtlasParameters& aParameters, const std::string& aName) -> std::string {
    for (const auto& [name, value] : aParameters)
      if (name == aName) return name + '=' + value;
    return "no " + aName;
  };
  for (const TAtlasParameters* parameters : {&aOwn, &aReference})
    for (const auto& [name, value] : *parameters)
      if (valueIn(aOwn, name) != valueIn(aReference, name))
        return valueIn(aOwn, name) + " against " + valueIn(aReference, name);
  return {};
}

// A rule's line and where it was read.
struct TEntry {
  TRuleNumber Rule;
  int Shard;
  int Line;
  std::string Text;
};

// Refuses the first rule, in rule order, that stands in two places.
void RefuseDuplicates(std::vector<TEntry>& anEntries, std::span<const std::string> aShards) {
  std::stable_sort(anEntries.begin(), anEntries.end(),
                   [](const TEntry& a, const TEntry& b) { return a.Rule < b.Rule; });
  const auto twice = std::adjacent_find(anEntries.begin(), anEntries.end(),
                                        [](const TEntry& a, const TEntry& b) { return a.Rule == b.Rule; });
  if (twice == anEntries.end()) return;
  const auto place = [&](const TEntry& anEntry) {
    return QuotedFileName(aShards[static_cast<std::size_t>(anEntry.Shard)]) + " line " + std::to_string(anEntry.Line);
  };
  Refuse("rule " + std::to_string(twice->Rule) + " is in both " + place(*twice) + " and " + place(*(twice + 1)));
}

}  // namespace

void MergeAtlasCsv(const std::string& aOut, std::span<const std::string> aShards) {
  CheckFileToWrite(aOut, "CSV file");
  // In reading order; sorted at the end. More than one per rule means a
  // rule stands twice, which is refused then and there.
  std::vector<TEntry> entries;
  std::optional<TAtlasParameters> parameters;
  // Every shard's parameters are the first one's, count 8 among them.
  int space = RuleNumberCount;
  for (std::size_t s = 0; s < aShards.size(); ++s) {
    const std::string& name = aShards[s];
    TTextLines file(name, MaxAtlasCsvLine, "CSV file");
    // Before the header: "#" lines, one of them the run's parameters.
    TAtlasParameters own;
    bool hasParameters = false;
    for (;;) {
      const std::optional<std::string> line = file.Next();
      if (!line)
        Refuse(QuotedFileName(name) + " is not an atlas CSV: it has no header line " + std::string(AtlasCsvHeader));
      if (*line == AtlasCsvHeader) break;
      if (line->empty()) continue;
      if (!line->starts_with('#'))
        Refuse(QuotedFileName(name) + " is not an atlas CSV: line " + std::to_string(file.Number()) +
               " is neither a \"#\" line nor the header " + std::string(AtlasCsvHeader));
      if (!line->starts_with(AtlasParametersStart)) continue;
      const std::optional<TAtlasParameters> read = AtlasParametersFrom(*line);
      if (!read || hasParameters)
        Refuse(file.Where() + (read ? ": a second line of run parameters" : ": run parameters that do not read"));
      own = *read;
      hasParameters = true;
    }
    if (!parameters) {
      parameters = own;
    } else if (const std::string differs = Differences(own, *parameters); !differs.empty()) {
      Refuse(QuotedFileName(name) + " comes from another run than " + QuotedFileName(aShards[0]) + " (" + differs +
             ")");
    }
    std::optional<int> limit;
    for (const auto& [parameter, value] : own) {
      int number = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
      if (parameter == "max_generations" && error == std::errc() && end == value.data() + value.size()) limit = number;
      if (parameter == "count8") space = RuleNumberSpace(value == "1");
    }

    while (std::optional<std::string> line = file.Next()) {
      if (line->empty()) continue;
      const auto [row, problem] = ReadAtlasCsvLine(*line, limit, space);
      if (!row) Refuse(file.Where() + ": " + problem);
      entries.push_back({row->Rule, static_cast<int>(s), static_cast<int>(file.Number()), std::move(*line)});
      if (entries.size() > static_cast<std::size_t>(space)) RefuseDuplicates(entries, aShards);
    }
  }
  RefuseDuplicates(entries, aShards);
  if (entries.size() < static_cast<std::size_t>(space)) {
    std::size_t first = 0;
    while (first < entries.size() && entries[first].Rule == first) ++first;
    const auto missing = static_cast<long long>(space) - static_cast<long long>(entries.size());
    Refuse(Counted(missing, "rule") + (missing == 1 ? " is" : " are") + " in no shard, the first is rule " +
           std::to_string(first));
  }

  std::string text = parameters && !parameters->empty() ? AtlasParameterLine(*parameters) + '\n' : std::string();
  text += AtlasCsvHeader;
  text += '\n';
  std::size_t size = text.size();
  for (const TEntry& entry : entries) size += entry.Text.size() + 1;
  text.reserve(size);
  for (const TEntry& entry : entries) {
    text += entry.Text;
    text += '\n';
  }
  WriteFileAtomically(aOut, text, "CSV file");
}

}  // namespace tevix
