#pragma once
// Both layers of all 96 cells in 24 bytes: what undo keeps per step, what the
// cycle finders compare and hash, and what the many-cubes engine loads and
// stores. Cell k is face * 16 + panel * 4 + cell, the address order of the
// pattern and state texts.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/geometry/cube_geometry.h"

namespace tevix {

class TCubeLife;

struct TCubeState {
  std::uint64_t GreenLow = 0;   // cells 0 to 63
  std::uint64_t RedLow = 0;
  std::uint32_t GreenHigh = 0;  // cells 64 to 95
  std::uint32_t RedHigh = 0;

  [[nodiscard]] bool Green(int aCell) const;
  [[nodiscard]] bool Red(int aCell) const;
  void SetGreen(int aCell, bool aValue);
  void SetRed(int aCell, bool aValue);
  [[nodiscard]] int GreenCount() const;
  [[nodiscard]] int RedCount() const;
  [[nodiscard]] bool Empty() const { return (GreenLow | RedLow | GreenHigh | RedHigh) == 0; }

  friend bool operator==(const TCubeState&, const TCubeState&) = default;
};
static_assert(sizeof(TCubeState) == 24);

struct TCubeStateHash {
  [[nodiscard]] std::size_t operator()(const TCubeState& aState) const;
};

// Reads both layers of every cell; touches nothing else.
[[nodiscard]] TCubeState StateOf(const TCubeLife& aCube);
// Writes both layers of every cell; rules, options and the history stay.
void ApplyState(TCubeLife& aCube, const TCubeState& aState);

// The cube state text when it names every cell: 6 faces of 4 panels of 4
// values 0 to 3 (blanks around pieces allowed, as TCubeLife::SetState reads
// them). Any other text gives no value, where SetState would set what fits.
[[nodiscard]] std::optional<TCubeState> StateFromText(std::string_view aText);

}  // namespace tevix
