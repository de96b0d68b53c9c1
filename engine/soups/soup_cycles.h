#pragma once
// Runs many soups of one size up to 64 to their first exact repeat (both
// layers) on the soup lanes (soup_lanes.h), with standard library threads:
// how the census runs its soups at those sizes.
//
// For each soup: generation 0 is its start state; the first generation j
// whose state equals an earlier generation i's gives start i and period
// j - i, both minimal, and a cycle counts only when it shows within the
// limit (start + period <= MaxGenerations): what FindCycle (grid_cycles.h)
// finds of it.
//
// How: every generation each lane's new state is compared with the one six
// generations before, so a period of 1, 2, 3 or 6 (the commonest by far)
// shows six generations after its start. Others are found by Brent's
// search, its stored states taken at the stops of lane_search_stops.h; such
// a lane's start state is then run again for one period, and the two run
// side by side in two more blocks until they meet, which gives the start. A
// finished lane is refilled at once with the next soup, so a few long runs
// do not hold up the rest. A block runs one set of rules; a soup of other
// rules than the block's opens a block of its own, and a thread runs up to
// three at a time, so the last slow soups of one rule run beside the next
// rule's.

#include <atomic>
#include <cstdint>
#include <functional>

#include "engine/grid/cube_grid.h"
#include "engine/lanes/cube_lanes.h"
#include "engine/rules/cube_rules.h"

namespace tevix {

struct TSoupCycle {
  bool Found = false;  // false: no cycle within the limit
  std::uint64_t Start = 0;
  std::uint64_t Period = 0;
  TCubeGrid State;  // the state at Start, when found
};

// Soups 0 to Count - 1. The functions are called on the worker threads, at
// the same time from several of them.
struct TSoupWork {
  std::uint64_t Count = 0;
  // Soups of the same rules should be numbered together: they share blocks.
  std::function<TCubeRules(std::uint64_t aSoup)> Rules;
  std::function<TCubeGrid(std::uint64_t aSoup)> Start;
  // Each soup's cycle as soon as it is found, in no particular order, on
  // the thread aWorker (0 to Threads - 1) that found it.
  std::function<void(int aWorker, std::uint64_t aSoup, TSoupCycle&& aCycle)> Finished;
};

struct TSoupCycleOptions {
  int Size = 16;                // of every soup, from 4 to LargestSoupLaneSize
  int MaxGenerations = 10'000;  // at least 1
  int Threads = 1;
  TLaneKernel Kernel = BestLaneKernel();
  // Checked between generations: when set, every thread stops, and the
  // soups not finished are not handed over.
  const std::atomic<bool>* Cancel = nullptr;
  // Called on the calling thread with the number of soups handed over, a
  // few times a second and once at the end.
  std::function<void(std::uint64_t aDone)> Progress;
};

// Gives false when cancelled. What a callback throws stops every thread and
// goes on out of this function.
bool FindSoupCycles(const TSoupWork& aWork, const TSoupCycleOptions& anOptions);

}  // namespace tevix
