#pragma once
// The readable net of a script's cube, painted as the runner's
// paint --net-cell-size paints it: 4 N C x 3 N C pixels, transparent where
// the net has no face.

#include <QImage>

#include <string>

#include "python/py_cube.h"

namespace tevix::python {

// 4, or at size 4 the least there, 8.
[[nodiscard]] int DefaultNetCellSize(int aCubeSize);

// Throws std::invalid_argument with the runner's line for a cell size out
// of range (from 8 at size 4, from 1 at other sizes, up to a net of MaxSide
// pixels across).
[[nodiscard]] QImage NetPicture(const TPyCube& aCube, int aCellSize);

// The picture's colours, row by row, 3 bytes a pixel (black where no face).
void CopyRgb(const QImage& aPicture, std::uint8_t* anOut);

void SaveNetPicture(const TPyCube& aCube, int aCellSize, const std::string& aFileName);

}  // namespace tevix::python
