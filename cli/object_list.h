#pragma once
// run --print objects: the Life objects of a state (engine/objects.h), one
// line "CODE COUNT" per code, the commonest first and equal counts by code;
// what cannot be named (unsettled objects, or a rule under which a state
// falls into no objects) is told in one warning.

#include <ostream>

#include "engine/grid/cube_grid.h"
#include "engine/rules/cube_rules.h"

namespace tevix::cli {

void PrintObjects(std::ostream& anOut, const TCubeGrid& aGrid, const TCubeRules& aRules);

}  // namespace tevix::cli
