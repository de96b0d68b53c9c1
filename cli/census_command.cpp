// tevix3d-cli census: runs random soups under a range of one layer's rules
// and counts what they settle into (engine/census.h), written as CSV;
// "census merge" joins shards, "census summary" tells what a census found
// and "census verify" runs some of its entries again.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/surveys/atlas.h"
#include "engine/surveys/census.h"
#include "formats/surveys/census_csv.h"
#include "formats/surveys/census_report.h"
#include "cli/command.h"
#include "formats/files/file_safety.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "engine/rules/rule_text.h"
#include "cli/start_options.h"
#include "engine/support/text_utils.h"

namespace tevix::cli {

namespace {

// The start options a census reads: the rules and the options. The pattern,
// the state and the generations do not apply (the soups are the start).
constexpr std::string_view CensusStartOptions[] = {"--settings", "--cube-size", "--green",  "--red",
                                                   "--no-red",   "--use1",      "--count8", "--life"};

struct TCensusOptions {
  TStartOptions Start;
  bool RedLayer = false;
  std::string Rules = "all";
  std::uint64_t Soups = 100;
  std::uint64_t Seed = 0;
  double Density = 0.3;
  int MaxGenerations = 10000;
  int Shard = 0;
  int ShardCount = 1;
  int Threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  bool NoObjects = false;
  std::optional<std::string> Out;
};

std::string Got(std::string_view aText) { return " (got \"" + std::string(aText) + "\")"; }

std::optional<std::uint64_t> WholeNumber(std::string_view aText) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (aText.empty() || error != std::errc() || end != aText.data() + aText.size()) return std::nullopt;
  return value;
}

TOption WholeOption(std::string_view aName, std::string_view aValueName, std::string aHelp, std::uint64_t& aTarget,
                    std::uint64_t aMinimum) {
  return {aName, aValueName, std::move(aHelp), [=, &aTarget](std::string_view aValue) {
            const std::optional<std::uint64_t> value = WholeNumber(aValue);
            if (!value || *value < aMinimum)
              throw TUsageError(std::string(aName) + " needs a whole number of at least " + std::to_string(aMinimum) +
                                Got(aValue));
            aTarget = *value;
          }};
}

TOptionGroup StartGroup(TStartOptions& anOptions) {
  TOptionGroup group = StartOptionGroup(anOptions);
  std::erase_if(group.Options, [](const TOption& anOption) {
    return std::find(std::begin(CensusStartOptions), std::end(CensusStartOptions), anOption.Name) ==
           std::end(CensusStartOptions);
  });
  group.Title = "Start options (the rules and options the soups run under):";
  return group;
}

TOptionTable CensusTable(TCensusOptions& anOptions) {
  return TOptionTable({
      StartGroup(anOptions.Start),
      {"Census options:",
       {
           {"--layer", "green|red", "the layer whose rules are run (default green)",
            [&anOptions](std::string_view aValue) {
              if (aValue != "green" && aValue != "red")
                throw TUsageError("--layer takes green or red" + Got(aValue));
              anOptions.RedLayer = aValue == "red";
            }},
           {"--rules", "all|A-B|RULE",
            "the layer's rules: all of them, the rule numbers A\n"
            "to B (as in the atlas), or one rule string or B/S\n"
            "notation, which switches count 8 on when it needs\n"
            "it, as --green does (default all)",
            [&anOptions](std::string_view aValue) {
              anOptions.Rules = aValue;
              const TRuleText rule = ParseRuleText(aValue, true);
              if (!rule.Parses() || !rule.IsBirthSurvival || !rule.NeedsCount8) return;
              anOptions.Start.UseCount8 = true;
              anOptions.Start.Given.emplace("--count8");  // over a settings file's
            }},
           WholeOption("--soups", "K", "soups 0 to K - 1 under every rule (default 100)", anOptions.Soups, 1),
           WholeOption("--seed", "S", "the soups' seed (default 0): soup i is soup i of\nseed S, as run --random makes it",
                       anOptions.Seed, 0),
           {"--density", "D", "the soups' share of living cells, 0 to 1\n(default 0.3)",
            [&anOptions](std::string_view aValue) {
              double value = 0;
              const auto [end, error] = std::from_chars(aValue.data(), aValue.data() + aValue.size(), value);
              if (aValue.empty() || error != std::errc() || end != aValue.data() + aValue.size() ||
                  !(value >= 0 && value <= 1))
                throw TUsageError("--density needs a number from 0 to 1" + Got(aValue));
              anOptions.Density = value == 0 ? 0.0 : value;  // not -0
            }},
           CountOption("--max-generations", "G", "a cycle counts when start + period <= G\n(default 10000)",
                       anOptions.MaxGenerations, 1),
           {"--shard", "I/N", "only the pairs p of rule and soup with p mod N = I\n(p = rule index * K + soup)",
            [&anOptions](std::string_view aValue) {
              const std::size_t slash = aValue.find('/');
              const std::optional<std::uint64_t> shard = WholeNumber(aValue.substr(0, slash));
              const std::optional<std::uint64_t> count =
                  slash == std::string_view::npos ? std::nullopt : WholeNumber(aValue.substr(slash + 1));
              if (!shard || !count || *count < 1 || *count > 1'000'000 || *shard >= *count)
                throw TUsageError("--shard needs I/N with 0 <= I < N <= 1,000,000" + Got(aValue));
              anOptions.Shard = static_cast<int>(*shard);
              anOptions.ShardCount = static_cast<int>(*count);
            }},
           CountOption("--threads", "T", "worker threads (default: all cores)", anOptions.Threads, 1),
           FlagOption("--no-objects",
                      "count whole-cube attractors only, not objects\n"
                      "(at size 4 the census runs 3 to 4 times faster)",
                      anOptions.NoObjects),
           TextOption("--out", "FILE", "the census as CSV (needed)", anOptions.Out),
       }},
  });
}

TCensusSetup SetupOf(const TCensusOptions& anOptions) {
  const TStartCube start = MakeStartCube(anOptions.Start);
  // The rules and options as the atlas of the start cube's layer takes them.
  const TAtlasSetup rules = AtlasSetupOf(start.Tree(), anOptions.RedLayer, anOptions.MaxGenerations);
  TCensusSetup setup;
  setup.Size = start.Size();
  setup.RedLayer = anOptions.RedLayer;
  setup.UseCount8 = rules.UseCount8;
  setup.OtherRule = rules.OtherRule;
  setup.UseRedRule = rules.UseRedRule;
  setup.Use1ForMissing = rules.Use1ForMissing;
  try {
    std::tie(setup.FirstRule, setup.LastRule) = CensusRuleRange(anOptions.Rules, setup.UseCount8);
  } catch (const std::invalid_argument& error) {
    throw TUsageError(error.what());
  }
  setup.Soups = anOptions.Soups;
  setup.Seed = anOptions.Seed;
  setup.Density = anOptions.Density;
  setup.MaxGenerations = anOptions.MaxGenerations;
  setup.Shard = anOptions.Shard;
  setup.ShardCount = anOptions.ShardCount;
  setup.CountObjects = !anOptions.NoObjects;
  try {
    CheckCensusSetup(setup);
  } catch (const std::invalid_argument& error) {
    throw TUsageError(error.what());
  }
  return setup;
}

std::string CensusUsage() {
  TCensusOptions options;
  return "usage: tevix3d-cli census [options] --out FILE\n"
         "       tevix3d-cli census merge OUT SHARD.csv...\n"
         "       tevix3d-cli census summary FILE\n"
         "       tevix3d-cli census verify FILE [--sample K] [--no-counts] [--threads T]\n"
         "Runs soups 0 to K - 1 of a seed under each of a range of one layer's rules\n"
         "to their first repeat and counts what they settle into: empty, still,\n"
         "oscillator (period P), turned (the whole cube back turned or mirrored\n"
         "before it is back whole) or none (no cycle within G). Each attractor is\n"
         "named by a code, the least encoding over the states of its cycle and the\n"
         "cube's 48 symmetries (hex up to size 16, a hash above), and counted per\n"
         "rule. Each cycle is also separated into Life objects (still, oscillator,\n"
         "spaceship), counted per rule by their codes (xs4_33, xp2_7, ...). The CSV\n"
         "holds rule,rule_string,class,period,symmetric_period,symmetry,green,red,\n"
         "code,count,first_soup after a \"#\" line of every parameter; each rule's\n"
         "lines are followed by its object lines,\n"
         "object,rule,rule_string,class,period,code,count,first_soup, and one of\n"
         "class unsettled without a code counting the soups that left something\n"
         "unnamed.\n"
         "merge joins the shards of one census (--shard I/N) and refuses files of\n"
         "other runs, a shard twice or a shard missing; summary tells per rule and\n"
         "class the soups, the distinct attractors, the commonest and the rarest,\n"
         "and its commonest objects with their shares;\n"
         "verify takes K entries (default 100) spread through the file and runs their\n"
         "rules' soups again: each entry's first soup must settle into its class,\n"
         "periods, symmetry, counts of cells and code, no earlier soup may reach its\n"
         "code, and its count must be the soups that do (--no-counts runs only the\n"
         "soups up to the first and leaves the count unchecked); as many object\n"
         "lines run again: each first soup must leave the line's object, no\n"
         "earlier soup may, and the count must be the objects of that code. It\n"
         "exits 1 when one differs. Lines not taken are checked as every reader\n"
         "checks them: their form, counts adding up to each rule's soups, first\n"
         "soups of the shard.\n\n" +
         CensusTable(options).Usage();
}

bool IsHelp(std::span<const std::string_view> anArgs) {
  return std::any_of(anArgs.begin(), anArgs.end(), [](std::string_view a) { return a == "--help" || a == "-h"; });
}

int MergeCensuses(std::span<const std::string_view> anArgs, std::ostream& anOut) {
  if (IsHelp(anArgs)) throw THelpRequest{};
  if (anArgs.size() < 2) throw TUsageError("merge needs OUT and at least one shard");
  const std::vector<std::string> shards(anArgs.begin() + 1, anArgs.end());
  MergeCensusFiles(std::string(anArgs[0]), shards);
  anOut << "merged " << Counted(static_cast<long long>(shards.size()), "shard") << " into \"" << anArgs[0] << "\"\n";
  return 0;
}

int Summary(std::span<const std::string_view> anArgs, std::ostream& anOut) {
  if (IsHelp(anArgs)) throw THelpRequest{};
  if (anArgs.size() != 1) throw TUsageError("summary needs one census file");
  WriteCensusSummary(std::string(anArgs[0]), anOut);
  return 0;
}

int Verify(std::span<const std::string_view> anArgs, std::ostream& anOut) {
  int sample = 100;
  int threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  bool noCounts = false;
  TOptionTable table({{"Verify options:",
                       {CountOption("--sample", "K", "entries to run again (default 100)", sample, 1),
                        FlagOption("--no-counts",
                                   "run each entry's rule only up to its first soup;\n"
                                   "its count goes unchecked",
                                   noCounts),
                        CountOption("--threads", "T", "worker threads (default: all cores)", threads, 1)}}});
  if (IsHelp(anArgs)) throw THelpRequest{};
  if (anArgs.empty() || anArgs[0].starts_with("-")) throw TUsageError("verify needs the census file first");
  table.Parse(anArgs.subspan(1));
  const std::string file(anArgs[0]);
  const TCensusCheck check = VerifyCensus(file, static_cast<std::uint64_t>(sample), threads, !noCounts);
  for (const std::string& disagreement : check.Disagreements) anOut << disagreement << '\n';
  anOut << "ran " << Counted(static_cast<long long>(check.Checked), "entry", "entries") << " of "
        << GroupedNumber(static_cast<long long>(check.Entries)) << " again: ";
  if (check.Disagreements.empty())
    anOut << "every code agrees\n";
  else
    anOut << GroupedNumber(static_cast<long long>(check.Disagreements.size())) << " disagree\n";
  return check.Disagreements.empty() ? 0 : 1;
}

int RunCensus(std::span<const std::string_view> anArgs, std::ostream& anOut) {
  if (!anArgs.empty()) {
    if (anArgs[0] == "merge") return MergeCensuses(anArgs.subspan(1), anOut);
    if (anArgs[0] == "summary") return Summary(anArgs.subspan(1), anOut);
    if (anArgs[0] == "verify") return Verify(anArgs.subspan(1), anOut);
  }
  TCensusOptions options;
  CensusTable(options).Parse(anArgs);
  if (!options.Out) throw TUsageError("census needs --out FILE");
  const TCensusSetup setup = SetupOf(options);
  // The run may take hours: an output that cannot be written is told first.
  TCensusWriter writer(*options.Out, setup);

  TProgressLine progress("census", "soup", static_cast<long long>(ShardPairCount(setup)));
  TCensusRun run;
  run.Threads = options.Threads;
  run.Progress = [&progress](std::uint64_t aDone) { progress.Show(static_cast<long long>(aDone)); };
  std::array<std::uint64_t, CensusClassCount> soups{};
  std::uint64_t attractors = 0;
  std::uint64_t objects = 0;
  std::uint64_t distinctObjects = 0;
  std::uint64_t unnamed = 0;
  const auto begin = std::chrono::steady_clock::now();
  const auto ruleDone = [&](TRuleCensus&& aRule) {
    for (const TCensusEntry& entry : aRule.Entries) {
      soups[static_cast<std::size_t>(entry.Attractor.Class)] += entry.Count;
      attractors += entry.Attractor.Class == TCensusClass::None ? 0 : 1;
    }
    for (const TObjectEntry& object : aRule.Objects) {
      (object.Code.empty() ? unnamed : objects) += object.Count;
      distinctObjects += object.Code.empty() ? 0U : 1U;
    }
    writer.Add(aRule.Entries, aRule.Objects);
  };
  if (setup.CountObjects)
    (void)RunCensusWithObjects(setup, run, ruleDone);
  else
    (void)RunCensus(setup, run, [&](std::vector<TCensusEntry>&& anEntries) { ruleDone({std::move(anEntries), {}}); });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  progress.End();
  writer.Commit();

  anOut << Counted(static_cast<long long>(ShardPairCount(setup)), "soup") << " under "
        << Counted(static_cast<long long>(CensusRuleCount(setup)), "rule") << " of the "
        << (setup.RedLayer ? "red" : "green") << " layer at size " << setup.Size << " in " << Clock(seconds);
  if (CensusRunsOnLanes(setup.Size)) anOut << " (" << LaneKernelName(run.Kernel) << ')';
  anOut << '\n';
  for (int c = 0; c < CensusClassCount; ++c)
    anOut << (c == 0 ? "" : ", ") << CensusClassName(static_cast<TCensusClass>(c)) << ' '
          << GroupedNumber(static_cast<long long>(soups[static_cast<std::size_t>(c)]));
  anOut << "; " << Counted(static_cast<long long>(attractors), "distinct attractor") << " (counted per rule)\n";
  if (setup.CountObjects)
    anOut << Counted(static_cast<long long>(objects), "object") << ", "
          << Counted(static_cast<long long>(distinctObjects), "distinct object") << " (counted per rule); "
          << GroupedNumber(static_cast<long long>(ShardPairCount(setup) - unnamed))
          << " soups left only named objects\n";
  return 0;
}

}  // namespace

const TCommand CensusCommand{"census", "count what random soups settle into, per rule: CSV, merge, verify",
                             CensusUsage, RunCensus};

}  // namespace tevix::cli
