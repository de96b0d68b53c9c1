#pragma once
// The neighbours of the cube of size 4 as cell indices (CellIndex, the
// address order of TCubeState), read once from NeighboursOf: the one table
// that every step of that cube counts with (TCubeLife::Process, TCubeStep
// and the lanes). The cell tree keeps its own lists, in the order its wiring
// gives them; they hold the same cells.
//
// The counting steps add, for every living cell, one increment: a word
// vector with a 1 in the 4-bit slot of each cell that lists it. After that
// every slot holds its cell's count of living neighbours (at most 8, so no
// slot carries into the next).

#include <array>
#include <cstdint>

#include "engine/geometry/cube_geometry.h"

namespace tevix {

// What a list of 7 holds in its eighth place.
inline constexpr std::uint8_t NoNeighbour = CellCountOfCube;

struct TCubeNeighbours {
  std::array<std::array<std::uint8_t, 8>, CellCountOfCube> Cells{};  // padded with NoNeighbour
  std::array<std::uint8_t, CellCountOfCube> Count{};                 // 7 or 8
};

inline constexpr int CountSlotBits = 4;
inline constexpr int CountSlotsPerWord = 64 / CountSlotBits;
inline constexpr std::size_t CountWords = CellCountOfCube / CountSlotsPerWord;
static_assert(CellCountOfCube % CountSlotsPerWord == 0);

// Every cell's count, a 4-bit slot each.
using TNeighbourCounts = std::array<std::uint64_t, CountWords>;

struct TCountTables {
  std::array<TNeighbourCounts, CellCountOfCube> Increments{};
  TNeighbourCounts Corners{};  // a 1 in the slot of each cell with seven neighbours
};

[[nodiscard]] const TCubeNeighbours& CubeNeighbours();
[[nodiscard]] const TCountTables& CountTables();

[[nodiscard]] inline unsigned CountOf(const TNeighbourCounts& aCounts, std::size_t aCell) {
  return static_cast<unsigned>(aCounts[aCell / CountSlotsPerWord] >> (CountSlotBits * (aCell % CountSlotsPerWord))) &
         15U;
}

}  // namespace tevix
