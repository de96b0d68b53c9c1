#pragma once
// A console reporter that, after the usual table, sums up what the figures
// are for: every benchmark named ".../Production" against its ".../Baseline"
// twin (per item when both count items, so that the two may do different
// amounts of work), and every benchmark with a "budget_ns" counter against
// that budget. With repetitions only the medians count. Times are CPU times,
// steadier than wall time on a shared machine.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace tevix::bench {

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& aRuns) override;
  void Finalize() override;

 private:
  struct TFigure {
    std::string Name;
    double Nanoseconds = 0;
    double ItemNanoseconds = 0;  // 0: no items counted
    double Budget = 0;           // 0: none
  };
  std::vector<TFigure> FFigures;
};

// Initialize, run with TRatioReporter, shut down: the body of every main().
int RunBenchmarks(int argc, char** argv);

}  // namespace tevix::bench
