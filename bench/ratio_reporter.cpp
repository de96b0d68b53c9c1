#include "bench/ratio_reporter.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace tevix::bench {

namespace {

constexpr std::string_view ProductionSuffix = "/Production";
constexpr std::string_view BaselineSuffix = "/Baseline";

bool EndsWith(const std::string& aText, std::string_view anEnd) {
  return aText.size() >= anEnd.size() && aText.compare(aText.size() - anEnd.size(), anEnd.size(), anEnd) == 0;
}

std::string Format(const char* aFormat, double aValue) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, aFormat, aValue);
  return buffer;
}

std::string Time(double aNanoseconds) {
  if (aNanoseconds >= 1e6) return Format("%.3f ms", aNanoseconds / 1e6);
  if (aNanoseconds >= 1e3) return Format("%.2f us", aNanoseconds / 1e3);
  return Format("%.1f ns", aNanoseconds);
}

}  // namespace

void TRatioReporter::ReportRuns(const std::vector<Run>& aRuns) {
  ConsoleReporter::ReportRuns(aRuns);
  for (const Run& run : aRuns) {
    if (run.error_occurred) continue;
    const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (!single && !median) continue;
    TFigure figure;
    figure.Name = run.run_name.function_name;
    if (!run.run_name.args.empty()) figure.Name += "/" + run.run_name.args;
    figure.Nanoseconds = run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    if (const auto budget = run.counters.find("budget_ns"); budget != run.counters.end())
      figure.Budget = budget->second.value;
    if (const auto items = run.counters.find("items_per_second");
        items != run.counters.end() && items->second.value > 0)
      figure.ItemNanoseconds = 1e9 / items->second.value;
    FFigures.push_back(figure);
  }
}

void TRatioReporter::Finalize() {
  std::ostream& out = GetOutputStream();
  bool heading = false;
  for (const TFigure& production : FFigures) {
    if (!EndsWith(production.Name, ProductionSuffix)) continue;
    const std::string stem = production.Name.substr(0, production.Name.size() - ProductionSuffix.size());
    const auto baseline = std::find_if(FFigures.begin(), FFigures.end(),
                                       [&](const TFigure& f) { return f.Name == stem + std::string(BaselineSuffix); });
    if (baseline == FFigures.end() || baseline->Nanoseconds <= 0) continue;
    if (!heading) out << "\nProduction against baseline (CPU time):\n";
    heading = true;
    const bool perItem = production.ItemNanoseconds > 0 && baseline->ItemNanoseconds > 0;
    const double mine = perItem ? production.ItemNanoseconds : production.Nanoseconds;
    const double theirs = perItem ? baseline->ItemNanoseconds : baseline->Nanoseconds;
    out << "  " << stem << ": " << Time(mine) << " / " << Time(theirs) << (perItem ? " an item" : "") << " = "
        << Format("%.3f", mine / theirs) << '\n';
  }
  heading = false;
  for (const TFigure& figure : FFigures) {
    if (figure.Budget <= 0) continue;
    if (!heading) out << "\nAgainst the budget (CPU time):\n";
    heading = true;
    out << "  " << figure.Name << ": " << Time(figure.Nanoseconds) << " / " << Time(figure.Budget) << " = "
        << Format("%.3f", figure.Nanoseconds / figure.Budget) << '\n';
  }
  out.flush();
}

int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace tevix::bench
