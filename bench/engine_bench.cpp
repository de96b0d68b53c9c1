// The engine's hot paths: the generation step (run on every animation tick at
// decimation 1) and the texts the window and the settings files use.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "cube_life.h"
#include "ratio_reporter.h"
#include "start_up.h"
#include "rule.h"

namespace tevix::bench {

namespace {

// The start-up pattern keeps some 30 to 45 cells alive for thousands of
// generations; starting over this often keeps the step on that busy kind of
// cube whatever the rules do in the long run.
constexpr int GenerationsBeforeRestart = 4096;
constexpr double ProcessBudgetNs = 1000;

// A cube as the window makes it at start-up: history of 2, both rules, red
// rule on.
void StartCube(TCubeLife& aCube) {
  aCube.SetRuleStrGreen(std::string(StartUpRuleGreen));
  aCube.SetRuleStrRed(std::string(StartUpRuleRed));
  aCube.SetUseRedRule(true);
  aCube.SetPattern(StartUpPattern);
}

// A cube some generations on: both layers set in many cells.
void BusyCube(TCubeLife& aCube) {
  StartCube(aCube);
  for (int i = 0; i < 100; ++i) aCube.Process();
}

void Process(benchmark::State& aState) {
  TCubeLife cube(2);
  StartCube(cube);
  int generation = 0;
  for (auto _ : aState) {
    if (++generation == GenerationsBeforeRestart) {
      aState.PauseTiming();
      cube.SetPattern(StartUpPattern);
      generation = 0;
      aState.ResumeTiming();
    }
    cube.Process();
  }
  aState.counters["budget_ns"] = ProcessBudgetNs;
}
BENCHMARK(Process);

void RuleFromStringGreen(benchmark::State& aState) {
  for (auto _ : aState) benchmark::DoNotOptimize(RuleFromString(StartUpRuleGreen));
}
BENCHMARK(RuleFromStringGreen);

void PatternRead(benchmark::State& aState) {
  TCubeLife cube(2);
  StartCube(cube);
  for (auto _ : aState) benchmark::DoNotOptimize(cube.Pattern());
}
BENCHMARK(PatternRead);

void PatternAssign(benchmark::State& aState) {
  TCubeLife cube(2);
  StartCube(cube);
  for (auto _ : aState) {
    cube.SetPattern(StartUpPattern);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PatternAssign);

void StateRead(benchmark::State& aState) {
  TCubeLife cube(2);
  BusyCube(cube);
  for (auto _ : aState) benchmark::DoNotOptimize(cube.State());
}
BENCHMARK(StateRead);

void StateAssign(benchmark::State& aState) {
  TCubeLife cube(2);
  BusyCube(cube);
  const std::string state = cube.State();
  for (auto _ : aState) {
    cube.SetState(state);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(StateAssign);

}  // namespace

}  // namespace tevix::bench

int main(int argc, char** argv) { return tevix::bench::RunBenchmarks(argc, argv); }
