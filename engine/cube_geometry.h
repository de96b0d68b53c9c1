#pragma once
// The cube in space: the cross net folded round [0,4]^3, each face laid out
// by a corner O, a column direction U and a row direction V, so that no face
// is turned or mirrored against its neighbours in the net. The neighbour
// wiring and the cube's symmetries are both read from it.

#include <array>

#include "cube_life.h"

namespace tevix {

struct TVec3 {
  int X, Y, Z;
  friend constexpr bool operator==(const TVec3&, const TVec3&) = default;
};

struct TFaceFrame {
  TVec3 O, U, V;
};

inline constexpr std::array<TFaceFrame, FaceCountOfCube> FaceFrames{{
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0, 4, 0}, {1, 0, 0}, {0, 0, 1}},
    {{4, 4, 0}, {0, -1, 0}, {0, 0, 1}},
    {{4, 0, 0}, {-1, 0, 0}, {0, 0, 1}},
    {{0, 4, 4}, {1, 0, 0}, {0, -1, 0}},
}};

// A cell's place in its face grid: row 0 at the top, column 0 at the left.
constexpr int FaceRow(int aPanel, int aCell) { return 2 * (aPanel / 2) + aCell / 2; }
constexpr int FaceColumn(int aPanel, int aCell) { return 2 * (aPanel % 2) + aCell % 2; }

}  // namespace tevix
