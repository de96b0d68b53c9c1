#include "app/workbench/population_history.h"

#include <algorithm>

namespace tevix {

void TPopulationHistory::Record(const TPopulation& aPopulation) {
  while (!FPoints.empty() && FPoints.back().Generation >= aPopulation.Generation) FPoints.pop_back();
  // A jump with no generations between (a redo, a session brought back)
  // starts the graph again rather than draw a line across.
  if (!FPoints.empty() && FPoints.back().Generation + 1 != aPopulation.Generation) FPoints.clear();
  FPoints.push_back(aPopulation);
  while (FPoints.size() > Capacity) FPoints.pop_front();
}

std::int64_t TPopulationHistory::Highest() const {
  std::int64_t highest = 0;
  for (const TPopulation& point : FPoints) highest = std::max({highest, point.Green, point.Red});
  return highest;
}

}  // namespace tevix
