// Cubes of any size: cell-generations per second of the bit-packed step on
// one core at size 1024, both layers, against the plain per-cell step in the
// same run (the ratio line: target 1/100 or less) and for each kernel; the
// step at size 256 on every core against the window's tick of 25 ms (step
// and display); and at size 64. The column "of_public" is the figure over
// 4.8e10 cell updates a second, the best public figure for plain Life on one
// desktop AVX-512 core.
//
// And the soup lanes (soup_lanes.h): cube-generations of Conway's rule (the
// red rule off, as the census runs it) at sizes 16 and 64 on one core, a
// block of lanes a step, against the bit-packed step of one cube, and for
// each kernel.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "engine/grid/grid_step.h"
#include "engine/grid/plain_grid_step.h"
#include "bench/ratio_reporter.h"
#include "engine/rules/rule_number.h"
#include "engine/soups/soup_lanes.h"
#include "engine/cube/start_up.h"

namespace tevix::bench {

namespace {

constexpr double PublicCellUpdates = 4.8e10;
constexpr double TickBudgetNanoseconds = 25e6;

// Conway's rule for green, the start-up red rule for red: both layers busy.
TCubeRules BenchRules() {
  TCubeRules rules;
  rules.Green = RuleNumberFromBirthSurvival("B3/S23")->Number;
  rules.Red = RuleNumberOf(RuleFromString(StartUpRuleRed));
  rules.UseRedRule = true;
  rules.UseCount8 = true;  // Conway's rule has a death at 8
  return rules;
}

TCubeGrid Soup(int aSize) {
  std::mt19937_64 random(1);
  TCubeGrid grid(aSize);
  for (std::uint64_t& word : grid.GreenWords()) word = random() & random();
  for (std::uint64_t& word : grid.RedWords()) word = random() & random() & random();
  // Bits past the last column stay clear.
  const TCubeGrid clean = [&] {
    TCubeGrid g(aSize);
    for (std::int64_t k = 0; k < g.CellCount(); ++k) {
      g.SetGreen(k, grid.Green(k));
      g.SetRed(k, grid.Red(k));
    }
    return g;
  }();
  return clean;
}

void SetCells(benchmark::State& aState, int aSize) {
  const auto cells = static_cast<double>(CellCount(aSize)) * static_cast<double>(aState.iterations());
  aState.SetItemsProcessed(aState.iterations() * CellCount(aSize));
  aState.counters["of_public"] = benchmark::Counter(cells / PublicCellUpdates, benchmark::Counter::kIsRate);
}

void RunStep(benchmark::State& aState, int aSize, TLaneKernel aKernel, int aThreads) {
  const auto available = AvailableLaneKernels();
  if (std::find(available.begin(), available.end(), aKernel) == available.end()) {
    aState.SkipWithError("not supported by this processor");
    return;
  }
  TGridStep step(aSize, {aKernel, aThreads});
  step.SetRules(BenchRules());
  step.Load(Soup(aSize));
  for (auto _ : aState) {
    step.Step();
    benchmark::ClobberMemory();
  }
  SetCells(aState, aSize);
}

void Production(benchmark::State& aState) { RunStep(aState, 1024, BestLaneKernel(), 1); }

void Baseline(benchmark::State& aState) {
  const TPlainGridStep plain(1024);
  const TCubeRules rules = BenchRules();
  TCubeGrid grid = Soup(1024);
  for (auto _ : aState) {
    grid = plain(grid, rules);
    benchmark::ClobberMemory();
  }
  SetCells(aState, 1024);
}

// Conway's rule, the red rule off.
TCubeRules SoupRules() {
  TCubeRules rules;
  rules.Green = RuleNumberFromBirthSurvival("B3/S23")->Number;
  rules.UseCount8 = true;
  return rules;
}

void SoupLanes(benchmark::State& aState, int aSize, TLaneKernel aKernel) {
  const auto available = AvailableLaneKernels();
  if (std::find(available.begin(), available.end(), aKernel) == available.end()) {
    aState.SkipWithError("not supported by this processor");
    return;
  }
  TSoupLanes lanes(aSize, SoupRules(), aKernel);
  std::mt19937_64 random(1);
  for (int lane = 0; lane < lanes.LaneCount(); ++lane) {
    TCubeGrid soup(aSize);
    for (std::int64_t k = 0; k < soup.CellCount(); ++k) soup.SetGreen(k, random() % 10 < 3);
    lanes.SetLane(lane, soup);
  }
  for (auto _ : aState) {
    lanes.Step();
    benchmark::ClobberMemory();
  }
  aState.SetItemsProcessed(aState.iterations() * lanes.LaneCount());
}

void OneSoup(benchmark::State& aState, int aSize) {
  TGridStep step(aSize, {BestLaneKernel(), 1});
  step.SetRules(SoupRules());
  step.Load(Soup(aSize));
  for (auto _ : aState) {
    step.Step();
    benchmark::ClobberMemory();
  }
  aState.SetItemsProcessed(aState.iterations());
}

void Portable(benchmark::State& aState) { RunStep(aState, 1024, TLaneKernel::Portable, 1); }
void Avx2(benchmark::State& aState) { RunStep(aState, 1024, TLaneKernel::Avx2, 1); }
void Avx512(benchmark::State& aState) { RunStep(aState, 1024, TLaneKernel::Avx512, 1); }

void AllCores1024(benchmark::State& aState) { RunStep(aState, 1024, BestLaneKernel(), 0); }

void Tick256(benchmark::State& aState) {
  RunStep(aState, 256, BestLaneKernel(), 0);
  aState.counters["budget_ns"] = TickBudgetNanoseconds;
}

void OneCore256(benchmark::State& aState) { RunStep(aState, 256, BestLaneKernel(), 1); }
void Size64(benchmark::State& aState) { RunStep(aState, 64, BestLaneKernel(), 1); }

BENCHMARK(Production)->Name("CellGenerations1024/Production")->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline)->Name("CellGenerations1024/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Portable)->Name("GridKernel1024/Portable")->Unit(benchmark::kMillisecond);
BENCHMARK(Avx2)->Name("GridKernel1024/Avx2")->Unit(benchmark::kMillisecond);
BENCHMARK(Avx512)->Name("GridKernel1024/Avx512")->Unit(benchmark::kMillisecond);
BENCHMARK(AllCores1024)->Name("GridStep1024/AllCores")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Tick256)->Name("GridStep256/AllCores")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(OneCore256)->Name("GridStep256/OneCore")->Unit(benchmark::kMicrosecond);
BENCHMARK(Size64)->Name("GridStep64/OneCore")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SoupLanes, 16, 16, BestLaneKernel())
    ->Name("SoupGenerations16/Production")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneSoup, 16, 16)->Name("SoupGenerations16/Baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SoupLanes, 64, 64, BestLaneKernel())
    ->Name("SoupGenerations64/Production")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneSoup, 64, 64)->Name("SoupGenerations64/Baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SoupLanes, Portable, 64, TLaneKernel::Portable)
    ->Name("SoupKernel64/Portable")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SoupLanes, Avx2, 64, TLaneKernel::Avx2)->Name("SoupKernel64/Avx2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SoupLanes, Avx512, 64, TLaneKernel::Avx512)
    ->Name("SoupKernel64/Avx512")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tevix::bench

int main(int argc, char** argv) { return tevix::bench::RunBenchmarks(argc, argv); }
