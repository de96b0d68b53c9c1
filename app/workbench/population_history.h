#pragma once
// The green and red populations over the run, for the population graph:
// the last Capacity generations, oldest first. A count told for a
// generation at or before the newest one kept (an edit, undo, a load)
// replaces what was kept from that generation on, and one that skips
// generations starts the history again, so the graph always shows the
// history that led to the cube on screen.

#include <cstdint>
#include <deque>
#include <optional>

namespace tevix {

struct TPopulation {
  std::uint64_t Generation = 0;
  std::int64_t Green = 0;
  std::int64_t Red = 0;

  friend bool operator==(const TPopulation&, const TPopulation&) = default;
};

class TPopulationHistory {
 public:
  static constexpr std::size_t Capacity = 10000;

  void Record(const TPopulation& aPopulation);
  void Clear() { FPoints.clear(); }
  [[nodiscard]] const std::deque<TPopulation>& Points() const { return FPoints; }
  // The largest count of either layer kept, for the graph's scale.
  [[nodiscard]] std::int64_t Highest() const;

 private:
  std::deque<TPopulation> FPoints;
};

}  // namespace tevix
