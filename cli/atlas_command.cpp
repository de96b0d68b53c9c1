// tevix3d-cli atlas: runs every rule of one layer from the start state to
// its cycle and writes the results as CSV and as the map picture; "atlas
// merge" joins the CSVs of shards run apart.

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <ostream>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/surveys/atlas.h"
#include "formats/surveys/atlas_csv.h"
#include "cli/command.h"
#include "formats/files/file_safety.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "cli/start_options.h"
#include "engine/support/text_utils.h"

#ifdef TEVIX_CLI_PAINT
#include "render/atlas_map.h"
#endif

namespace tevix::cli {

namespace {

struct TAtlasOptions {
  TStartOptions Start;
  bool RedLayer = false;
  int MaxGenerations = 100000;
  int Threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  int Shard = 0;
  int ShardCount = 1;
  std::string ShardText;  // as given, for a message
  std::optional<std::string> Csv;
  std::optional<std::string> Png;
};

std::pair<int, int> ShardFrom(std::string_view aText) {
  const auto slash = aText.find('/');
  int shard = -1;
  int count = 0;
  const auto whole = [](std::string_view aPart, int& aValue) {
    const auto [end, error] = std::from_chars(aPart.data(), aPart.data() + aPart.size(), aValue);
    return !aPart.empty() && error == std::errc() && end == aPart.data() + aPart.size();
  };
  if (slash == std::string_view::npos || !whole(aText.substr(0, slash), shard) ||
      !whole(aText.substr(slash + 1), count) || count < 1 || count > RuleNumberCountWithCount8 || shard < 0 ||
      shard >= count)
    throw TUsageError("--shard needs I/N with 0 <= I < N <= " + std::to_string(RuleNumberCountWithCount8) +
                      " (got \"" + std::string(aText) + "\")");
  return {shard, count};
}

TOptionTable AtlasTable(TAtlasOptions& anOptions) {
  return TOptionTable({
      StartOptionGroup(anOptions.Start),
      {"Atlas options:",
       {
           {"--layer", "green|red", "the layer whose rules are run (default green)",
            [&anOptions](std::string_view aValue) {
              if (aValue != "green" && aValue != "red")
                throw TUsageError("--layer takes green or red (got \"" + std::string(aValue) + "\")");
              anOptions.RedLayer = aValue == "red";
            }},
           CountOption("--max-generations", "N", "a cycle counts when start + period <= N\n(default 100000)",
                       anOptions.MaxGenerations, 1),
           CountOption("--threads", "K", "worker threads (default: all cores)", anOptions.Threads, 1),
           {"--shard", "I/N",
            "only the rules r with r mod N = I; N at most the\n"
            "layer's rules, " +
                GroupedNumber(RuleNumberCount) + " (" + GroupedNumber(RuleNumberCountWithCount8) +
                " with --count8)",
            [&anOptions](std::string_view aValue) {
              std::tie(anOptions.Shard, anOptions.ShardCount) = ShardFrom(aValue);
              anOptions.ShardText = aValue;
            }},
           TextOption("--csv", "FILE",
                      "rule,rule_string,start,period,green,red per rule,\n"
                      "after a \"#\" line of the run's parameters; start\n"
                      "and period empty without a cycle, green and red\n"
                      "counted at the cycle's start (else at N)",
                      anOptions.Csv),
           {"--png", "FILE",
            "the map, one pixel a rule: 256 x 256, x the births\n"
            "byte, y the deaths byte; with --count8 512 x 512,\n"
            "x the 9 birth bits, y the 9 death bits; hue the\n"
            "class, brightness the run-in",
            [&anOptions](std::string_view aValue) {
#ifdef TEVIX_CLI_PAINT
              anOptions.Png = std::string(aValue);
#else
              (void)aValue;
              throw TUsageError("--png needs the runner built with the painting library");
#endif
            }},
       }},
  });
}

TAtlasOptions ParseAtlasOptions(std::span<const std::string_view> anArgs) {
  TAtlasOptions options;
  AtlasTable(options).Parse(anArgs);
  if (options.RedLayer && !options.Start.UseRedRule)
    throw TUsageError("--layer red runs the red rules, which --no-red switches off");
  return options;
}

std::string MergeUsage() {
  return "usage: tevix3d-cli atlas merge OUT SHARD.csv...\n"
         "Joins the CSVs of shards (atlas --shard I/N --csv) into the whole atlas\n"
         "in OUT. Every line is checked, every rule must be in exactly one shard,\n"
         "and every shard must come from a run with the same parameters (the \"#\"\n"
         "line); anything else is refused, naming the file and the line.\n";
}

std::string AtlasUsage() {
  TAtlasOptions options;
  return "usage: tevix3d-cli atlas [options]\n"
         "       tevix3d-cli atlas merge OUT SHARD.csv...\n"
         "Runs every one of a layer's " +
         GroupedNumber(RuleNumberCount) +
         " rules (" + GroupedNumber(RuleNumberCountWithCount8) +
         " with --count8) from the start\n"
         "state (the start options) to its first repeat, the other layer's rule fixed,\n"
         "and writes the results. merge joins shard CSVs into the whole atlas (\"atlas\n"
         "merge --help\").\n\n" +
         AtlasTable(options).Usage();
}

int MergeAtlases(std::span<const std::string_view> anArgs, std::ostream& anOut) {
  for (const std::string_view arg : anArgs) {
    if (arg == "--help" || arg == "-h") {
      anOut << MergeUsage();
      return 0;
    }
  }
  if (anArgs.size() < 2) throw TUsageError("merge needs OUT and at least one shard");
  const std::vector<std::string> shards(anArgs.begin() + 1, anArgs.end());
  MergeAtlasCsv(std::string(anArgs[0]), shards);
  anOut << "merged " << Counted(static_cast<long long>(shards.size()), "shard") << " into \"" << anArgs[0] << "\"\n";
  return 0;
}

int RunAtlas(std::span<const std::string_view> anArgs, std::ostream& anOut) {
  if (!anArgs.empty() && anArgs[0] == "merge") return MergeAtlases(anArgs.subspan(1), anOut);
  const TAtlasOptions options = ParseAtlasOptions(anArgs);
  // The run may take minutes: an output that cannot be written is told first.
  if (options.Csv) CheckFileToWrite(*options.Csv, "CSV file");
  if (options.Png) CheckFileToWrite(*options.Png, "PNG file");
  TStartCube cube = MakeStartCube(options.Start);
  if (cube.Size() != DefaultCubeSize)
    throw TUsageError("the atlas runs the cube of size 4 only, whose 96 cells its lanes hold (got size " +
                      std::to_string(cube.Size()) + ")");
  RunCube(cube, options.Start);

  const TAtlasSetup setup = AtlasSetupOf(cube.Tree(), options.RedLayer, options.MaxGenerations);
  if (const int space = RuleNumberSpace(setup.UseCount8); options.ShardCount > space)
    throw TUsageError("--shard " + options.ShardText + ": without count 8 a layer has " + GroupedNumber(space) +
                      " rules, so N is at most " + std::to_string(space));
  const std::vector<TRuleNumber> rules = ShardRules(options.Shard, options.ShardCount, setup.UseCount8);

  TProgressLine progress("atlas", "rule", static_cast<long long>(rules.size()));
  TAtlasRun run;
  run.Threads = options.Threads;
  run.Progress = [&progress](int aDone) { progress.Show(aDone); };
  const auto begin = std::chrono::steady_clock::now();
  const TAtlas atlas = ComputeAtlas(setup, rules, run);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  progress.End();

  if (options.Csv) WriteAtlasCsv(*options.Csv, atlas, rules);
#ifdef TEVIX_CLI_PAINT
  if (options.Png) SaveAtlasMap(atlas, *options.Png);
#endif

  std::array<int, 6> counts{};
  for (const TRuleNumber rule : rules) ++counts[static_cast<std::size_t>(ClassOf(atlas.At(rule)))];
  anOut << Counted(static_cast<long long>(rules.size()), "rule") << " of the " << (options.RedLayer ? "red" : "green")
        << " layer in " << Clock(seconds) << " (" << LaneKernelName(run.Kernel) << ")\n";
  for (const TAtlasClass kind : {TAtlasClass::Empty, TAtlasClass::StillLife, TAtlasClass::Period2,
                                 TAtlasClass::LongerPeriod, TAtlasClass::NoCycle})
    anOut << (kind == TAtlasClass::Empty ? "" : ", ") << AtlasClassName(kind) << ' '
          << GroupedNumber(counts[static_cast<std::size_t>(kind)]);
  anOut << " (within " << GroupedNumber(options.MaxGenerations) << " generations)\n";
  return 0;
}

}  // namespace

const TCommand AtlasCommand{"atlas", "run every rule of a layer to its cycle: CSV and map", AtlasUsage, RunAtlas};

}  // namespace tevix::cli
