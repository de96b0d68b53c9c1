#include "engine/support/worker_pool.h"

#include <algorithm>

namespace tevix {

TWorkerPool::TWorkerPool(int aWorkers) {
  for (int i = 0; i < aWorkers; ++i) FWorkers.emplace_back([this] { WorkerLoop(); });
}

TWorkerPool::~TWorkerPool() {
  {
    const std::lock_guard lock(FMutex);
    FStop = true;
  }
  FWake.notify_all();
  for (std::thread& worker : FWorkers) worker.join();
}

TWorkerPool& TWorkerPool::Shared() {
  static TWorkerPool pool(std::max(1, static_cast<int>(std::thread::hardware_concurrency())) - 1);
  return pool;
}

void TWorkerPool::Run(int aCount, int aThreads, const std::function<void(int)>& aPiece) {
  const int threads = aThreads <= 0 ? ThreadCount() : std::min(aThreads, ThreadCount());
  const auto alone = [&] {
    for (int i = 0; i < aCount; ++i) aPiece(i);
  };
  if (threads <= 1 || aCount <= 1) return alone();
  const std::unique_lock busy(FBusy, std::try_to_lock);
  if (!busy.owns_lock()) return alone();
  {
    const std::lock_guard lock(FMutex);
    FPiece = &aPiece;
    FCount = aCount;
    FNext = 0;
    FOpenSeats = std::min(threads, aCount) - 1;
    ++FJob;
  }
  FWake.notify_all();
  Work();
  std::unique_lock lock(FMutex);
  // Workers that have not woken yet stay out of a job that is done.
  FOpenSeats = 0;
  FDone.wait(lock, [this] { return FActive == 0; });
  FPiece = nullptr;
}

void TWorkerPool::Work() {
  for (;;) {
    int piece = 0;
    {
      const std::lock_guard lock(FMutex);
      if (FNext >= FCount) return;
      piece = FNext++;
    }
    (*FPiece)(piece);
  }
}

void TWorkerPool::WorkerLoop() {
  std::uint64_t seen = 0;
  std::unique_lock lock(FMutex);
  for (;;) {
    FWake.wait(lock, [&] { return FStop || FJob != seen; });
    if (FStop) return;
    seen = FJob;
    if (FOpenSeats == 0) continue;
    --FOpenSeats;
    ++FActive;
    lock.unlock();
    Work();
    lock.lock();
    if (--FActive == 0) FDone.notify_all();
  }
}

}  // namespace tevix
