#pragma once
// The lanes of one set of rules in the cycle finder of the soup lanes
// (soup_cycles.h): the search blocks (a ring of each lane's last states, the
// tortoise and the halfway state) and the meeting blocks, and where each
// lane's soup stands. Engine-internal: only soup_cycles.cpp uses it.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/grid/cube_grid.h"
#include "engine/rules/cube_rules.h"
#include "engine/lanes/lane_search_stops.h"
#include "engine/grid/next_value_tree.h"
#include "engine/soups/soup_alone.h"
#include "engine/soups/soup_cycles.h"
#include "engine/soups/soup_lanes.h"

namespace tevix {

// The tortoise's stops start late: the short periods show in the ring, and
// the longer ones are few.
inline constexpr long long SoupFirstTortoiseStop = 63;

// Where each soup's cycle goes, as soon as it is known.
using TSoupReport = std::function<void(std::uint64_t aSoup, TSoupCycle&& aCycle)>;

class TSoupBatch {
 public:
  TSoupBatch(const TSoupLayout& aLayout, const TSearchStops& aStops, const TCubeRules& aRules,
             const TSoupReport& aReport, const std::atomic<bool>* aCancel);

  // Another set of rules, every lane free; the blocks are kept when their
  // layers and corners suit.
  void Reset(const TCubeRules& aRules);

  [[nodiscard]] const TCubeRules& Rules() const { return FRules; }
  [[nodiscard]] bool HasFreeLane() const { return !FFreeSearch.empty(); }
  [[nodiscard]] bool Idle() const;

  void Fill(std::uint64_t aSoup, TCubeGrid&& aStart);

  // A generation of the search, and of the meeting blocks when they are
  // worth it; aClosed: no more soups come to this batch.
  void Step(bool aClosed);

 private:
  enum class TMode : std::uint8_t { Search, Seed };
  struct TSearchLane {
    bool Busy = false;
    std::uint64_t Soup = 0;
    TCubeGrid Origin;  // the state the lane started from
    int OriginGeneration = 0;
    TMode Mode = TMode::Search;
    long long Begin = 0;  // the step at which the lane was at generation 0
    int TortoiseAt = 0;
    int HalfwayAt = 0;
    long long SettledAt = 0;  // where the cycle of a settled lane starts
    int Period = 0;
    unsigned Epoch = 0;
  };
  // A period found, waiting for its start: the state that many generations
  // after the origin.
  struct TMeetJob {
    std::uint64_t Soup;
    int Period;
    TCubeGrid Ahead;
    TCubeGrid Origin;
    int OriginGeneration;
  };
  struct TMeetLane {
    std::uint64_t Soup = 0;
    int Period = 0;
    int OriginGeneration = 0;
    long long Begin = 0;
    unsigned Epoch = 0;
  };

  [[nodiscard]] std::unique_ptr<TSoupBlock> MakeBlock() const;

  // Nothing: no cycle within the limit.
  void Finish(std::uint64_t aSoup, std::optional<TSoupCycle> aCycle);
  void FinishCycle(std::uint64_t aSoup, long long aStart, int aPeriod, TCubeGrid&& aState);

  // What a search alone found; nothing to hand over when cancelled.
  void FinishAlone(std::uint64_t aSoup, std::optional<TSoupCycle>&& aCycle);

  [[nodiscard]] TSoupAlone& Alone();

  // Every search in lanes goes on alone from where it stands.
  void SearchAlone();

  void FreeSearchLane(int anIndex);

  void StepSearch();

  [[nodiscard]] long long Generation(const TSearchLane& aLane) const { return FStep - aLane.Begin; }

  // A lane whose state came back in the ring has settled: it runs on, and
  // its period is told among the others settled, every N steps at size N (a
  // small part of a soup's run), by comparing the blocks of the ring: the
  // least period that brings each one's state back, and the state where its
  // cycle started, SoupRingDelay generations before the state came back, or
  // a multiple of the period later.
  void Settle();

  void Settled(int anIndex, int aPeriod);

  // The lane's state equals the one it had at generation aSeen, which is
  // therefore on the cycle, and this is the first time since then.
  void PeriodFound(int anIndex, int aSeen);

  void SearchStop(int anIndex);

  void FreeMeetLane(int anIndex);

  void FillMeet();

  // The meetings in lanes and those waiting, each on the any-size step.
  void MeetAlone();

  // FMeet: the ahead state now and next, the behind state now and next.
  void StepMeet();

  const TSoupLayout& FLayout;
  const TSearchStops& FStops;
  const TSoupReport& FReport;
  TCubeRules FRules;
  TGridLeaves FLeaves{};
  const std::atomic<bool>* FCancel;
  std::size_t FAloneLanes = 0;
  std::unique_ptr<TSoupAlone> FAlone;  // searches and meetings one by one

  std::vector<std::unique_ptr<TSoupBlock>> FRing;
  std::size_t FCurrent = 0;  // the ring's block of the current generation
  bool FPadDue = false;
  std::unique_ptr<TSoupBlock> FTortoise, FHalfway;
  std::vector<TSearchLane> FSearch;
  std::vector<int> FFreeSearch;
  TLaneMask FSearching{};
  TLaneMask FTortoiseSet{};  // lanes past their first tortoise stop
  TLaneMask FTortoiseDue{};  // lanes past a stop below halfway, to be copied
  TLaneMask FSettled{};      // lanes whose state came back in the ring
  TLaneMask FHalfwaySet{};   // lanes past the limit, holding the halfway state
  std::array<TLaneMask, SoupRingDelay> FResident{};  // lanes stepped at least 1, 2, ... times since filled
  TLaneEventQueue FSearchEvents;
  long long FStep = 0;

  std::vector<std::unique_ptr<TSoupBlock>> FMeet;
  bool FMeetPadDue = false;
  std::vector<TMeetLane> FMeetLanes;
  std::vector<int> FFreeMeet;
  TLaneMask FMeeting{};
  std::vector<TMeetJob> FPending;
  TLaneEventQueue FMeetEvents;
  long long FMeetStep = 0;
};


}  // namespace tevix
