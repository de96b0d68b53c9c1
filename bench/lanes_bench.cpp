// Cube-generations per second: the many-cubes engine (512 cubes per step,
// each kernel this processor runs) against TCubeLife::Process, one core.
// An iteration is 512 cube-generations on both sides, so the ratio line of
// the report is the lanes' time over the plain step's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/lanes/cube_lanes.h"
#include "engine/cube/cube_life.h"
#include "bench/ratio_reporter.h"
#include "engine/cube/start_up.h"

namespace tevix::bench {

namespace {

// Plain cubes restart this often, so they stay busy whatever their rules do.
constexpr int GenerationsBeforeRestart = 4096;

TCubeState StartUpState() {
  TCubeLife cube(1);
  cube.SetPattern(StartUpPattern);
  return StateOf(cube);
}

// The atlas's work: the start-up state under many green rules, of the space
// with count 8 or without.
void FillLanes(TCubeLanes& aLanes, bool aUseCount8 = false) {
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> rule(0, RuleNumberSpace(aUseCount8) - 1);
  const TRuleNumber red = RuleNumberOf(RuleFromString(StartUpRuleRed));
  for (int lane = 0; lane < aLanes.LaneCount(); ++lane)
    aLanes.SetLane(lane, StartUpState(), static_cast<TRuleNumber>(rule(random)), red);
}

void RunLanes(benchmark::State& aState, TLaneKernel aKernel, bool aUseCount8 = false) {
  const auto available = AvailableLaneKernels();
  if (std::find(available.begin(), available.end(), aKernel) == available.end()) {
    aState.SkipWithError("not supported by this processor");
    return;
  }
  TCubeLanes lanes(LanesPerBlock, true, false, aUseCount8, aKernel);
  FillLanes(lanes, aUseCount8);
  for (auto _ : aState) {
    lanes.Step();
    benchmark::ClobberMemory();
  }
  aState.SetItemsProcessed(aState.iterations() * LanesPerBlock);
}

void Production(benchmark::State& aState) { RunLanes(aState, BestLaneKernel()); }
void Portable(benchmark::State& aState) { RunLanes(aState, TLaneKernel::Portable); }
void Avx2(benchmark::State& aState) { RunLanes(aState, TLaneKernel::Avx2); }
void Avx512(benchmark::State& aState) { RunLanes(aState, TLaneKernel::Avx512); }
// The count-8 atlas's work: 512 rules of the 262,144.
void Count8(benchmark::State& aState) { RunLanes(aState, BestLaneKernel(), true); }

void Baseline(benchmark::State& aState) {
  TCubeLife cube(2);
  cube.SetRuleStrGreen(std::string(StartUpRuleGreen));
  cube.SetRuleStrRed(std::string(StartUpRuleRed));
  cube.SetUseRedRule(true);
  cube.SetPattern(StartUpPattern);
  int generation = 0;
  for (auto _ : aState)
    for (int i = 0; i < LanesPerBlock; ++i) {
      if (++generation == GenerationsBeforeRestart) {
        cube.SetPattern(StartUpPattern);
        generation = 0;
      }
      cube.Process();
    }
  aState.SetItemsProcessed(aState.iterations() * LanesPerBlock);
}

BENCHMARK(Production)->Name("CubeGenerations512/Production");
BENCHMARK(Baseline)->Name("CubeGenerations512/Baseline");
BENCHMARK(Portable)->Name("LaneKernel/Portable");
BENCHMARK(Avx2)->Name("LaneKernel/Avx2");
BENCHMARK(Avx512)->Name("LaneKernel/Avx512");
BENCHMARK(Count8)->Name("LaneKernel/Count8");

}  // namespace

}  // namespace tevix::bench

int main(int argc, char** argv) { return tevix::bench::RunBenchmarks(argc, argv); }
