#include "python/py_surveys.h"

#include <stdexcept>
#include <tuple>

#include "engine/support/text_utils.h"

namespace tevix::python {

namespace {

void CheckThreads(int aThreads) {
  if (aThreads < 1) throw std::invalid_argument("--threads needs a whole number of 1 or more");
}

}  // namespace

std::optional<std::vector<TCensusEntry>> RunPyCensus(const TPyCube& aRules, const TPyCensusOptions& anOptions,
                                                     const TPyProgress& aProgress) {
  CheckThreads(anOptions.Threads);
  if (anOptions.Soups < 1) throw std::invalid_argument("--soups needs a whole number of at least 1");
  if (!(anOptions.Density >= 0 && anOptions.Density <= 1))
    throw std::invalid_argument("--density needs a number from 0 to 1");
  if (anOptions.ShardCount < 1 || anOptions.ShardCount > 1'000'000 || anOptions.Shard < 0 ||
      anOptions.Shard >= anOptions.ShardCount)
    throw std::invalid_argument("--shard needs I/N with 0 <= I < N <= 1,000,000");
  if (anOptions.MaxGenerations < 1) throw std::invalid_argument("--max-generations needs a whole number of 1 or more");
  // The rules and options as the atlas of the cube's layer takes them, as the runner does.
  const TAtlasSetup rules = AtlasSetupOf(*aRules.Tree(), anOptions.RedLayer, anOptions.MaxGenerations);
  TCensusSetup setup;
  setup.Size = aRules.Size();
  setup.RedLayer = anOptions.RedLayer;
  setup.UseCount8 = rules.UseCount8;
  setup.OtherRule = rules.OtherRule;
  setup.UseRedRule = rules.UseRedRule;
  setup.Use1ForMissing = rules.Use1ForMissing;
  std::tie(setup.FirstRule, setup.LastRule) = CensusRuleRange(anOptions.Rules, setup.UseCount8);
  setup.Soups = anOptions.Soups;
  setup.Seed = anOptions.Seed;
  setup.Density = anOptions.Density == 0 ? 0.0 : anOptions.Density;
  setup.MaxGenerations = anOptions.MaxGenerations;
  setup.Shard = anOptions.Shard;
  setup.ShardCount = anOptions.ShardCount;
  CheckCensusSetup(setup);

  std::atomic<bool> cancel = false;
  TCensusRun run;
  run.Threads = anOptions.Threads;
  run.Cancel = &cancel;
  run.Progress = [&](std::uint64_t) { aProgress(cancel); };
  std::vector<TCensusEntry> entries;
  const bool done = RunCensus(setup, run, [&](std::vector<TCensusEntry>&& aRule) {
    entries.insert(entries.end(), aRule.begin(), aRule.end());
  });
  aProgress(cancel);
  if (!done || cancel) return std::nullopt;
  return entries;
}

std::optional<std::vector<TPyAtlasRow>> RunPyAtlas(const TPyCube& aStart, const TPyAtlasOptions& anOptions,
                                                   const TPyProgress& aProgress) {
  CheckThreads(anOptions.Threads);
  if (aStart.Size() != DefaultCubeSize)
    throw std::invalid_argument("the atlas runs the cube of size 4 only, whose 96 cells its lanes hold (got size " +
                                std::to_string(aStart.Size()) + ")");
  if (anOptions.RedLayer && !aStart.RedRule())
    throw std::invalid_argument("--layer red runs the red rules, which --no-red switches off");
  if (anOptions.MaxGenerations < 1) throw std::invalid_argument("--max-generations needs a whole number of 1 or more");
  const TAtlasSetup setup = AtlasSetupOf(*aStart.Tree(), anOptions.RedLayer, anOptions.MaxGenerations);
  const int space = RuleNumberSpace(setup.UseCount8);
  if (anOptions.ShardCount < 1 || anOptions.Shard < 0 || anOptions.Shard >= anOptions.ShardCount ||
      anOptions.ShardCount > space)
    throw std::invalid_argument("--shard needs I/N with 0 <= I < N <= " + std::to_string(space) +
                                (setup.UseCount8 ? "" : " (without count 8 a layer has " + GroupedNumber(space) + " rules)"));
  const std::vector<TRuleNumber> rules = ShardRules(anOptions.Shard, anOptions.ShardCount, setup.UseCount8);

  std::atomic<bool> cancel = false;
  TAtlasRun run;
  run.Threads = anOptions.Threads;
  run.Cancel = &cancel;
  run.Progress = [&](int) { aProgress(cancel); };
  const TAtlas atlas = ComputeAtlas(setup, rules, run);
  aProgress(cancel);
  if (cancel) return std::nullopt;
  std::vector<TPyAtlasRow> rows;
  rows.reserve(rules.size());
  for (const TRuleNumber rule : rules) rows.push_back({rule, atlas.At(rule)});
  return rows;
}

}  // namespace tevix::python
