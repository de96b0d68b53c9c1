// Atlas CSVs, which merge reads from shards run anywhere.
// Properties: a line that the reader takes is exactly the line the atlas
// writes for its row (so nothing but our own lines passes); a parameter line
// that reads is written back byte for byte; merging any file as the only
// shard refuses it (it cannot hold every rule) without crashing, hanging or
// writing the output.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "formats/surveys/atlas_csv.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tevix;

std::string LineOf(const TAtlasCsvRow& aRow) {
  std::string line = std::to_string(aRow.Rule) + ",\"" + CanonicalRuleString(aRow.Rule) + "\",";
  line += aRow.Start ? std::to_string(*aRow.Start) + ',' + std::to_string(*aRow.Period) : std::string(",");
  return line + ',' + std::to_string(aRow.Green) + ',' + std::to_string(aRow.Red);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::string_view text = fuzz::AsText(aData, aSize);
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    for (const std::optional<int> limit : {std::optional<int>(), std::optional<int>(1000)})
      for (const bool count8 : {false, true}) {
        const auto [row, problem] = ReadAtlasCsvLine(line, limit, RuleNumberSpace(count8));
        TEVIX_CHECK(row.has_value() == problem.empty());
        if (row) {
          TEVIX_CHECK(LineOf(*row) == line);
          TEVIX_CHECK(!limit || !row->Start || *row->Start + *row->Period <= *limit);
          TEVIX_CHECK(row->Rule < static_cast<TRuleNumber>(RuleNumberSpace(count8)));
        }
      }
    if (const auto parameters = AtlasParametersFrom(line)) TEVIX_CHECK(AtlasParameterLine(*parameters) == line);
    start = end + 1;
  }

  const std::string shard = fuzz::ScratchFile("shard.csv");
  const std::string out = fuzz::ScratchFile("all.csv");
  fuzz::WriteBytes(shard, text);
  bool refused = false;
  try {
    MergeAtlasCsv(out, std::span(&shard, 1));
  } catch (const std::runtime_error&) {
    refused = true;
  }
  TEVIX_CHECK(refused);
  TEVIX_CHECK(!std::filesystem::exists(out));
  return 0;
}
