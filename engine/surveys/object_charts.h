#pragma once
// Where an object lies on the cube, as a map a Life user could draw it on.
// Away from the edges a face is a piece of the plane. Across an edge the
// surface is flat too: the two faces unfold into one plane. Only at the 8
// corners, where three faces meet and a cell has 7 neighbours, is there no
// flat map; there the three faces are three quarters of a plane around the
// corner, the fourth quarter left out and its two sides joined.
//
// An object's chart is the smallest of these that holds it with a margin of
// 2 cells from every edge the chart does not contain: then every cell whose
// next value its cells decide lies in the chart with the neighbours the
// chart gives it, so it evolves in the chart as on the cube, at any size and
// wherever it sits. An object that no chart holds is placed on the whole
// cube.
//
// Places in each chart:
// - face: row and column of the face;
// - edge: Row is the distance from the edge, counted 0, 1, ... into the
//   second face and -1, -2, ... into the first; Column runs along the edge;
// - corner: Sheet k (0 to 2) is one of the three faces, each sharing an
//   edge with the next (2 with 0); Row is the distance from the edge k
//   shares with face k + 1, Column from the edge it shares with face k - 1.
//   Cell (k, 0, t) lies across the edge from (k + 1, t, 0);
// - cube: Sheet, Row and Column are face, row and column.

#include <array>
#include <cstdint>

#include "engine/geometry/cube_geometry.h"

namespace tevix {

enum class TChartKind : std::uint8_t { Face, Edge, Corner, Cube };

struct TChart {
  TChartKind Kind = TChartKind::Cube;
  // Face: the face. Edge: its first and second face. Corner: the three faces.
  std::array<int, 3> Faces{-1, -1, -1};
};

struct TChartCell {
  int Sheet = 0;
  int Row = 0;
  int Column = 0;
  friend constexpr auto operator<=>(const TChartCell&, const TChartCell&) = default;
};

// The faces an object's cells lie on and the edges they come within 2
// cells of, gathered cell by cell.
struct TChartReach {
  std::uint8_t Faces = 0;   // bit f: a cell on face f
  std::uint64_t Edges = 0;  // bit 6 a + b (a < b): near the edge of faces a and b
  friend constexpr bool operator==(const TChartReach&, const TChartReach&) = default;
};

class TCubeCharts {
 public:
  explicit TCubeCharts(int aSize);

  [[nodiscard]] int Size() const { return FSize; }

  void Add(TChartReach& aReach, std::int32_t aCell) const;
  [[nodiscard]] TChart ChartOf(const TChartReach& aReach) const;
  // A flat map of the faces in aFaces (bit f for face f), whatever the
  // margins: one face, or two that share an edge unfolded; else the cube.
  // Where a spaceship is seen to have moved.
  [[nodiscard]] TChart Unfolded(unsigned aFaces) const;
  // Where cell aCell lies in aChart, which holds it.
  [[nodiscard]] TChartCell Place(const TChart& aChart, std::int32_t aCell) const;

 private:
  using TVec = std::array<int, 3>;
  struct TFacePlane {
    int Axis;     // the coordinate the face keeps
    int Sign;     // its outward normal: +1 or -1 along Axis
    int Level;    // twice its value of that coordinate
    TVec Origin;  // twice its corner O times the size
  };
  // Twice the centre of a cell, in the cube [0, size]^3.
  [[nodiscard]] TVec Centre(int aFace, int aRow, int aColumn) const;

  int FSize;
  std::array<TFacePlane, FaceCountOfCube> FPlanes{};
  // The face across each side of a face: above row 0, below the last row,
  // left of column 0, right of the last column.
  std::array<std::array<int, 4>, FaceCountOfCube> FAcross{};
};

}  // namespace tevix
