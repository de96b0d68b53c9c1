/*
 * Splits the soups among worker threads. Each worker takes soup numbers from a shared atomic
 * counter and keeps up to MostBatches lane batches, one per set of rules, holding one soup until a
 * batch of its rules has a free lane. A batch that will get no more soups and has gone idle is
 * parked for reuse. The calling thread waits, reports progress between waits, and passes on the
 * first exception that any thread or the progress callback threw.
 */
#include "engine/soups/soup_cycles.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/lanes/lane_search_stops.h"
#include "engine/soups/soup_batch.h"
#include "engine/soups/soup_lanes.h"

namespace tevix {

namespace {

// Blocks of different rules a thread runs at a time.
constexpr std::size_t MostBatches = 3;

// What the threads share.
struct TShared {
  const TSoupWork& Work;
  const TSoupCycleOptions& Options;
  TSoupLayout Layout;
  TSearchStops Stops;
  // The next soup number to hand out; fetch_add may run past Count, and any number at or above
  // Count means the list is exhausted.
  std::atomic<std::uint64_t> Next{0};
  std::atomic<std::uint64_t> Done{0};
  std::atomic<bool> Stop{false};
};

class TWorker {
 public:
  TWorker(TShared& aShared, int anIndex)
      : FShared(aShared), FReport([this, anIndex](std::uint64_t aSoup, TSoupCycle&& aCycle) {
          FShared.Work.Finished(anIndex, aSoup, std::move(aCycle));
          FShared.Done.fetch_add(1, std::memory_order_relaxed);
        }) {}

  void Run() {
    const std::atomic<bool>* cancel = FShared.Options.Cancel;
    while (!FShared.Stop.load(std::memory_order_relaxed) &&
           (cancel == nullptr || !cancel->load(std::memory_order_relaxed))) {
      Fill();
      if (FBatches.empty()) return;
      for (std::size_t b = 0; b < FBatches.size(); ++b) FBatches[b]->Step(Closed(b));
      // A batch leaves the list only once it can get no more soups and has nothing running; it is
      // kept in FSpare so that Fill can Reset it for other rules instead of allocating a new one.
      for (std::size_t b = 0; b < FBatches.size();)
        if (Closed(b) && FBatches[b]->Idle()) {
          FSpare.push_back(std::move(FBatches[b]));
          FBatches.erase(FBatches.begin() + static_cast<std::ptrdiff_t>(b));
        } else {
          ++b;
        }
    }
  }

 private:
  struct THeld {
    std::uint64_t Soup;
    TCubeRules Rules;
  };

  // No more soups come to batch aBatch: it is not the newest, or the list
  // is done, or the next soup has other rules.
  [[nodiscard]] bool Closed(std::size_t aBatch) const {
    return aBatch + 1 < FBatches.size() || FListDone || (FHeld && !(FHeld->Rules == FBatches[aBatch]->Rules()));
  }

  void Fill() {
    const TSoupWork& work = FShared.Work;
    while (true) {
      if (!FHeld) {
        // Once the list has ended, no more numbers are taken from the shared counter.
        const std::uint64_t soup = FListDone ? work.Count : FShared.Next.fetch_add(1, std::memory_order_relaxed);
        if (soup >= work.Count) {
          FListDone = true;
          return;
        }
        FHeld = THeld{soup, work.Rules(soup)};
      }
      TSoupBatch* open = FBatches.empty() ? nullptr : FBatches.back().get();
      // A soup whose rules differ from the newest batch's stays held until a batch can be opened
      // for it; with MostBatches open it waits while the older ones drain and are parked.
      if (open != nullptr && open->Rules() == FHeld->Rules) {
        if (!open->HasFreeLane()) return;
        open->Fill(FHeld->Soup, work.Start(FHeld->Soup));
        FHeld.reset();
        continue;
      }
      if (FBatches.size() >= MostBatches) return;
      if (FSpare.empty()) {
        FBatches.push_back(
            std::make_unique<TSoupBatch>(FShared.Layout, FShared.Stops, FHeld->Rules, FReport, FShared.Options.Cancel));
      } else {
        FBatches.push_back(std::move(FSpare.back()));
        FSpare.pop_back();
        FBatches.back()->Reset(FHeld->Rules);
      }
    }
  }

  TShared& FShared;
  TSoupReport FReport;
  std::vector<std::unique_ptr<TSoupBatch>> FBatches;  // the newest last
  std::vector<std::unique_ptr<TSoupBatch>> FSpare;
  std::optional<THeld> FHeld;  // taken from the list, not yet in a lane
  bool FListDone = false;
};

}  // namespace

bool FindSoupCycles(const TSoupWork& aWork, const TSoupCycleOptions& anOptions) {
  TShared shared{aWork, anOptions, TSoupLayout(anOptions.Size, anOptions.Kernel),
                 TSearchStops(anOptions.MaxGenerations, SoupFirstTortoiseStop, true)};
  // Half a block's lanes per thread: 256 lanes and 300 soups give ceil(300 / 128) = 3 threads,
  // capped by Threads; a count of zero still gives one thread.
  const auto perThread = static_cast<std::uint64_t>(shared.Layout.Lanes() / 2);
  const int threads = static_cast<int>(
      std::clamp<std::uint64_t>((aWork.Count + perThread - 1) / perThread, 1,
                                static_cast<std::uint64_t>(std::max(1, anOptions.Threads))));

  std::mutex mutex;
  std::condition_variable finished;
  int running = threads;
  std::exception_ptr failure;
  // Only the first error is kept, and Stop ends every worker's loop at its next round.
  const auto fail = [&](std::exception_ptr anError) {
    const std::lock_guard lock(mutex);
    if (!failure) failure = std::move(anError);
    shared.Stop = true;
  };
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      try {
        TWorker(shared, t).Run();
      } catch (...) {
        fail(std::current_exception());
      }
      // Counted down whether the worker returned or threw, so the wait below always ends.
      const std::lock_guard lock(mutex);
      --running;
      finished.notify_all();
    });
  {
    std::unique_lock lock(mutex);
    // Every 200 ms that passes without all workers done, progress is reported with the lock
    // released, so a worker finishing meanwhile does not block on the callback.
    while (!finished.wait_for(lock, std::chrono::milliseconds(200), [&] { return running == 0; })) {
      lock.unlock();
      try {
        if (anOptions.Progress && !shared.Stop) anOptions.Progress(shared.Done.load());
      } catch (...) {
        fail(std::current_exception());
      }
      lock.lock();
    }
  }
  for (std::thread& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
  // A failure is rethrown before this test; a cancel gives false with no final progress call, even
  // if every soup finished.
  if (anOptions.Cancel != nullptr && anOptions.Cancel->load()) return false;
  if (anOptions.Progress) anOptions.Progress(shared.Done.load());
  return true;
}

}  // namespace tevix
