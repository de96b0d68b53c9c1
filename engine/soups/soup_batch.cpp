/*
 * Runs a batch of soups side by side, one per lane of TSoupBlock planes, and reports each cycle or
 * its absence through FReport. Search lanes step through a ring of seven blocks, each new state
 * compared with the one six back, the tortoise and the halfway state. Lanes back after six are
 * resolved by Settle; a tortoise or halfway match whose origin is off the cycle reruns the origin
 * one period (Seed mode) and queues a meet job, stepped in four other blocks. Step-keyed event
 * queues with epochs drive stops and deadlines; a closed batch's remainder goes to TSoupAlone.
 */
#include "engine/soups/soup_batch.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <span>
#include <utility>

namespace tevix {

namespace {

// The ring holds each lane's last seven states (soup_alone.h).
constexpr int RingDelay = SoupRingDelay;
// Seven slots, so the slot the new state overwrites is never the one six back it is compared with:
// with the current state in slot 3, the new one goes to slot 4 and is compared with slot 5.
constexpr int RingSlots = RingDelay + 1;
// The tortoise's stops below halfway need not fall on given generations, so
// the lanes due for one are copied together, every so many steps; the
// halfway stop and the limit are taken as they come.
constexpr long long TortoiseCopySteps = 64;

// Lane 70 is bit 6 of word 1.
bool Has(const TLaneMask& aMask, int aLane) {
  return ((aMask[static_cast<std::size_t>(aLane >> 6)] >> (aLane & 63)) & 1U) != 0;
}

void SetLaneBit(TLaneMask& aMask, int aLane, bool aValue) {
  const std::uint64_t bit = std::uint64_t{1} << (aLane & 63);
  auto& word = aMask[static_cast<std::size_t>(aLane >> 6)];
  word = aValue ? word | bit : word & ~bit;
}

TLaneMask And(const TLaneMask& a, const TLaneMask& b) {
  TLaneMask r{};
  for (std::size_t w = 0; w < r.size(); ++w) r[w] = a[w] & b[w];
  return r;
}

TLaneMask AndNot(const TLaneMask& a, const TLaneMask& aNot) {
  TLaneMask r{};
  for (std::size_t w = 0; w < r.size(); ++w) r[w] = a[w] & ~aNot[w];
  return r;
}

bool Any(const TLaneMask& aMask) {
  return std::any_of(aMask.begin(), aMask.end(), [](std::uint64_t aWord) { return aWord != 0; });
}

// Calls aVisit for each lane of aMask as it is now.
template <typename Visit>
void ForEachLane(const TLaneMask aMask, Visit aVisit) {
  // The mask is a copy, so a visit that clears bits of the member it came from does not change the
  // walk; bits &= bits - 1 drops the lowest set bit each turn.
  for (std::size_t w = 0; w < aMask.size(); ++w)
    for (std::uint64_t bits = aMask[w]; bits != 0; bits &= bits - 1)
      aVisit(static_cast<int>(w * 64) + std::countr_zero(bits));
}

}  // namespace

TSoupBatch::TSoupBatch(const TSoupLayout& aLayout, const TSearchStops& aStops, const TCubeRules& aRules,
                       const TSoupReport& aReport, const std::atomic<bool>* aCancel)
    : FLayout(aLayout), FStops(aStops), FReport(aReport), FCancel(aCancel) {
  // The last searches go on alone from as many lanes as a block's step
  // costs of the any-size step's, about: a few at size 16, a few tens
  // at 64.
  const int lanes = aLayout.Lanes();
  // With 256 lanes at size 16, 256 * 16 / 512 = 8, between 4 and 32, so 8 lanes; at size 64 the
  // product is 32, the upper bound.
  FAloneLanes = static_cast<std::size_t>(std::clamp(lanes * aLayout.Size() / 512, lanes / 64, lanes / 8));
  Reset(aRules);
}

void TSoupBatch::Reset(const TCubeRules& aRules) {
  // Blocks are built for the two rule flags (MakeBlock), so they are kept only when both are
  // unchanged; the leaves are rebuilt every time.
  const bool blocksFit = !FRing.empty() && aRules.UseRedRule == FRules.UseRedRule &&
                         aRules.Use1ForMissing == FRules.Use1ForMissing;
  FRules = aRules;
  FLeaves = GridLeavesOf(aRules);
  if (!blocksFit) {
    FRing.clear();
    for (int i = 0; i < RingSlots; ++i) FRing.push_back(MakeBlock());
    FTortoise = MakeBlock();
    FHalfway = MakeBlock();
    FMeet.clear();
  }
  // The alone search took the old rules when built, so it is made again on first use.
  FAlone.reset();
  FSearch.assign(static_cast<std::size_t>(FLayout.Lanes()), TSearchLane());
  FMeetLanes.assign(static_cast<std::size_t>(FLayout.Lanes()), TMeetLane());
  FFreeSearch.clear();
  FFreeMeet.clear();
  // Pushed from the top down, so back() hands out lane 0 first.
  for (int lane = FLayout.Lanes() - 1; lane >= 0; --lane) {
    FFreeSearch.push_back(lane);
    FFreeMeet.push_back(lane);
  }
  FSearching = FTortoiseSet = FTortoiseDue = FSettled = FHalfwaySet = FMeeting = TLaneMask{};
  FResident = {};
  FSearchEvents = {};
  FMeetEvents = {};
  FPending.clear();
}

bool TSoupBatch::Idle() const {
  return FFreeSearch.size() == FSearch.size() && FFreeMeet.size() == FMeetLanes.size() && FPending.empty();
}

// Needs a free search lane: back() on an empty list is not checked.
void TSoupBatch::Fill(std::uint64_t aSoup, TCubeGrid&& aStart) {
  const int index = FFreeSearch.back();
  FFreeSearch.pop_back();
  TSearchLane& lane = FSearch[static_cast<std::size_t>(index)];
  lane.Busy = true;
  lane.Soup = aSoup;
  lane.Origin = std::move(aStart);
  lane.OriginGeneration = 0;
  if (!FRules.UseRedRule && lane.Origin.RedCount() != 0) {
    // The red rule off clears every red cell at once, so the start never
    // comes back: the lane starts at generation 1, and its blocks need
    // no red plane.
    lane.Origin = Alone().Next(lane.Origin);
    lane.OriginGeneration = 1;
  }
  const int origin = lane.OriginGeneration;
  // An origin already at or past the end is reported with no cycle and never enters the ring.
  if (origin >= FStops.End()) {
    Finish(lane.Soup, std::nullopt);
    FreeSearchLane(index);
    return;
  }
  FRing[FCurrent]->SetLane(index, lane.Origin);
  // A block written lane by lane is padded again at the start of the next StepSearch.
  FPadDue = true;
  // The tortoise holds the halfway state (lane_search_stops.h), which
  // may be the origin itself.
  const bool halfway = FStops.Half() == origin;
  if (halfway) {
    FTortoise->SetLane(index, lane.Origin);
    lane.TortoiseAt = origin;
  }
  SetLaneBit(FTortoiseSet, index, halfway);
  SetLaneBit(FTortoiseDue, index, false);
  SetLaneBit(FHalfwaySet, index, false);
  lane.Mode = TMode::Search;
  // Chosen so that the lane counts the origin's generation at the present step, and the first
  // event falls at the step where it reaches FStops.NextStop(origin).
  lane.Begin = FStep - origin;
  // A new epoch makes events queued for the lane's former soup be skipped.
  ++lane.Epoch;
  SetLaneBit(FSearching, index, true);
  // Cleared so that ring slots still holding the former soup's states are not taken as this soup's
  // history.
  for (TLaneMask& resident : FResident) SetLaneBit(resident, index, false);
  FSearchEvents.push({lane.Begin + FStops.NextStop(origin), index, lane.Epoch});
}

// When the batch is closed and no more than FAloneLanes search lanes are busy, every remaining
// search finishes on TSoupAlone within this call.
void TSoupBatch::Step(bool aClosed) {
  // The last few searches of a batch, and its last few meetings, finish
  // one by one on the any-size step, whose generation costs a small part
  // of a block's; meetings start many at a time.
  if (aClosed && FSearch.size() - FFreeSearch.size() <= FAloneLanes) SearchAlone();
  const std::size_t lanes = FMeetLanes.size();
  const std::size_t waiting = lanes - FFreeMeet.size() + FPending.size();
  // With 256 meet lanes: meetings go alone once at most 8 run or wait, new jobs fill lanes only
  // when some already run, 64 are pending or the batch is closed, and StepMeet runs once 32 are
  // meeting.
  if (aClosed && waiting <= lanes / 32)
    MeetAlone();
  else if (aClosed || FFreeMeet.size() < lanes || FPending.size() >= lanes / 4)
    FillMeet();
  if (FFreeSearch.size() < FSearch.size()) StepSearch();
  const std::size_t meeting = lanes - FFreeMeet.size();
  if (meeting > 0 && (meeting >= lanes / 8 || aClosed)) StepMeet();
}

std::unique_ptr<TSoupBlock> TSoupBatch::MakeBlock() const {
  return std::make_unique<TSoupBlock>(FLayout, FRules.UseRedRule, FRules.Use1ForMissing);
}

void TSoupBatch::Finish(std::uint64_t aSoup, std::optional<TSoupCycle> aCycle) {
  // An absent cycle is reported as an empty TSoupCycle.
  FReport(aSoup, aCycle ? std::move(*aCycle) : TSoupCycle());
}

void TSoupBatch::FinishCycle(std::uint64_t aSoup, long long aStart, int aPeriod, TCubeGrid&& aState) {
  Finish(aSoup, SoupCycleWithin(FStops, aStart, aPeriod, std::move(aState)));
}

void TSoupBatch::FinishAlone(std::uint64_t aSoup, std::optional<TSoupCycle>&& aCycle) {
  // TSoupAlone gives nothing only when cancelled, and such a soup is not reported.
  if (aCycle) FReport(aSoup, std::move(*aCycle));
}

TSoupAlone& TSoupBatch::Alone() {
  // Made on first use, with the rules in force then.
  if (!FAlone) FAlone = std::make_unique<TSoupAlone>(FLayout.Size(), FLayout.Kernel(), FRules, FStops, FCancel);
  return *FAlone;
}

void TSoupBatch::SearchAlone() {
  // Settled lanes are reported and freed first, so the loop below skips them.
  Settle();
  for (int index = 0; index < static_cast<int>(FSearch.size()); ++index) {
    TSearchLane& lane = FSearch[static_cast<std::size_t>(index)];
    if (!lane.Busy) continue;
    std::optional<TSoupCycle> found;
    if (lane.Mode == TMode::Seed) {
      // A seed run in the ring is dropped; the origin runs its period again on the any-size step.
      found = Alone().FindStart(lane.Origin, lane.OriginGeneration, lane.Period);
    } else {
      TSoupSearchState state;
      state.OriginGeneration = lane.OriginGeneration;
      state.Generation = Generation(lane);
      // The ring's states since the origin, up to RingDelay - 1 before.
      int last = 0;
      while (last < RingDelay - 1 && Has(FResident[static_cast<std::size_t>(last)], index)) ++last;
      // FResident[k] holds lanes stepped more than k times since filled, so the ring has this
      // lane's states up to last generations back; they go in oldest first, ending with the
      // current slot.
      for (int k = last; k >= 0; --k)
        state.Last.push_back(FRing[(FCurrent + RingSlots - static_cast<std::size_t>(k)) % RingSlots]->Lane(index));
      if (Has(FTortoiseSet, index)) {
        state.Tortoise = FTortoise->Lane(index);
        state.TortoiseAt = lane.TortoiseAt;
      }
      if (Has(FHalfwaySet, index)) {
        state.Halfway = FHalfway->Lane(index);
        state.HalfwayAt = lane.HalfwayAt;
      }
      state.Origin = std::move(lane.Origin);
      found = Alone().Search(std::move(state));
    }
    FinishAlone(lane.Soup, std::move(found));
    FreeSearchLane(index);
  }
}

void TSoupBatch::FreeSearchLane(int anIndex) {
  TSearchLane& lane = FSearch[static_cast<std::size_t>(anIndex)];
  lane.Busy = false;
  lane.Mode = TMode::Search;
  // The old grid is dropped for an empty one of the layout's size.
  lane.Origin = TCubeGrid(FLayout.Size());
  // Stop or seed events queued for the lane are skipped from now on.
  ++lane.Epoch;
  // FHalfwaySet is left for Fill to clear; every comparison acts only on lanes still in
  // FSearching.
  SetLaneBit(FSearching, anIndex, false);
  SetLaneBit(FTortoiseSet, anIndex, false);
  SetLaneBit(FTortoiseDue, anIndex, false);
  FFreeSearch.push_back(anIndex);
}

void TSoupBatch::StepSearch() {
  // Lanes written since the last step need their padding redone first.
  if (FPadDue) FRing[FCurrent]->Pad();
  FPadDue = false;
  const std::size_t next = (FCurrent + 1) % RingSlots;
  // The new state against the one RingDelay generations before, the
  // tortoise and (once some lane is past the limit) the halfway state.
  std::array<TLaneMask, 3> differs{};
  // Slot (FCurrent + 2) mod 7 is six generations back from the new state in slot FCurrent + 1.
  const std::array<TSoupComparison, 3> comparisons{{{FRing[(FCurrent + RingSlots + 1 - RingDelay) % RingSlots].get(),
                                                      &differs[0]},
                                                     {FTortoise.get(), &differs[1]},
                                                     {FHalfway.get(), &differs[2]}}};
  // The halfway plane is compared only once some lane has one.
  const bool halfway = Any(FHalfwaySet);
  StepSoupLanes(FLeaves, FRules.UseRedRule, *FRing[FCurrent], *FRing[next],
                std::span(comparisons).first(halfway ? 3 : 2));
  FCurrent = next;
  ++FStep;
  // Lanes stepped at least 1, 2, ... RingDelay times since they were filled.
  for (std::size_t d = RingDelay - 1; d > 0; --d) FResident[d] = FResident[d - 1];
  // Only lanes searching during this step count, so seed and settled lanes drop out of the
  // resident masks.
  FResident[0] = FSearching;

  // A match six back counts only after six steps of the same soup, so the slot compared holds its
  // own history. The lane leaves FSearching and its events but keeps stepping in the ring until
  // Settle finds its period; SettledAt is the generation of the state that came back.
  ForEachLane(And(AndNot(FSearching, differs[0]), FResident[RingDelay - 1]), [&](int aLane) {
    TSearchLane& lane = FSearch[static_cast<std::size_t>(aLane)];
    lane.SettledAt = Generation(lane) - RingDelay;
    ++lane.Epoch;
    SetLaneBit(FSearching, aLane, false);
    SetLaneBit(FSettled, aLane, true);
  });
  // Each mask is built after the previous walk, so a lane settled or handed to PeriodFound above
  // is out of FSearching and is not handled twice.
  ForEachLane(And(AndNot(FSearching, differs[1]), FTortoiseSet),
              [&](int aLane) { PeriodFound(aLane, FSearch[static_cast<std::size_t>(aLane)].TortoiseAt); });
  if (halfway)
    ForEachLane(And(AndNot(FSearching, differs[2]), FHalfwaySet),
                [&](int aLane) { PeriodFound(aLane, FSearch[static_cast<std::size_t>(aLane)].HalfwayAt); });
  // Events due at this step; one whose epoch no longer matches belongs to a search already ended
  // or restarted.
  while (!FSearchEvents.empty() && FSearchEvents.top().Step == FStep) {
    const TLaneEvent event = FSearchEvents.top();
    FSearchEvents.pop();
    if (FSearch[static_cast<std::size_t>(event.Lane)].Epoch == event.Epoch) SearchStop(event.Lane);
  }
  if (FStep % FLayout.Size() == 0 && Any(FSettled)) Settle();
  // Tortoise stops other than the halfway and the limit are only marked due; every 64 steps the
  // due lanes still searching are copied in one pass, and TortoiseAt becomes the generation each
  // has then.
  if (FStep % TortoiseCopySteps == 0) {
    const TLaneMask due = And(FTortoiseDue, FSearching);
    if (Any(due)) {
      FTortoise->CopyLanes(*FRing[FCurrent], due);
      ForEachLane(due, [&](int aLane) {
        TSearchLane& lane = FSearch[static_cast<std::size_t>(aLane)];
        lane.TortoiseAt = static_cast<int>(Generation(lane));
      });
      for (std::size_t w = 0; w < due.size(); ++w) FTortoiseSet[w] |= due[w];
    }
    FTortoiseDue = TLaneMask{};
  }
}

void TSoupBatch::Settle() {
  constexpr std::size_t Periods = std::size(SoupRingPeriods);
  // The slots 1, 2 and 3 generations back from the current one.
  std::array<const TSoupBlock*, Periods> before{};
  for (std::size_t i = 0; i < Periods; ++i)
    before[i] = FRing[(FCurrent + RingSlots - static_cast<std::size_t>(SoupRingPeriods[i])) % RingSlots].get();
  std::array<TLaneMask, Periods> differs{};
  FRing[FCurrent]->DifferingLanes(before, differs);
  TLaneMask left = FSettled;
  // The first period that matches wins, so a lane back after 1 is not also counted for 2 or 3; a
  // lane matching none has period 6.
  for (std::size_t i = 0; i < Periods; ++i) {
    const TLaneMask back = AndNot(left, differs[i]);
    ForEachLane(back, [&](int aLane) { Settled(aLane, SoupRingPeriods[i]); });
    left = AndNot(left, back);
  }
  ForEachLane(left, [&](int aLane) { Settled(aLane, RingDelay); });
  FSettled = TLaneMask{};
}

void TSoupBatch::Settled(int anIndex, int aPeriod) {
  TSearchLane& lane = FSearch[static_cast<std::size_t>(anIndex)];
  // The lane repeats every 6, so the slot whose generation is congruent to SettledAt modulo 6
  // holds the state of SettledAt: SettledAt 100 and generation 115 give since 3, the slot of
  // generation 112.
  const long long since = (Generation(lane) - lane.SettledAt) % RingDelay;
  const std::size_t slot = (FCurrent + RingSlots - static_cast<std::size_t>(since)) % RingSlots;
  FinishCycle(lane.Soup, lane.SettledAt, aPeriod, FRing[slot]->Lane(anIndex));
  FreeSearchLane(anIndex);
}

void TSoupBatch::PeriodFound(int anIndex, int aSeen) {
  TSearchLane& lane = FSearch[static_cast<std::size_t>(anIndex)];
  // The generations gone since the state was saved at aSeen.
  const long long period = Generation(lane) - aSeen;
  if (period > FStops.Limit()) {
    Finish(lane.Soup, std::nullopt);
    FreeSearchLane(anIndex);
  } else if (aSeen == lane.OriginGeneration) {
    FinishCycle(lane.Soup, aSeen, static_cast<int>(period), std::move(lane.Origin));
    FreeSearchLane(anIndex);
  } else {
    // Run the origin again for one period, then let it meet itself.
    FRing[FCurrent]->SetLane(anIndex, lane.Origin);
    FPadDue = true;
    SetLaneBit(FSearching, anIndex, false);
    lane.Mode = TMode::Seed;
    lane.Period = static_cast<int>(period);
    lane.Begin = FStep;
    ++lane.Epoch;
    FSearchEvents.push({FStep + period, anIndex, lane.Epoch});
  }
}

void TSoupBatch::SearchStop(int anIndex) {
  TSearchLane& lane = FSearch[static_cast<std::size_t>(anIndex)];
  if (lane.Mode == TMode::Seed) {
    TCubeGrid ahead = FRing[FCurrent]->Lane(anIndex);
    // Equal after one period: the origin itself lies on the cycle, which starts at the origin's
    // generation; otherwise the origin (behind) and this state (ahead) must meet.
    if (ahead == lane.Origin)
      FinishCycle(lane.Soup, lane.OriginGeneration, lane.Period, std::move(lane.Origin));
    else
      FPending.push_back({lane.Soup, lane.Period, std::move(ahead), std::move(lane.Origin), lane.OriginGeneration});
    FreeSearchLane(anIndex);
    return;
  }
  const long long generation = Generation(lane);
  // The end reached with no repeat: no cycle.
  if (generation >= FStops.End()) {
    Finish(lane.Soup, std::nullopt);
    FreeSearchLane(anIndex);
    return;
  }
  if (generation == FStops.SecondStop() && ((FTortoiseSet[static_cast<std::size_t>(anIndex >> 6)] >> (anIndex & 63)) & 1U) != 0) {
    // The tortoise's halfway state is kept from here on.
    FHalfway->CopyLane(*FTortoise, anIndex);
    SetLaneBit(FHalfwaySet, anIndex, true);
    lane.HalfwayAt = lane.TortoiseAt;
  }
  // Copied now and its due mark cleared, so the batched copy at the next multiple of 64 does not
  // overwrite it with a later state.
  if (generation == FStops.Half() || generation == FStops.Limit()) {
    FTortoise->CopyLane(*FRing[FCurrent], anIndex);
    SetLaneBit(FTortoiseSet, anIndex, true);
    SetLaneBit(FTortoiseDue, anIndex, false);
    lane.TortoiseAt = static_cast<int>(generation);
  } else if (FStops.IsTortoiseStop(generation)) {
    SetLaneBit(FTortoiseDue, anIndex, true);
  }
  // The lane's generation and FStep advance together, so this fires when the lane reaches its next
  // stop.
  FSearchEvents.push({lane.Begin + FStops.NextStop(generation), anIndex, lane.Epoch});
}

void TSoupBatch::FreeMeetLane(int anIndex) {
  // The epoch bump makes the lane's pending deadline event be skipped.
  ++FMeetLanes[static_cast<std::size_t>(anIndex)].Epoch;
  SetLaneBit(FMeeting, anIndex, false);
  FFreeMeet.push_back(anIndex);
}

void TSoupBatch::FillMeet() {
  while (!FPending.empty() && !FFreeMeet.empty()) {
    TMeetJob job = std::move(FPending.back());
    FPending.pop_back();
    // The start lies after the origin, and a start past the limit less
    // the period is no cycle within it.
    const long long deadline = static_cast<long long>(FStops.Limit()) - job.Period - job.OriginGeneration + 1;
    // With a limit of 1000, period 30 and origin generation 0 the deadline is 971 steps: by then
    // the behind state would stand at generation 971, whose first period would end past the limit.
    if (deadline <= 0) {
      Finish(job.Soup, std::nullopt);
      continue;
    }
    // Made on first use: 0 and 1 hold the ahead states now and next, 2 and 3 the behind ones.
    if (FMeet.empty())
      for (int i = 0; i < 4; ++i) FMeet.push_back(MakeBlock());
    const int index = FFreeMeet.back();
    FFreeMeet.pop_back();
    FMeet[0]->SetLane(index, job.Ahead);
    FMeet[2]->SetLane(index, job.Origin);
    FMeetPadDue = true;
    TMeetLane& lane = FMeetLanes[static_cast<std::size_t>(index)];
    lane.Soup = job.Soup;
    lane.Period = job.Period;
    lane.OriginGeneration = job.OriginGeneration;
    lane.Begin = FMeetStep;
    ++lane.Epoch;
    SetLaneBit(FMeeting, index, true);
    FMeetEvents.push({lane.Begin + deadline, index, lane.Epoch});
  }
}

void TSoupBatch::MeetAlone() {
  ForEachLane(FMeeting, [&](int anIndex) {
    const TMeetLane& lane = FMeetLanes[static_cast<std::size_t>(anIndex)];
    // The behind state's generation: the origin's plus the meet steps taken since the lane was
    // filled.
    FinishAlone(lane.Soup, Alone().Meet(lane.Period, lane.OriginGeneration + FMeetStep - lane.Begin,
                                        FMeet[2]->Lane(anIndex), FMeet[0]->Lane(anIndex)));
    FreeMeetLane(anIndex);
  });
  // Jobs never put in a lane meet from the origin itself.
  for (TMeetJob& job : FPending)
    FinishAlone(job.Soup, Alone().Meet(job.Period, job.OriginGeneration, std::move(job.Origin), std::move(job.Ahead)));
  FPending.clear();
}

void TSoupBatch::StepMeet() {
  if (FMeetPadDue) {
    FMeet[0]->Pad();
    FMeet[2]->Pad();
  }
  FMeetPadDue = false;
  // Both planes step one generation, and the new behind state is compared with the new ahead one.
  StepSoupLanes(FLeaves, FRules.UseRedRule, *FMeet[0], *FMeet[1]);
  TLaneMask differs{};
  const TSoupComparison comparison[] = {{FMeet[1].get(), &differs}};
  StepSoupLanes(FLeaves, FRules.UseRedRule, *FMeet[2], *FMeet[3], comparison);
  // Swapped so that 0 and 2 again hold the current states.
  std::swap(FMeet[0], FMeet[1]);
  std::swap(FMeet[2], FMeet[3]);
  ++FMeetStep;
  // Lanes whose states now agree: the behind state's generation is the start, and SoupCycleWithin
  // gives nothing when the cycle would end past the limit.
  ForEachLane(AndNot(FMeeting, differs), [&](int anIndex) {
    const TMeetLane& lane = FMeetLanes[static_cast<std::size_t>(anIndex)];
    FinishCycle(lane.Soup, lane.OriginGeneration + FMeetStep - lane.Begin, lane.Period, FMeet[2]->Lane(anIndex));
    FreeMeetLane(anIndex);
  });
  // A deadline reached without a meeting means no cycle within the limit; a lane finished above
  // has a new epoch, so its event is skipped.
  while (!FMeetEvents.empty() && FMeetEvents.top().Step == FMeetStep) {
    const TLaneEvent event = FMeetEvents.top();
    FMeetEvents.pop();
    const TMeetLane& lane = FMeetLanes[static_cast<std::size_t>(event.Lane)];
    if (lane.Epoch != event.Epoch) continue;
    Finish(lane.Soup, std::nullopt);
    FreeMeetLane(event.Lane);
  }
}

}  // namespace tevix
