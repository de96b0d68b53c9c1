#pragma once
// The 48 symmetries of the cube (24 rotations, 24 rotations with a
// reflection) as permutations of its 96 cells. They are built from the
// geometry, not typed in: every cell's centre in 3D from the folding of the
// cross net, and every signed permutation of the three axes applied to it.
// A symmetry keeps every neighbour set, so it commutes with the generation
// step: a pattern that comes back turned or mirrored is a cycle of the cube.
//
// The list is ordered by how plain a symmetry is, the identity first, then
// turns, then reflections; finders that have a choice name the first that
// fits.

#include <array>
#include <cstdint>
#include <string>

#include "engine/cube/cube_state.h"

namespace tevix {

inline constexpr int SymmetryCount = 48;

struct TSymmetry {
  // Cell k (CellIndex order) goes to cell Map[k].
  std::array<std::uint8_t, 96> Map{};
  // The 3x3 signed permutation matrix, about the cube's centre.
  std::array<std::array<int, 3>, 3> Matrix{};
  bool Rotation = false;  // keeps the handedness of the faces
  // For a user: "a quarter turn about the axis through faces 0 and 5,
  // clockwise seen from face 0".
  std::string Name;
  // The kind alone: "a quarter turn", "a reflection", "the identity".
  std::string Kind;
};

[[nodiscard]] const std::array<TSymmetry, SymmetryCount>& CubeSymmetries();

// aState moved cell by cell: both layers of cell k go to cell Map[k].
[[nodiscard]] TCubeState Apply(const TSymmetry& aSymmetry, const TCubeState& aState);

// The least image of aState under the 48 symmetries: two states are images
// of each other exactly when their canonical states are equal.
[[nodiscard]] TCubeState CanonicalState(const TCubeState& aState);

// The index of the first symmetry that takes aFrom to aTo, or -1.
[[nodiscard]] int SymmetryBetween(const TCubeState& aFrom, const TCubeState& aTo);

}  // namespace tevix
