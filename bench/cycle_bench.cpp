// The runner's "run --until-cycle" against the window's run to the cycle
// (key C), side by side at sizes 256 and 1024: a few dozen generations'
// worth of the whole search, not a whole run. The cube holds a T-tetromino
// under Life, which settles as traffic lights at generation 9 (period 2),
// so every part of the search runs: Brent's rounds, the walk back to the
// cycle's start and, for the runner, the turned period.
// - Production: the runner's search, both answers in one walk (FindCycles).
// - Baseline: the window's RunToCycle, the exact cycle on one thread and
//   the walk on to its start. Target: a ratio of 1 or less.
// - At size 1024 the runner's search on one thread and on the shared pool,
//   in wall time, which is what a person waiting for it sees.
// Process CPU time, so that the pool's threads count.
//
// usage: tevix_cycle_bench [benchmark options]
//        tevix_cycle_bench --soup SIZE [SEED]
// The second form is a whole run: a Life soup of density 0.3 (soup 0 of
// SEED, default 1, as "run --random 0.3 --seed SEED" makes it) to its
// cycle, the window's way and then the runner's, each with its wall and
// CPU time.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "app/workbench/cube_run.h"
#include "engine/cycles/grid_cycles.h"
#include "engine/grid/grid_encoding.h"
#include "formats/patterns/life_pattern.h"
#include "bench/ratio_reporter.h"
#include "engine/rules/rule_number.h"

namespace tevix::bench {

namespace {

constexpr std::uint64_t Limit = 1'000'000;

TCubeRules LifeRules() { return {RuleNumberFromBirthSurvival("B3/S23")->Number, 0, false, false, true}; }

TGridSetup TrafficLights(int aSize) {
  TGridSetup setup;
  setup.Rules = LifeRules();
  setup.Grid = TCubeGrid(aSize);
  PasteLifePattern(setup.Grid, ParseLifePattern("3o$bo!"), {0, aSize / 2, aSize / 2});
  return setup;
}

void Runner(benchmark::State& aState, int aSize, const TGridStepOptions& anOptions = {}) {
  const TGridSetup setup = TrafficLights(aSize);
  for (auto _ : aState) {
    const TGridCycles cycles = FindCycles(setup, TCycleLimits{Limit}, anOptions);
    if (!cycles.Exact || cycles.Exact->Start != 9) aState.SkipWithError("not the traffic lights' cycle");
    benchmark::DoNotOptimize(cycles);
  }
}

void Window(benchmark::State& aState, int aSize) {
  const TGridSetup setup = TrafficLights(aSize);
  const std::atomic<bool> cancel = false;
  for (auto _ : aState) {
    std::atomic<std::uint64_t> steps = 0;
    const TCubeRunResult result = RunToCycle(setup, Limit, cancel, steps);
    if (!result.Cycle || result.Cycle->Start != 9) aState.SkipWithError("not the traffic lights' cycle");
    benchmark::DoNotOptimize(result);
  }
}

void Production256(benchmark::State& aState) { Runner(aState, 256); }
void Baseline256(benchmark::State& aState) { Window(aState, 256); }
void Production1024(benchmark::State& aState) { Runner(aState, 1024); }
void Baseline1024(benchmark::State& aState) { Window(aState, 1024); }
void OneThread1024(benchmark::State& aState) { Runner(aState, 1024, {BestLaneKernel(), 1}); }
void AllThreads1024(benchmark::State& aState) { Runner(aState, 1024, {BestLaneKernel(), 0}); }

BENCHMARK(Production256)->Name("UntilCycle256/Production")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Baseline256)->Name("UntilCycle256/Baseline")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Production1024)->Name("UntilCycle1024/Production")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Baseline1024)->Name("UntilCycle1024/Baseline")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(OneThread1024)
    ->Name("UntilCycle1024/OneThread")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(AllThreads1024)
    ->Name("UntilCycle1024/AllThreads")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Runs aSearch, printing its wall and CPU time after aName and what it found.
template <typename TSearch>
void Timed(const char* aName, TSearch aSearch) {
  const auto begin = std::chrono::steady_clock::now();
  const std::clock_t cpu = std::clock();
  const std::optional<TCycle> cycle = aSearch();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const double cpuSeconds = static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
  if (cycle)
    std::printf("%s: start %llu period %llu, %.2f s wall, %.2f s CPU\n", aName,
                static_cast<unsigned long long>(cycle->Start), static_cast<unsigned long long>(cycle->Period), seconds,
                cpuSeconds);
  else
    std::printf("%s: no cycle, %.2f s wall, %.2f s CPU\n", aName, seconds, cpuSeconds);
}

int WholeRun(int argc, char** argv) {
  const int size = std::stoi(argv[2]);
  const std::uint64_t seed = argc > 3 ? std::stoull(argv[3]) : 1;
  const TGridSetup setup{LifeRules(), RandomSoup(size, seed, 0, 0.3)};
  std::printf("a Life soup of density 0.3 at size %d, seed %llu, to its cycle:\n", size,
              static_cast<unsigned long long>(seed));
  Timed("the window's run to the cycle", [&] {
    const std::atomic<bool> cancel = false;
    std::atomic<std::uint64_t> steps = 0;
    return RunToCycle(setup, Limit, cancel, steps).Cycle;
  });
  Timed("the runner's run --until-cycle", [&] { return FindCycles(setup, TCycleLimits{Limit}).Symmetric; });
  return 0;
}

}  // namespace

}  // namespace tevix::bench

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--soup") return tevix::bench::WholeRun(argc, argv);
  return tevix::bench::RunBenchmarks(argc, argv);
}
