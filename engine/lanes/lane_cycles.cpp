#include "engine/lanes/lane_cycles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/lanes/lane_search_stops.h"

namespace tevix {

namespace {

// A found period waiting for its start: the state that many generations on.
struct TMeetJob {
  int Job;
  int Period;
  TCubeState Ahead;
};

void SetLaneBit(TLaneWord& aWord, int aLane, bool aValue) {
  const std::uint64_t mask = std::uint64_t{1} << (aLane & 63);
  aWord[aLane >> 6] = aValue ? aWord[aLane >> 6] | mask : aWord[aLane >> 6] & ~mask;
}

template <typename Visit>
void ForEachLane(const TLaneWord& aWord, Visit aVisit) {
  for (int w = 0; w < LanesPerBlock / 64; ++w)
    for (std::uint64_t bits = aWord[w]; bits != 0; bits &= bits - 1) aVisit(w * 64 + std::countr_zero(bits));
}

class TWorker {
 public:
  TWorker(std::span<const TLaneJob> aJobs, std::vector<TLaneCycle>& aResults, const TLaneCycleOptions& anOptions,
          std::atomic<int>& aNextJob, std::atomic<int>& aDone)
      : FJobs(aJobs),
        FResults(aResults),
        FOptions(anOptions),
        FStops(anOptions.MaxGenerations),
        FLimit(FStops.Limit()),
        FHalf(FStops.Half()),
        FEnd(FStops.End()),
        FNextJob(aNextJob),
        FDone(aDone) {
    for (auto* block : {&FCur, &FNext, &FTortoise, &FHalfway, &FAheadCur, &FAheadNext, &FBehindCur, &FBehindNext}) {
      *block = std::make_unique<TLaneBlock>();
      SetUse1ForMissing(**block, anOptions.Use1ForMissing);
    }
    FRules = std::make_unique<TLaneRules>();
    FMeetRules = std::make_unique<TLaneRules>();
    for (int lane = LanesPerBlock - 1; lane >= 0; --lane) {
      FFreeSearch.push_back(lane);
      FFreeMeet.push_back(lane);
    }
  }

  void Run() {
    while (FOptions.Cancel == nullptr || !FOptions.Cancel->load(std::memory_order_relaxed)) {
      FillSearch();
      FillMeet();
      const int searching = LanesPerBlock - static_cast<int>(FFreeSearch.size());
      const int meeting = LanesPerBlock - static_cast<int>(FFreeMeet.size());
      if (searching == 0 && meeting == 0 && FPending.empty()) return;
      if (searching > 0) StepSearch();
      // The meeting blocks step when they are worth it, or once no more work
      // is coming.
      if (meeting > 0 && (meeting >= LanesPerBlock / 4 || FListDone)) StepMeet();
    }
  }

 private:
  enum class TMode : std::uint8_t { Search, Seed };
  struct TSearchLane {
    int Job = -1;
    TMode Mode = TMode::Search;
    long long Begin = 0;
    int TortoiseAt = 0;
    int Period = 0;
    unsigned Epoch = 0;
  };
  struct TMeetLane {
    int Job = -1;
    int Period = 0;
    long long Begin = 0;
    unsigned Epoch = 0;
  };

  [[nodiscard]] long long NextStop(long long aGeneration) const { return FStops.NextStop(aGeneration); }
  [[nodiscard]] bool IsTortoiseStop(long long aGeneration) const { return FStops.IsTortoiseStop(aGeneration); }

  void Finish(int aJob, TLaneVerdict aVerdict, int aStart = 0, int aPeriod = 0, const TCubeState* aState = nullptr) {
    TLaneCycle& result = FResults[static_cast<std::size_t>(aJob)];
    result.Verdict = aVerdict;
    result.Start = aStart;
    result.Period = aPeriod;
    if (aState != nullptr) result.State = *aState;
    FDone.fetch_add(1, std::memory_order_relaxed);
  }

  void FreeSearchLane(int aLane) {
    TSearchLane& lane = FSearch[static_cast<std::size_t>(aLane)];
    lane.Job = -1;
    ++lane.Epoch;
    SetLaneBit(FSearching, aLane, false);
    FFreeSearch.push_back(aLane);
  }

  void FillSearch() {
    while (!FListDone && !FFreeSearch.empty()) {
      const int job = FNextJob.fetch_add(1, std::memory_order_relaxed);
      if (job >= static_cast<int>(FJobs.size())) {
        FListDone = true;
        break;
      }
      const int index = FFreeSearch.back();
      FFreeSearch.pop_back();
      const TLaneJob& work = FJobs[static_cast<std::size_t>(job)];
      SetLaneRules(*FRules, index, work.Green, work.Red, FOptions.UseCount8);
      SetLaneState(*FCur, index, work.Start);
      SetLaneState(*FTortoise, index, work.Start);
      TSearchLane& lane = FSearch[static_cast<std::size_t>(index)];
      lane.Job = job;
      lane.Mode = TMode::Search;
      lane.Begin = FSearchStep;
      lane.TortoiseAt = 0;
      ++lane.Epoch;
      SetLaneBit(FSearching, index, true);
      SetLaneBit(FHalfwaySet, index, FHalf == 0);
      if (FHalf == 0) SetLaneState(*FHalfway, index, work.Start);
      FSearchEvents.push({lane.Begin + NextStop(0), index, lane.Epoch});
    }
  }

