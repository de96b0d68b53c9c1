// tevix3d-cli atlas: runs every rule of one layer from the start state to
// its cycle and writes the results as CSV and as the map picture; "atlas
// merge" joins the CSVs of shards run apart.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <ostream>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include "atlas.h"
#include "atlas_csv.h"
#include "command.h"
#include "start_options.h"
#include "text_utils.h"

#ifdef TEVIX_CLI_PAINT
#include "atlas_map.h"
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
      !whole(aText.substr(slash + 1), count) || count < 1 || count > RuleNumberCount || shard < 0 || shard >= count)
    throw TUsageError("--shard needs I/N with 0 <= I < N <= 65536 (got \"" + std::string(aText) + "\")");
  return {shard, count};
}

TAtlasOptions ParseAtlasOptions(std::span<const std::string_view> anArgs) {
  TAtlasOptions options;
  TArgReader args(anArgs);
  while (!args.AtEnd()) {
    if (TakeStartOption(args, options.Start)) continue;
    const std::string_view name = args.Next();
    if (name == "--layer") {
      const std::string_view layer = args.Value(name);
      if (layer != "green" && layer != "red")
        throw TUsageError("--layer takes green or red (got \"" + std::string(layer) + "\")");
      options.RedLayer = layer == "red";
    } else if (name == "--max-generations") {
      options.MaxGenerations = args.Count(name, 1);
    } else if (name == "--threads") {
      options.Threads = args.Count(name, 1);
    } else if (name == "--shard") {
      std::tie(options.Shard, options.ShardCount) = ShardFrom(args.Value(name));
    } else if (name == "--csv") {
      options.Csv = std::string(args.Value(name));
    } else if (name == "--png") {
#ifdef TEVIX_CLI_PAINT
      options.Png = std::string(args.Value(name));
#else
      throw TUsageError("--png needs the runner built with the painting library");
#endif
    } else {
      throw TUsageError("unknown option \"" + std::string(name) + "\"");
    }
  }
  return options;
}

std::string Clock(double aSeconds) {
  const auto seconds = static_cast<long long>(aSeconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

// "atlas: 12,345 of 65,536 rules, 2,101 rules/s, 0:25 left", rewritten in place.
class TProgressLine {
 public:
  explicit TProgressLine(int aTotal) : FTotal(aTotal), FShow(::isatty(STDERR_FILENO) != 0) {}

  void Show(int aDone) {
    if (!FShow) return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - FBegin).count();
    const double rate = seconds > 0 ? aDone / seconds : 0;
    std::string line = "\ratlas: " + GroupedNumber(aDone) + " of " + GroupedNumber(FTotal) + " rules";
    if (rate > 0) {
      line +=
          ", " + GroupedNumber(static_cast<long long>(rate)) + " rules/s, " + Clock((FTotal - aDone) / rate) + " left";
    }
    std::cerr << line << "   " << std::flush;
  }
  void End() {
    if (FShow) std::cerr << '\n';
  }

 private:
  int FTotal;
  bool FShow;
  std::chrono::steady_clock::time_point FBegin = std::chrono::steady_clock::now();
};

std::string AtlasUsage() {
  return "usage: tevix3d-cli atlas [options]\n"
         "       tevix3d-cli atlas merge OUT SHARD.csv...\n"
         "Runs every one of a layer's 65,536 rules from the start state (the start\n"
         "options) to its first repeat, the other layer's rule fixed, and writes the\n"
         "results. merge joins shard CSVs into the whole atlas, refusing a rule that\n"
         "is in two shards or in none.\n\n" +
         StartOptionsUsage() +
         "Atlas options:\n"
         "  --layer green|red      the layer whose rules are run (default green)\n"
         "  --max-generations N    a cycle counts when start + period <= N\n"
         "                         (default 100000)\n"
         "  --threads K            worker threads (default: all cores)\n"
         "  --shard I/N            only the rules r with r mod N = I\n"
         "  --csv FILE             rule,rule_string,start,period,green,red per rule;\n"
         "                         start and period empty without a cycle, green and\n"
         "                         red counted at the cycle's start (else at N)\n"
         "  --png FILE             the 256 x 256 map: x the births byte, y the deaths\n"
         "                         byte, hue the class, brightness the run-in\n";
}

int Merge(std::span<const std::string_view> anArgs, std::ostream& anOut) {
  if (anArgs.size() < 2) throw TUsageError("merge needs OUT and at least one shard");
  const std::vector<std::string> shards(anArgs.begin() + 1, anArgs.end());
  MergeAtlasCsv(std::string(anArgs[0]), shards);
  anOut << "merged " << shards.size() << " shards into \"" << anArgs[0] << "\"\n";
  return 0;
}

int Run(std::span<const std::string_view> anArgs, std::ostream& anOut) {
  if (!anArgs.empty() && anArgs[0] == "merge") return Merge(anArgs.subspan(1), anOut);
  const TAtlasOptions options = ParseAtlasOptions(anArgs);
  const auto cube = BuildCube(options.Start);

  const TAtlasSetup setup = AtlasSetupOf(*cube, options.RedLayer, options.MaxGenerations);
  const std::vector<TRuleNumber> rules = ShardRules(options.Shard, options.ShardCount, setup.UseCount8);

  TProgressLine progress(static_cast<int>(rules.size()));
  TAtlasRun run;
  run.Threads = options.Threads;
  run.Progress = [&progress](int aDone) { progress.Show(aDone); };
  const auto begin = std::chrono::steady_clock::now();
  const TAtlas atlas = ComputeAtlas(setup, rules, run);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  progress.End();

  if (options.Csv) WriteAtlasCsv(*options.Csv, atlas, rules);
#ifdef TEVIX_CLI_PAINT
  if (options.Png) SaveAtlasMap(atlas, QString::fromStdString(*options.Png));
#endif

  std::array<int, 6> counts{};
  for (const TRuleNumber rule : rules) ++counts[static_cast<std::size_t>(ClassOf(atlas.At(rule)))];
  anOut << GroupedNumber(static_cast<long long>(rules.size())) << " rules of the "
        << (options.RedLayer ? "red" : "green") << " layer in " << Clock(seconds) << " (" << LaneKernelName(run.Kernel)
        << ")\n"
        << "empty " << counts[1] << ", still life " << counts[2] << ", period 2 " << counts[3] << ", longer period "
        << counts[4] << ", no cycle within " << GroupedNumber(options.MaxGenerations) << ' ' << counts[5] << '\n';
  anOut.flush();
  if (!anOut) throw std::system_error(EIO, std::generic_category(), "cannot write the output");
  return 0;
}

}  // namespace

const TCommand AtlasCommand{"atlas", "run every rule of a layer to its cycle: CSV and map", AtlasUsage, Run};

}  // namespace tevix::cli
