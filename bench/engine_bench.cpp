// The engine's hot paths: the generation step (run on every animation tick at
// decimation 1) and the texts the window and the settings files use.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>
#include <string_view>

#include "engine/cube/cube_life.h"
#include "engine/cube/cube_step.h"
#include "engine/cycles/cycle_finder.h"
#include "engine/cycles/cycle_watch.h"
#include "bench/ratio_reporter.h"
#include "engine/cube/start_up.h"
#include "engine/rules/rule.h"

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

// The cycle finders' step on the bare state against the cube's own step,
// over the same generations of the start-up pattern.
void StateStepProduction(benchmark::State& aState) {
  TCubeLife cube(2);
  StartCube(cube);
  const TCubeSetup setup = SetupOf(cube);
  const TCubeStep step(setup);
  TCubeState state = setup.State;
  int generation = 0;
  for (auto _ : aState) {
    if (++generation == GenerationsBeforeRestart) {
      state = setup.State;
      generation = 0;
    }
    state = step(state);
    benchmark::DoNotOptimize(state);
  }
}
BENCHMARK(StateStepProduction)->Name("StateStep/Production");

void StateStepBaseline(benchmark::State& aState) { Process(aState); }
BENCHMARK(StateStepBaseline)->Name("StateStep/Baseline");

// What the window's watch adds to a generation: reading the cube's state
// and observing it (a canonical state and a table insert), over the start-up
// pattern's first generations, before it settles.
void CycleWatchObserve(benchmark::State& aState) {
  TCubeLife cube(2);
  StartCube(cube);
  std::vector<TCubeState> states;
  for (int i = 0; i < GenerationsBeforeRestart; ++i, cube.Process()) states.push_back(StateOf(cube));
  ApplyState(cube, states[0]);
  TCycleWatch watch;
  std::size_t generation = 0;
  for (auto _ : aState) {
    if (++generation == states.size()) {
      watch.Reset();
      generation = 0;
    }
    benchmark::DoNotOptimize(watch.Observe(generation, states[generation]));
    benchmark::DoNotOptimize(StateOf(cube));
  }
  aState.counters["budget_ns"] = 20'000;  // a tick comes every 50 ms
}
BENCHMARK(CycleWatchObserve);

// The runner's --until-cycle on the start-up pattern: both finders.
void FindStartUpCycles(benchmark::State& aState) {
  TCubeLife cube(2);
  StartCube(cube);
  const TCubeSetup setup = SetupOf(cube);
  for (auto _ : aState) {
    benchmark::DoNotOptimize(FindCycle(setup));
    benchmark::DoNotOptimize(FindSymmetricCycle(setup));
  }
}
BENCHMARK(FindStartUpCycles)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tevix::bench

int main(int argc, char** argv) { return tevix::bench::RunBenchmarks(argc, argv); }
