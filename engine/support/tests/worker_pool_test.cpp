// The shared threads: every piece of a job runs once, and callers on
// several threads at once each get their whole job done.

#include "engine/support/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tevix::testing {
namespace {

TEST(WorkerPoolTest, EveryPieceRunsOnceWhateverTheCallers) {
  TWorkerPool pool(3);
  constexpr int Pieces = 37;
  const auto runJobs = [&pool](int aThreads, int aJobs) {
    for (int job = 0; job < aJobs; ++job) {
      std::vector<std::atomic<int>> runs(Pieces);
      pool.Run(Pieces, aThreads, [&runs](int aPiece) { runs[static_cast<std::size_t>(aPiece)].fetch_add(1); });
      for (const auto& count : runs) ASSERT_EQ(count.load(), 1) << "threads " << aThreads << " job " << job;
    }
  };
  for (const int threads : {0, 1, 2, 8}) runJobs(threads, 20);
  std::vector<std::thread> callers;
  for (int caller = 0; caller < 3; ++caller) callers.emplace_back(runJobs, 0, 200);
  for (std::thread& caller : callers) caller.join();
}

}  // namespace
}  // namespace tevix::testing
