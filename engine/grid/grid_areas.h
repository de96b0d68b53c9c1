#pragma once
// Changes to a grid by areas of its faces: clearing a rectangle of cells,
// and the whole cube carried to another size with every face kept in the
// middle of its new face (a larger face has the old one centred in it, a
// smaller face the middle of the old one), so that a pattern survives a
// change of size as a Life program's universe grows and shrinks round it.

#include "engine/geometry/face_area.h"
#include "engine/grid/cube_grid.h"

namespace tevix {

// Both layers of every cell of anArea off; what lies beyond the face is
// ignored.
void ClearArea(TCubeGrid& aGrid, const TFaceArea& anArea);

// aGrid at size aSize (a valid cube size), face by face, both layers.
[[nodiscard]] TCubeGrid ResizedGrid(const TCubeGrid& aGrid, int aSize);

}  // namespace tevix
