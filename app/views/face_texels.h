#pragma once
// The cells of a face as the 3D view's state texture holds them: one byte a
// cell, row 0 first and column 0 first in each row, the state value
// (green + 2 red, 0 to 3) times 85, so that a texture read gives the state
// as a third of it (0, 1/3, 2/3, 1). Only the state goes to the GPU each
// generation; the shader draws discs, squares and grid lines from it.

#include <cstdint>
#include <span>

#include "engine/grid/cube_grid.h"

namespace tevix {

inline constexpr int TexelsPerState = 85;

// Fills aTexels (aGrid.Size() squared bytes) with face aFace of aGrid.
void FaceTexels(const TCubeGrid& aGrid, int aFace, std::span<std::uint8_t> aTexels);

}  // namespace tevix
