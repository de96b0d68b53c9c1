#pragma once
// An object's code read back into cells on a cube, the object alone: what
// a user who picks an object from a census sees. A plane code (x, and e,
// whose body is the plane's) is put in the middle of face 0; a corner code
// at the corner of face 0's top-left cell, as its chart places it; a
// whole-cube code where its cells are.
// For a code of an oscillator or spaceship this is the phase the code was
// made from.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/grid/cube_grid.h"
#include "engine/surveys/object_charts.h"

namespace tevix {

// The pictures of a code as its chart draws them: one sheet for a plane
// code, three (sheets 0 to 2, Row and Column from the corner) for a corner
// code; nothing for a whole-cube code or a text that is no code.
[[nodiscard]] std::optional<std::vector<TChartCell>> ObjectChartCells(std::string_view aCode);

// The cube of size aSize with the object alone; nothing when the code does
// not read or the object does not fit (a whole-cube code of another size).
[[nodiscard]] std::optional<TCubeGrid> ObjectAloneGrid(int aSize, std::string_view aCode);

}  // namespace tevix
