// Separating settled soups into Life objects and naming them
// (engine/objects.h), as the census does for each soup: B3/S23 with count
// 8, red off, soups of density 0.3 run to their cycle beforehand (not
// timed). One iteration is one soup, the soups taken in turn, the finder
// given each soup's period; budget 100 us a soup at size 16 (so that a
// census of 5,000 soups a second on one core has room for the step), 1 ms
// at size 64.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/cycles/grid_cycles.h"
#include "engine/grid/grid_step.h"
#include "engine/grid/grid_encoding.h"
#include "engine/surveys/objects.h"
#include "bench/ratio_reporter.h"
#include "engine/rules/rule_number.h"

namespace tevix::bench {

namespace {

struct TSettled {
  TCubeGrid State;
  int Period = 1;
};

TCubeRules Life() {
  TCubeRules rules;
  rules.Green = RuleNumberFromBirthSurvival("B3/S23")->Number;
  rules.UseCount8 = true;
  return rules;
}

// The first aCount soups of seed 1 that settle within 20,000 generations,
// each at the start of its cycle.
std::vector<TSettled> SettledSoups(int aSize, int aCount) {
  std::vector<TSettled> soups;
  TGridStep step(aSize);
  step.SetRules(Life());
  for (std::uint64_t i = 0; static_cast<int>(soups.size()) < aCount; ++i) {
    const TCubeGrid soup = RandomSoup(aSize, 1, i, 0.3);
    const auto cycle = FindCycle(TGridSetup{Life(), soup}, TCycleLimits{20'000});
    if (!cycle) continue;
    step.Load(soup);
    step.Advance(cycle->Start);
    soups.push_back({step.State(), static_cast<int>(cycle->Period)});
  }
  return soups;
}

void Separate(benchmark::State& aState, int aSize, double aBudgetNs) {
  const std::vector<TSettled> soups = SettledSoups(aSize, aSize == 16 ? 200 : 40);
  TObjectFinder finder(aSize, Life());
  std::size_t next = 0;
  std::size_t objects = 0;
  std::size_t named = 0;
  for (auto _ : aState) {
    const TSettled& soup = soups[next];
    next = (next + 1) % soups.size();
    const TObjectSeparation found = finder.Find(soup.State, soup.Period);
    objects += found.Objects.size();
    for (const TLifeObject& object : found.Objects) named += object.Code.empty() ? 0 : 1;
    benchmark::DoNotOptimize(found);
  }
  aState.SetItemsProcessed(aState.iterations());
  aState.counters["objects_a_soup"] = static_cast<double>(objects) / static_cast<double>(aState.iterations());
  aState.counters["named_share"] = objects == 0 ? 0 : static_cast<double>(named) / static_cast<double>(objects);
  aState.counters["budget_ns"] = aBudgetNs;
}

void Size16(benchmark::State& aState) { Separate(aState, 16, 100'000); }
void Size64(benchmark::State& aState) { Separate(aState, 64, 1'000'000); }

BENCHMARK(Size16)->Name("ObjectsOfSettledSoup/16")->Unit(benchmark::kMicrosecond);
BENCHMARK(Size64)->Name("ObjectsOfSettledSoup/64")->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tevix::bench

int main(int argc, char** argv) { return tevix::bench::RunBenchmarks(argc, argv); }
