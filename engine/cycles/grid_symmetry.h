#pragma once
// The 48 symmetries of the cube (symmetry.h, in the same order) at any
// size. Each lays every face onto a face, turned or mirrored; they are
// worked out from the geometry as CubeSymmetries() is, by moving cell
// centres in space with each symmetry's matrix, and at size 4 they are its
// permutations.
//
// A state's images are read row by row from four copies of each face (as
// it is, mirrored left to right, turned over its diagonal, both), so that
// comparing the 48 images of a large cube, or finding its least one, takes
// a few copies of the state rather than 48.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/geometry/cube_geometry.h"
#include "engine/grid/cube_grid.h"
#include "engine/cycles/symmetry.h"

namespace tevix {

// Where symmetry aSymmetry (an index into CubeSymmetries()) takes aCell.
[[nodiscard]] TCellAddress SymmetryImage(int aSize, int aSymmetry, const TCellAddress& aCell);

// All 48 images of one state.
class TGridImages {
 public:
  explicit TGridImages(const TCubeGrid& aGrid);

  // The state moved by symmetry aSymmetry: both layers of each cell go to
  // its image.
  [[nodiscard]] TCubeGrid Image(int aSymmetry) const;
  // The first symmetry whose image has the least encoding (grid_encoding.h).
  [[nodiscard]] int Least() const;
  // The first symmetry that takes the state to aGrid, or -1.
  [[nodiscard]] int Find(const TCubeGrid& aGrid) const;

 private:
  // How row aRow of face aFace of an image is read from the copies.
  struct TRowSource {
    int Face;      // of the state
    int Copy;      // 0 as it is, 1 mirrored, 2 turned over the diagonal, 3 both
    bool Upward;   // rows from the bottom
  };
  [[nodiscard]] const std::uint64_t* Row(int aSymmetry, bool aGreen, int aFace, int aRow) const;
  // For each symmetry and each face of an image, where its rows come from.
  static const std::array<std::array<TRowSource, FaceCountOfCube>, SymmetryCount>& Sources();

  int FSize;
  std::size_t FWordsPerRow;
  const std::array<std::array<TRowSource, FaceCountOfCube>, SymmetryCount>& FSources;
  std::array<std::vector<std::uint64_t>, 8> FCopies;  // copy * 2 + (red ? 1 : 0), TCubeGrid's layout
};

[[nodiscard]] TCubeGrid ApplySymmetry(int aSymmetry, const TCubeGrid& aGrid);
// The image of least encoding: two states are images of each other exactly
// when their canonical grids are equal.
[[nodiscard]] TCubeGrid CanonicalGrid(const TCubeGrid& aGrid);
// The first symmetry that takes aFrom to aTo, or -1.
[[nodiscard]] int SymmetryBetween(const TCubeGrid& aFrom, const TCubeGrid& aTo);

}  // namespace tevix