  void StepSearch() {
    TLaneWord differs{}, differsHalfway{};
    const TLaneComparison comparisons[] = {{FTortoise.get(), &differs}, {FHalfway.get(), &differsHalfway}};
    StepLanes(FOptions.Kernel, FOptions.UseRedRule, *FCur, *FNext, *FRules, comparisons);
    std::swap(FCur, FNext);
    ++FSearchStep;
    ForEachLane(~differs & FSearching,
                [this](int aLane) { PeriodFound(aLane, FSearch[static_cast<std::size_t>(aLane)].TortoiseAt); });
    ForEachLane(~differsHalfway & FHalfwaySet & FSearching, [this](int aLane) { PeriodFound(aLane, FHalf); });
    while (!FSearchEvents.empty() && FSearchEvents.top().Step == FSearchStep) {
      const TLaneEvent event = FSearchEvents.top();
      FSearchEvents.pop();
      if (FSearch[static_cast<std::size_t>(event.Lane)].Epoch == event.Epoch) SearchStop(event.Lane);
    }
  }

  // The lane's state equals the one it had at generation aSeen, which is
  // therefore on the cycle, and this is the first time since then.
  void PeriodFound(int anIndex, int aSeen) {
    TSearchLane& lane = FSearch[static_cast<std::size_t>(anIndex)];
    const long long generation = FSearchStep - lane.Begin;
    const int period = static_cast<int>(generation - aSeen);
    const TLaneJob& work = FJobs[static_cast<std::size_t>(lane.Job)];
    if (period > FLimit) {
      // The state at the limit was kept when the lane passed it.
      Finish(lane.Job, TLaneVerdict::NoCycle);
      FreeSearchLane(anIndex);
    } else if (aSeen == 0) {
      Finish(lane.Job, TLaneVerdict::Cycle, 0, period, &work.Start);
      FreeSearchLane(anIndex);
    } else {
      // Run the start state again for one period, then let it meet itself.
      SetLaneState(*FCur, anIndex, work.Start);
      SetLaneBit(FSearching, anIndex, false);
      lane.Mode = TMode::Seed;
      lane.Period = period;
      lane.Begin = FSearchStep;
      ++lane.Epoch;
      FSearchEvents.push({lane.Begin + period, anIndex, lane.Epoch});
    }
  }

  void SearchStop(int anIndex) {
    TSearchLane& lane = FSearch[static_cast<std::size_t>(anIndex)];
    const TLaneJob& work = FJobs[static_cast<std::size_t>(lane.Job)];
    if (lane.Mode == TMode::Seed) {
      const TCubeState ahead = LaneState(*FCur, anIndex);
      if (ahead == work.Start)
        Finish(lane.Job, TLaneVerdict::Cycle, 0, lane.Period, &work.Start);
      else
        FPending.push_back({lane.Job, lane.Period, ahead});
      FreeSearchLane(anIndex);
      return;
    }
    const long long generation = FSearchStep - lane.Begin;
    if (generation == FLimit) FResults[static_cast<std::size_t>(lane.Job)].State = LaneState(*FCur, anIndex);
    if (generation >= FEnd) {
      Finish(lane.Job, TLaneVerdict::NoCycle);
      FreeSearchLane(anIndex);
      return;
    }
    if (generation == FHalf) {
      CopyLane(*FCur, *FHalfway, anIndex);
      SetLaneBit(FHalfwaySet, anIndex, true);
    }
    if (IsTortoiseStop(generation)) {
      CopyLane(*FCur, *FTortoise, anIndex);
      lane.TortoiseAt = static_cast<int>(generation);
    }
    FSearchEvents.push({lane.Begin + NextStop(generation), anIndex, lane.Epoch});
  }

  void FreeMeetLane(int aLane) {
    TMeetLane& lane = FMeet[static_cast<std::size_t>(aLane)];
    lane.Job = -1;
    ++lane.Epoch;
    SetLaneBit(FMeeting, aLane, false);
    FFreeMeet.push_back(aLane);
  }

