// Census CSV lines, as every reader of census files takes them: the first
// line as the line of run parameters, every line as a line of entries read
// against that census (when the first line gives one) and against two
// others, a broad one and a shard of size 18.
// Properties: a parameter line that reads gives a census whose line, as
// written, reads back as the same census; an entry line that reads is the
// very line the census writes for its entry (so nothing but our own lines
// passes) and lies within the census's rules, soups, cube and shard; the
// reader refuses or accepts, the same each time, and says why it refuses;
// the heap stays within a small multiple of the line.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "formats/surveys/census_csv.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tevix;

TCensusSetup Broad() {
  TCensusSetup setup;
  setup.Soups = std::uint64_t{1} << 40;
  setup.MaxGenerations = 1'000'000;
  return setup;
}

TCensusSetup Shard() {
  TCensusSetup setup;
  setup.Size = 18;
  setup.FirstRule = 100;
  setup.LastRule = 300;
  setup.Soups = 1000;
  setup.MaxGenerations = 500;
  setup.Shard = 2;
  setup.ShardCount = 5;
  return setup;
}

void CheckEntry(std::string_view aLine, const TCensusSetup& aSetup) {
  const fuzz::TPeakMemory peak;
  const auto [entry, problem] = ReadCensusCsvLine(aLine, aSetup);
  fuzz::CheckPeak(peak, 4, aLine.size());
  TEVIX_CHECK(entry.has_value() == problem.empty());
  const auto [again, againProblem] = ReadCensusCsvLine(aLine, aSetup);
  TEVIX_CHECK(again.has_value() == entry.has_value() && againProblem == problem);
  if (!entry) return;
  std::string written = CensusCsvLine(*entry);
  // Files of older runs name the class "turned" "mover"; they read as it.
  if (const std::size_t turned = written.find(",turned,"); turned != std::string::npos && written != aLine)
    written.replace(turned, 8, ",mover,");
  TEVIX_CHECK(written == aLine);
  TEVIX_CHECK(entry->Rule >= aSetup.FirstRule && entry->Rule <= aSetup.LastRule);
  const std::uint64_t ruleIndex = entry->Rule - aSetup.FirstRule;
  TEVIX_CHECK(entry->Count >= 1 && entry->Count <= ShardSoupsOfRule(aSetup, ruleIndex));
  TEVIX_CHECK(entry->FirstSoup < aSetup.Soups);
  TEVIX_CHECK((ruleIndex * aSetup.Soups + entry->FirstSoup) % static_cast<std::uint64_t>(aSetup.ShardCount) ==
              static_cast<std::uint64_t>(aSetup.Shard));
  const TAttractor& a = entry->Attractor;
  if (a.Class != TCensusClass::None) {
    TEVIX_CHECK(a.Period >= 1 && a.Period <= aSetup.MaxGenerations);
    TEVIX_CHECK(a.Green >= 0 && a.Green <= CellCount(aSetup.Size) && a.Red >= 0 && a.Red <= CellCount(aSetup.Size));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::string_view text = fuzz::AsText(aData, aSize);
  const std::string_view first = text.substr(0, text.find('\n'));

  std::optional<TCensusSetup> own;
  {
    const fuzz::TPeakMemory peak;
    const auto [setup, problem] = CensusSetupFrom(first);
    fuzz::CheckPeak(peak, 4, first.size());
    TEVIX_CHECK(setup.has_value() == problem.empty());
    TEVIX_CHECK(CensusSetupFrom(first).second == problem);
    if (setup) {
      const std::string line = CensusParameterLine(*setup);
      const auto [back, backProblem] = CensusSetupFrom(line);
      TEVIX_CHECK(back == setup);
      TEVIX_CHECK(CensusDifference(*back, *setup).empty());
      TEVIX_CHECK(CensusParameterLine(*back) == line);
    }
    own = setup;
  }

  const TCensusSetup setups[] = {Broad(), Shard()};
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    if (own) CheckEntry(line, *own);
    for (const TCensusSetup& setup : setups) CheckEntry(line, setup);
    start = end + 1;
  }
  return 0;
}
