// The whole atlas of the start-up state (green layer, start-up red rule,
// 100,000 generations by default) in wall time, and what the plain engine
// would need for the same work: a plain finder steps each rule with
// TCubeLife::Process and keeps every state it sees until the first repeat
// or the limit, so it needs start + period generations per rule with a cycle
// and the limit's worth without. Its time per generation is measured on a
// sample of the same rules here, side by side with the atlas, and
// multiplied out. With --count8, the atlas of all 262,144 rules with "count
// 8" on.
//
// usage: tevix_atlas_bench [MAX_GENERATIONS [THREADS]] [--count8]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/surveys/atlas.h"
#include "engine/cube/cube_life.h"
#include "engine/support/text_utils.h"

namespace {

using namespace tevix;
using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point aBegin) { return std::chrono::duration<double>(TClock::now() - aBegin).count(); }

// Generations a plain finder needs for one rule.
long long PlainGenerations(const TLaneCycle& aCycle, int aLimit) {
  return aCycle.Verdict == TLaneVerdict::Cycle ? aCycle.Start + aCycle.Period : aLimit;
}

double CpuSecondsSince(std::clock_t aBegin) { return static_cast<double>(std::clock() - aBegin) / CLOCKS_PER_SEC; }

// CPU seconds per generation of the plain finder (Process, read the state,
// keep it), measured on every 97th rule for some seconds.
double PlainSecondsPerGeneration(const TAtlasSetup& aSetup, const TAtlas& anAtlas) {
  long long generations = 0;
  const std::clock_t begin = std::clock();
  const int space = RuleNumberSpace(aSetup.UseCount8);
  for (int rule = 0; rule < space && CpuSecondsSince(begin) < 5; rule += 97) {
    TCubeLife cube(2);
    cube.SetRuleGreen(RuleFromNumber(static_cast<TRuleNumber>(rule)));
    cube.SetCount8Green(static_cast<TRuleNumber>(rule));
    cube.SetRuleRed(RuleFromNumber(aSetup.OtherRule));
    cube.SetCount8Red(aSetup.OtherRule);
    cube.SetUseRedRule(aSetup.UseRedRule);
    cube.SetUseCount8(aSetup.UseCount8);
    ApplyState(cube, aSetup.Start);
    std::unordered_set<TCubeState, TCubeStateHash> seen{aSetup.Start};
    const long long steps =
        std::min<long long>(PlainGenerations(anAtlas.At(static_cast<TRuleNumber>(rule)), aSetup.MaxGenerations), 20000);
    for (long long g = 0; g < steps; ++g) {
      cube.Process();
      seen.insert(StateOf(cube));
    }
    generations += steps;
  }
  return CpuSecondsSince(begin) / static_cast<double>(generations);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const auto flag = std::find(args.begin(), args.end(), "--count8");
  const bool count8 = flag != args.end();
  if (count8) args.erase(flag);
  const TAtlasSetup setup = StartUpAtlasSetup(false, !args.empty() ? std::stoi(args[0]) : 100000, count8);
  TAtlasRun run;
  run.Threads =
      args.size() > 1 ? std::stoi(args[1]) : static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));

  const std::vector<TRuleNumber> rules = ShardRules(0, 1, count8);
  const auto begin = TClock::now();
  const std::clock_t cpuBegin = std::clock();
  const TAtlas atlas = ComputeAtlas(setup, rules, run);
  const double wall = SecondsSince(begin);
  const double cpu = CpuSecondsSince(cpuBegin);

  long long plainGenerations = 0;
  for (const TRuleNumber rule : rules) plainGenerations += PlainGenerations(atlas.At(rule), setup.MaxGenerations);
  const double perGeneration = PlainSecondsPerGeneration(setup, atlas);
  const double plainSeconds = static_cast<double>(plainGenerations) * perGeneration;

  std::printf("Atlas of the start-up state, green layer, %s rules%s, %s generations, %d threads, %s kernel:\n",
              GroupedNumber(static_cast<long long>(rules.size())).c_str(), count8 ? " (count 8)" : "",
              GroupedNumber(setup.MaxGenerations).c_str(), run.Threads,
              std::string(LaneKernelName(run.Kernel)).c_str());
  std::printf("  lanes:  %.1f s wall, %.1f s CPU\n", wall, cpu);
  std::printf("  plain:  %s generations x %.0f ns = %.0f s on one core (%.1f h)\n",
              GroupedNumber(plainGenerations).c_str(), perGeneration * 1e9, plainSeconds, plainSeconds / 3600);
  std::printf("  plain CPU time / lanes CPU time = %.0f\n", plainSeconds / cpu);
  return 0;
}
