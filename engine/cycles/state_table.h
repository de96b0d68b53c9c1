#pragma once
// A set of cube states, each remembered with the position it was added at:
// the states sit in a vector, the hash slots hold only 32-bit positions, so
// a million states take some 32 MB (std::unordered_map would take twice
// that and more).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/cube/cube_state.h"

namespace tevix {

class TStateTable {
 public:
  [[nodiscard]] std::size_t Size() const { return FStates.size(); }
  [[nodiscard]] const TCubeState& operator[](std::size_t aPosition) const { return FStates[aPosition]; }

  // The position of aState, if it was added.
  [[nodiscard]] std::optional<std::size_t> Find(const TCubeState& aState) const {
    if (FSlots.empty()) return std::nullopt;
    for (std::size_t slot = Slot(aState);; slot = (slot + 1) & (FSlots.size() - 1)) {
      const std::uint32_t entry = FSlots[slot];
      if (entry == 0) return std::nullopt;
      if (FStates[entry - 1] == aState) return entry - 1;
    }
  }

  // The most states a table holds.
  static constexpr std::size_t Capacity = 0x7FFF'FFFF;

  // Adds aState at the next position; it must not be in the table yet, and
  // the table must hold fewer than Capacity states.
  void Add(const TCubeState& aState) {
    if ((FStates.size() + 1) * 2 > FSlots.size()) Grow();
    FStates.push_back(aState);
    Place(FStates.size());
  }

  void Clear() {
    FStates = {};
    FSlots = {};
  }

 private:
  [[nodiscard]] std::size_t Slot(const TCubeState& aState) const {
    return TCubeStateHash{}(aState) & (FSlots.size() - 1);
  }

  void Place(std::size_t anEntry) {
    std::size_t slot = Slot(FStates[anEntry - 1]);
    while (FSlots[slot] != 0) slot = (slot + 1) & (FSlots.size() - 1);
    FSlots[slot] = static_cast<std::uint32_t>(anEntry);
  }

  void Grow() {
    FSlots.assign(FSlots.empty() ? 64 : FSlots.size() * 2, 0);
    for (std::size_t entry = 1; entry <= FStates.size(); ++entry) Place(entry);
  }

  std::vector<TCubeState> FStates;
  std::vector<std::uint32_t> FSlots;  // position + 1; 0 is free
};

}  // namespace tevix
