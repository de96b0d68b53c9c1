#pragma once
// Threads that stay alive between jobs, so that a step of a large cube can
// use every core without paying for starting threads on each generation.
// Written with std::thread because the engine may use nothing but the
// standard library (the window has QThreadPool, the runner does not).
//
// A job is a count of independent pieces; the calling thread works on it
// too and Run returns when every piece is done. One job runs at a time: a
// second caller that finds the pool busy does its pieces itself, so callers
// on different threads never wait for each other.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tevix {

class TWorkerPool {
 public:
  // aWorkers threads besides the callers.
  explicit TWorkerPool(int aWorkers);
  ~TWorkerPool();
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  // One worker per hardware thread but the caller's, started on first use.
  static TWorkerPool& Shared();

  // Threads a job can use: the workers and the caller.
  [[nodiscard]] int ThreadCount() const { return static_cast<int>(FWorkers.size()) + 1; }

  // Calls aPiece(i) for every i from 0 to aCount - 1, on up to aThreads
  // threads (the caller's among them; 0 or less: all). The pieces must not
  // throw.
  void Run(int aCount, int aThreads, const std::function<void(int)>& aPiece);

 private:
  void WorkerLoop();
  // Takes pieces until none is left.
  void Work();

  std::vector<std::thread> FWorkers;
  std::mutex FBusy;  // held by the caller whose job is running

  std::mutex FMutex;
  std::condition_variable FWake;
  std::condition_variable FDone;
  std::uint64_t FJob = 0;  // counts jobs, so a worker joins each one once
  bool FStop = false;
  const std::function<void(int)>* FPiece = nullptr;
  int FCount = 0;
  int FNext = 0;
  int FOpenSeats = 0;  // workers that may still join the running job
  int FActive = 0;     // workers inside the running job
};

}  // namespace tevix
