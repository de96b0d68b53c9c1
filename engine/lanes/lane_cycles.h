#pragma once
// Runs many cubes to their first repeat of the full state (both layers), on
// the bit-sliced lanes, with standard library threads.
//
// For each cube: generation 0 is its start state; the first generation j
// whose state equals an earlier generation i's gives start i and period
// j - i, both minimal. A cycle counts only when it shows within the limit:
// start + period <= MaxGenerations.
//
// How: each lane runs Brent's search for the period, its stored states
// taken at the stops of lane_search_stops.h. A lane that finds a period p
// is restarted for p generations, and that state and the start state then
// run side by side in two blocks until they meet, which gives the start. Finished lanes are refilled at once from
// the work list, so a few long runs do not hold up the rest.

#include <atomic>
#include <functional>
#include <span>
#include <vector>

#include "engine/lanes/cube_lanes.h"

namespace tevix {

struct TLaneJob {
  TCubeState Start;
  TRuleNumber Green = 0;
  TRuleNumber Red = 0;
};

enum class TLaneVerdict : std::uint8_t { NotRun, Cycle, NoCycle };

struct TLaneCycle {
  TLaneVerdict Verdict = TLaneVerdict::NotRun;
  int Start = 0;
  int Period = 0;
  // The state at the cycle's start, or with no cycle at the limit.
  TCubeState State;
};

struct TLaneCycleOptions {
  bool UseRedRule = true;
  bool Use1ForMissing = false;
  bool UseCount8 = false;       // the jobs' count-8 bits take effect
  int MaxGenerations = 100000;  // at least 1
  int Threads = 1;
  TLaneKernel Kernel = BestLaneKernel();
  // Checked between generations: when set, every thread stops and the jobs
  // not finished stay NotRun.
  const std::atomic<bool>* Cancel = nullptr;
  // Called on the calling thread with the number of finished jobs, a few
  // times a second and once at the end.
  std::function<void(int aDone)> Progress;
};

// One result per job, in the jobs' order.
[[nodiscard]] std::vector<TLaneCycle> FindCyclesInLanes(std::span<const TLaneJob> aJobs,
                                                        const TLaneCycleOptions& anOptions);

}  // namespace tevix
