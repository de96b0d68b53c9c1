// The census's speed: soups per second on one core, process CPU time (the
// lanes' worker thread included).
// - Size 4, G = 1,000, rules across the whole green layer: one soup of
//   every rule on the lanes, with a budget of 10 us a soup (100,000 soups a
//   second); and the lanes against the any-size step on one soup of every
//   31st rule (a prime, so that the rules vary in every bit), the same pairs
//   on both.
// - Size 16 on the any-size step, one soup of every 2,039th rule.
// - The same layer at size 4 with objects counted (CensusSize4LayerObjects).
// - Conway's rule (B3/S23, so count 8 on; the red rule off, G = 10,000,
//   density 0.3) at sizes 16, 32 and 64: soups per second on the soup lanes
//   against each soup on the any-size step, as many soups on the lanes as
//   make their last slow soups a small part of the run, a few on the
//   any-size step; compared per soup. And the census with objects on the
//   soup lanes (each soup's cycle separated into objects and counted), on
//   one core: the targets are 5,000 soups a second at size 16 and 200 at
//   size 64.
//
// usage: tevix_census_bench [benchmark options]
//        tevix_census_bench --whole-layer [SOUPS [G [THREADS]]]
// The second form runs the whole green layer's census at size 4 (100 soups
// a rule, G = 1,000, every core by default) and prints its wall time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <ctime>

#include "engine/surveys/census.h"
#include "bench/ratio_reporter.h"
#include "engine/rules/rule_number.h"
#include "engine/cube/start_up.h"
#include "engine/support/text_utils.h"