  void FillMeet() {
    while (!FPending.empty() && !FFreeMeet.empty()) {
      const TMeetJob job = FPending.back();
      FPending.pop_back();
      const int index = FFreeMeet.back();
      FFreeMeet.pop_back();
      const TLaneJob& work = FJobs[static_cast<std::size_t>(job.Job)];
      SetLaneRules(*FMeetRules, index, work.Green, work.Red, FOptions.UseCount8);
      SetLaneState(*FAheadCur, index, job.Ahead);
      SetLaneState(*FBehindCur, index, work.Start);
      TMeetLane& lane = FMeet[static_cast<std::size_t>(index)];
      lane.Job = job.Job;
      lane.Period = job.Period;
      lane.Begin = FMeetStep;
      ++lane.Epoch;
      SetLaneBit(FMeeting, index, true);
      // A start beyond the limit less the period is no cycle within it.
      FMeetEvents.push({lane.Begin + FLimit - job.Period + 1, index, lane.Epoch});
    }
  }

  void StepMeet() {
    StepLanes(FOptions.Kernel, FOptions.UseRedRule, *FAheadCur, *FAheadNext, *FMeetRules);
    TLaneWord differs{};
    const TLaneComparison comparison[] = {{FAheadNext.get(), &differs}};
    StepLanes(FOptions.Kernel, FOptions.UseRedRule, *FBehindCur, *FBehindNext, *FMeetRules, comparison);
    std::swap(FAheadCur, FAheadNext);
    std::swap(FBehindCur, FBehindNext);
    ++FMeetStep;
    ForEachLane(~differs & FMeeting, [this](int anIndex) {
      const TMeetLane& lane = FMeet[static_cast<std::size_t>(anIndex)];
      const int start = static_cast<int>(FMeetStep - lane.Begin);
      if (start + lane.Period <= FLimit) {
        const TCubeState state = LaneState(*FBehindCur, anIndex);
        Finish(lane.Job, TLaneVerdict::Cycle, start, lane.Period, &state);
      } else {
        Finish(lane.Job, TLaneVerdict::NoCycle);
      }
      FreeMeetLane(anIndex);
    });
    while (!FMeetEvents.empty() && FMeetEvents.top().Step == FMeetStep) {
      const TLaneEvent event = FMeetEvents.top();
      FMeetEvents.pop();
      const TMeetLane& lane = FMeet[static_cast<std::size_t>(event.Lane)];
      if (lane.Epoch != event.Epoch) continue;
      Finish(lane.Job, TLaneVerdict::NoCycle);
      FreeMeetLane(event.Lane);
    }
  }

  std::span<const TLaneJob> FJobs;
  std::vector<TLaneCycle>& FResults;
  const TLaneCycleOptions& FOptions;
  const TSearchStops FStops;
  const int FLimit;
  const int FHalf;       // the halfway stop, half the limit
  const long long FEnd;  // a search not done by then finds no cycle within the limit
  std::atomic<int>& FNextJob;
  std::atomic<int>& FDone;
  bool FListDone = false;

  // The period search: current and next states, the tortoises, the rules.
  std::unique_ptr<TLaneBlock> FCur, FNext, FTortoise, FHalfway;
  std::unique_ptr<TLaneRules> FRules;
  std::array<TSearchLane, LanesPerBlock> FSearch{};
  TLaneWord FSearching{};
  TLaneWord FHalfwaySet{};  // lanes past the halfway stop
  std::vector<int> FFreeSearch;
  TLaneEventQueue FSearchEvents;
  long long FSearchStep = 0;

  // The search for the start: a period ahead and the start state, side by side.
  std::unique_ptr<TLaneBlock> FAheadCur, FAheadNext, FBehindCur, FBehindNext;
  std::unique_ptr<TLaneRules> FMeetRules;
  std::array<TMeetLane, LanesPerBlock> FMeet{};
  TLaneWord FMeeting{};
  std::vector<int> FFreeMeet;
  std::vector<TMeetJob> FPending;
  TLaneEventQueue FMeetEvents;
  long long FMeetStep = 0;
};

}  // namespace

std::vector<TLaneCycle> FindCyclesInLanes(std::span<const TLaneJob> aJobs, const TLaneCycleOptions& anOptions) {
  std::vector<TLaneCycle> results(aJobs.size());
  TLaneCycleOptions options = anOptions;
  options.MaxGenerations = std::max(1, options.MaxGenerations);
  const int perThread = LanesPerBlock / 2;
  const int threads =
      std::clamp(static_cast<int>((aJobs.size() + perThread - 1) / perThread), 1, std::max(1, options.Threads));

  std::atomic<int> nextJob{0};
  std::atomic<int> done{0};
  std::mutex mutex;
  std::condition_variable finished;
  int running = threads;
  std::exception_ptr failure;
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      try {
        TWorker(aJobs, results, options, nextJob, done).Run();
      } catch (...) {
        const std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
      }
      const std::lock_guard lock(mutex);
      --running;
      finished.notify_all();
    });
  {
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, std::chrono::milliseconds(200), [&] { return running == 0; })) {
      lock.unlock();
      if (options.Progress) options.Progress(done.load());
      lock.lock();
    }
  }
  for (std::thread& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
  if (options.Progress) options.Progress(done.load());
  return results;
}

}  // namespace tevix