namespace tevix::bench {

namespace {

// Budget per soup at size 4: 100,000 soups a second on one core.
constexpr double SoupBudgetNs = 10'000;

TCensusSetup LayerSample(int aSize, int aEvery) {
  TCensusSetup setup;
  setup.Size = aSize;
  setup.OtherRule = RuleNumberOfString(StartUpRuleRed);
  setup.Soups = 1;
  setup.Seed = 1;
  setup.MaxGenerations = 1000;
  setup.ShardCount = aEvery;  // pair p is rule p with one soup
  return setup;
}

void RunCensus(benchmark::State& aState, const TCensusSetup& aSetup, bool aLanes) {
  TCensusRun run;
  run.UseLanes = aLanes;
  std::size_t entries = 0;
  for (auto _ : aState) {
    entries = ComputeCensus(aSetup, run).size();
    benchmark::DoNotOptimize(entries);
  }
  const auto pairs = static_cast<double>(ShardPairCount(aSetup));
  aState.SetItemsProcessed(aState.iterations() * static_cast<std::int64_t>(pairs));
  if (aLanes && aSetup.ShardCount == 1 && aSetup.Size == DefaultCubeSize)
    aState.counters["budget_ns"] = pairs * SoupBudgetNs;
}

// aSoups of Conway's rule at size aSize.
TCensusSetup ConwaySoups(int aSize, std::uint64_t aSoups) {
  TCensusSetup setup;
  setup.Size = aSize;
  setup.UseRedRule = false;
  setup.UseCount8 = true;
  setup.FirstRule = setup.LastRule = RuleNumberFromBirthSurvival("B3/S23")->Number;
  setup.Soups = aSoups;
  return setup;
}

void Conway(benchmark::State& aState, int aSize, bool aLanes) {
  const std::uint64_t lanes = aSize == 16 ? 20'000 : aSize == 32 ? 5'000 : 2'000;
  const std::uint64_t alone = aSize == 16 ? 300 : aSize == 32 ? 50 : 20;
  RunCensus(aState, ConwaySoups(aSize, aLanes ? lanes : alone), aLanes);
}

void CensusWithObjects(benchmark::State& aState, const TCensusSetup& aSetup) {
  const TCensusRun run;  // one thread
  const TCensusSetup& setup = aSetup;
  std::size_t objects = 0;
  for (auto _ : aState) {
    objects = ComputeCensusWithObjects(setup, run).Objects.size();
    benchmark::DoNotOptimize(objects);
  }
  aState.SetItemsProcessed(aState.iterations() * static_cast<std::int64_t>(ShardPairCount(setup)));
  aState.counters["object_lines"] = static_cast<double>(objects);
}

void ConwayObjects(benchmark::State& aState, int aSize) {
  CensusWithObjects(aState, ConwaySoups(aSize, aSize == 16 ? 20'000 : aSize == 32 ? 5'000 : 2'000));
}

void Layer(benchmark::State& aState) { RunCensus(aState, LayerSample(4, 1), true); }
void LayerObjects(benchmark::State& aState) { CensusWithObjects(aState, LayerSample(4, 1)); }
void Production(benchmark::State& aState) { RunCensus(aState, LayerSample(4, 31), true); }
void Baseline(benchmark::State& aState) { RunCensus(aState, LayerSample(4, 31), false); }
void Size16(benchmark::State& aState) { RunCensus(aState, LayerSample(16, 2039), false); }

BENCHMARK(Layer)->Name("CensusSize4Layer")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LayerObjects)->Name("CensusSize4LayerObjects")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Production)->Name("CensusSize4/Production")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline)->Name("CensusSize4/Baseline")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Size16)->Name("CensusSize16")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
// One run each: the census of the lanes takes seconds.
#define TEVIX_CONWAY_BENCHMARK(SIZE, LANES, NAME)                                    \
  BENCHMARK_CAPTURE(Conway, NAME, SIZE, LANES)                                       \
      ->Name("CensusConway" #SIZE "/" #NAME)                                         \
      ->MeasureProcessCPUTime()                                                      \
      ->Unit(benchmark::kMillisecond)                                                \
      ->Iterations(1);
TEVIX_CONWAY_BENCHMARK(16, true, Production)
TEVIX_CONWAY_BENCHMARK(16, false, Baseline)
TEVIX_CONWAY_BENCHMARK(32, true, Production)
TEVIX_CONWAY_BENCHMARK(32, false, Baseline)
TEVIX_CONWAY_BENCHMARK(64, true, Production)
TEVIX_CONWAY_BENCHMARK(64, false, Baseline)
#undef TEVIX_CONWAY_BENCHMARK
#define TEVIX_CONWAY_OBJECTS_BENCHMARK(SIZE)                                         \
  BENCHMARK_CAPTURE(ConwayObjects, Objects, SIZE)                                    \
      ->Name("CensusConway" #SIZE "/Objects")                                        \
      ->MeasureProcessCPUTime()                                                      \
      ->Unit(benchmark::kMillisecond)                                                \
      ->Iterations(1);
TEVIX_CONWAY_OBJECTS_BENCHMARK(16)
TEVIX_CONWAY_OBJECTS_BENCHMARK(32)
TEVIX_CONWAY_OBJECTS_BENCHMARK(64)
#undef TEVIX_CONWAY_OBJECTS_BENCHMARK

int WholeLayer(int argc, char** argv) {
  TCensusSetup setup = LayerSample(4, 1);
  setup.Soups = argc > 2 ? std::stoull(argv[2]) : 100;
  setup.MaxGenerations = argc > 3 ? std::stoi(argv[3]) : 1000;
  TCensusRun run;
  run.Threads = argc > 4 ? std::stoi(argv[4]) : static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  std::uint64_t entries = 0;
  const auto begin = std::chrono::steady_clock::now();
  const std::clock_t cpu = std::clock();
  (void)tevix::RunCensus(setup, run, [&](std::vector<TCensusEntry>&& anEntries) { entries += anEntries.size(); });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const double cpuSeconds = static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
  const auto pairs = static_cast<double>(CensusPairCount(setup));
  std::printf("the green layer's census at size 4: %s soups (%s a rule), G = %s, %d threads (%s)\n",
              GroupedDigits(CensusPairCount(setup)).c_str(), GroupedDigits(setup.Soups).c_str(),
              GroupedNumber(setup.MaxGenerations).c_str(), run.Threads, std::string(LaneKernelName(run.Kernel)).c_str());
  std::printf("%.1f s wall, %.1f s CPU: %s soups/s, %s soups per CPU second; %s lines\n", seconds, cpuSeconds,
              GroupedNumber(static_cast<long long>(pairs / seconds)).c_str(),
              GroupedNumber(static_cast<long long>(pairs / cpuSeconds)).c_str(), GroupedDigits(entries).c_str());
  return 0;
}

}  // namespace

}  // namespace tevix::bench

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--whole-layer") return tevix::bench::WholeLayer(argc, argv);
  return tevix::bench::RunBenchmarks(argc, argv);
}
