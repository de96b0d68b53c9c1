#pragma once
// The cube's geometry, in one place: its size, how a cell is addressed, where
// the faces lie in space and in the cross net, which cells touch, how large
// a face picture and a face plane are, and which cell lies under a point of
// a face picture. Everything else (the cell tree's wiring, the steps, the
// symmetries, painting and picking, the texts) derives from it.
//
// A cube of size N has N x N cells a face, 6 N^2 in all; N is even, from 4
// to 1024, and 4 is the cube of 96 cells that the program starts with. A
// cell is (face, row, column): row 0 at the top and column 0 at the left of
// its face as the cross net shows it. Each face is also four panels, its
// quarters: panel 2 (row >= N/2) + (column >= N/2), and within a panel cell
// (row mod N/2) (N/2) + (column mod N/2); at size 4 that is the address
// (face, panel, cell) of the cell tree. The flat index of a cell is
// (face N + row) N + column.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tevix {

inline constexpr int FaceCountOfCube = 6;
// The cell tree's shape, the cube of size 4.
inline constexpr int PanelsPerFace = 4;
inline constexpr int CellsPerPanel = 4;
inline constexpr int CellCountOfCube = FaceCountOfCube * PanelsPerFace * CellsPerPanel;

inline constexpr int DefaultCubeSize = 4;
inline constexpr int MinCubeSize = 4;
inline constexpr int MaxCubeSize = 1024;

[[nodiscard]] constexpr bool IsValidCubeSize(int aSize) {
  return aSize >= MinCubeSize && aSize <= MaxCubeSize && aSize % 2 == 0;
}

// Cells of a cube of size aSize.
[[nodiscard]] constexpr std::int64_t CellCount(int aSize) {
  return std::int64_t{FaceCountOfCube} * aSize * aSize;
}

// The side in pixels of the face pictures of the cube of size 4 (and of the
// smallest picture the 3D view shows of any face).
inline constexpr int FacePictureSize = 512;
// The side of a face plane in the 3D scene's surface coordinates: the 3D
// view reports a press on a face as a point from (0, 0) to (400, 400).
inline constexpr int SurfaceSize = 400;

struct TCellAddress {
  int Face = 0;
  int Row = 0;
  int Column = 0;
  friend constexpr bool operator==(const TCellAddress&, const TCellAddress&) = default;
};

[[nodiscard]] constexpr bool IsInCube(int aSize, const TCellAddress& anAddress) {
  return anAddress.Face >= 0 && anAddress.Face < FaceCountOfCube && anAddress.Row >= 0 && anAddress.Row < aSize &&
         anAddress.Column >= 0 && anAddress.Column < aSize;
}

[[nodiscard]] constexpr std::int64_t FlatIndex(int aSize, const TCellAddress& anAddress) {
  return (std::int64_t{anAddress.Face} * aSize + anAddress.Row) * aSize + anAddress.Column;
}

[[nodiscard]] constexpr TCellAddress AddressOf(int aSize, std::int64_t aFlat) {
  const auto side = static_cast<std::int64_t>(aSize);
  return {static_cast<int>(aFlat / (side * side)), static_cast<int>(aFlat / side % side),
          static_cast<int>(aFlat % side)};
}

// Panels: the quarters of a face.
[[nodiscard]] constexpr int PanelOf(int aSize, int aRow, int aColumn) {
  return 2 * (aRow >= aSize / 2 ? 1 : 0) + (aColumn >= aSize / 2 ? 1 : 0);
}
[[nodiscard]] constexpr int CellInPanel(int aSize, int aRow, int aColumn) {
  const int half = aSize / 2;
  return aRow % half * half + aColumn % half;
}
[[nodiscard]] constexpr int RowOf(int aSize, int aPanel, int aCell) {
  const int half = aSize / 2;
  return half * (aPanel / 2) + aCell / half;
}
[[nodiscard]] constexpr int ColumnOf(int aSize, int aPanel, int aCell) {
  const int half = aSize / 2;
  return half * (aPanel % 2) + aCell % half;
}

// The cell tree's address (face, panel, cell) in the cube of size 4.
[[nodiscard]] constexpr int FaceRow(int aPanel, int aCell) { return RowOf(DefaultCubeSize, aPanel, aCell); }
[[nodiscard]] constexpr int FaceColumn(int aPanel, int aCell) { return ColumnOf(DefaultCubeSize, aPanel, aCell); }
[[nodiscard]] constexpr TCellAddress AddressOfCell(int aFace, int aPanel, int aCell) {
  return {aFace, FaceRow(aPanel, aCell), FaceColumn(aPanel, aCell)};
}
// The address order of the pattern and state texts: face 16 + panel 4 + cell.
[[nodiscard]] constexpr int CellIndex(int aFace, int aPanel, int aCell) {
  return aFace * PanelsPerFace * CellsPerPanel + aPanel * CellsPerPanel + aCell;
}
// The same for a cell of the cube of size 4 given by its face grid place.
[[nodiscard]] constexpr int CellIndex(const TCellAddress& anAddress) {
  return CellIndex(anAddress.Face, PanelOf(DefaultCubeSize, anAddress.Row, anAddress.Column),
                   CellInPanel(DefaultCubeSize, anAddress.Row, anAddress.Column));
}

// ---- the cube in space ---------------------------------------------------------
// The cross net folded round the unit cube [0,1]^3 (scaled by the size for
// cell corners), each face laid out by a corner O, a column direction U and
// a row direction V, so that no face is turned or mirrored against its
// neighbours in the net.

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
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{1, 1, 0}, {0, -1, 0}, {0, 0, 1}},
    {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}},
    {{0, 1, 1}, {1, 0, 0}, {0, -1, 0}},
}};

// Corner (aRow, aColumn) of the face grid of aFace, 0 to aSize each, as a
// point of the cube [0, aSize]^3.
[[nodiscard]] constexpr TVec3 CornerPoint(int aSize, int aFace, int aRow, int aColumn) {
  const TFaceFrame& f = FaceFrames[static_cast<std::size_t>(aFace)];
  return {f.O.X * aSize + f.U.X * aColumn + f.V.X * aRow, f.O.Y * aSize + f.U.Y * aColumn + f.V.Y * aRow,
          f.O.Z * aSize + f.U.Z * aColumn + f.V.Z * aRow};
}

// ---- the cross net ---------------------------------------------------------------
// 4 columns by 3 rows of face squares, every face upright.

struct TNetPosition {
  int Column;
  int Row;
};
inline constexpr std::array<TNetPosition, FaceCountOfCube> NetPositions{
    {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 2}}};
inline constexpr int NetColumns = 4;
inline constexpr int NetRows = 3;

// ---- neighbours ------------------------------------------------------------------
// Two cells are neighbours when their squares on the folded cube share a
// point (an edge or a corner): 8 for every cell but the 24 at the cube's
// corners, which have 7.

// The cell just across an edge of aFace: (aRow, aColumn) lies one step
// outside the face grid on exactly one side (row -1 or aSize, or column -1
// or aSize, the other coordinate inside); the result is the cell of the
// bordering face whose square shares that edge stretch. No value for a place
// outside on two sides (beyond a corner of the face) or not next to the face.
[[nodiscard]] std::optional<TCellAddress> CellAcross(int aSize, int aFace, int aRow, int aColumn);

struct TNeighbours {
  std::array<TCellAddress, 8> Cells{};
  int Count = 0;
};

// The neighbours of a cell, in the order of the eight steps (row - 1, column
// - 1), (row - 1, column), (row - 1, column + 1), (row, column - 1), (row,
// column + 1), (row + 1, column - 1), (row + 1, column), (row + 1, column +
// 1), each across an edge where it leaves the face, the one that would lie
// beyond a cube corner left out.
[[nodiscard]] TNeighbours NeighboursOf(int aSize, const TCellAddress& aCell);

// ---- face pictures and picking -----------------------------------------------
// A face picture of aFaceSide pixels holds its four panels in the quarters
// of q = aFaceSide / 2 pixels, and each panel its (N/2)^2 cells in squares
// of s = q / (N/2) pixels from the panel's top-left (whole pixels; what is
// left at a panel's right and bottom belongs to no cell). At size 4 this is
// how the cell tree's painting and picking divide a face.
//
// A picture too small to give every cell a pixel (s = 0) shares its pixels
// out: pixel x of a panel, along either axis, belongs to cell x (N/2) / q,
// so each cell has one pixel or none and a painter shows there the cell that
// picking finds (nearest sampling). At size 4 such a picture, under 4
// pixels, is one where the cell tree finds no cell at all.

// Side of a cell's square in a face picture of aFaceSide pixels; 0 when the
// picture is too small to give every cell a pixel.
[[nodiscard]] constexpr int CellSide(int aSize, int aFaceSide) { return aFaceSide / 2 / (aSize / 2); }

// The pixels a row or column of cells covers along one axis of a face
// picture: from Start, Length of them (0 for a cell left without a pixel).
struct TPixelSpan {
  int Start = 0;
  int Length = 0;
  friend constexpr bool operator==(const TPixelSpan&, const TPixelSpan&) = default;
};

// Where cell row (or column) anIndex lies along an axis of a face picture.
[[nodiscard]] constexpr TPixelSpan CellSpan(int aSize, int aFaceSide, int anIndex) {
  const int half = aSize / 2;
  const int q = aFaceSide / 2;
  const int s = CellSide(aSize, aFaceSide);
  const int panel = anIndex / half;
  const int j = anIndex % half;
  if (s > 0) return {q * panel + s * j, s};
  // The pixels x with x half / q = j: from ceil(j q / half) to ceil((j + 1) q / half).
  const int start = (j * q + half - 1) / half;
  const int end = ((j + 1) * q + half - 1) / half;
  return {q * panel + start, end - start};
}

// The cell row (or column) under pixel aPixel along an axis of a face
// picture; no value outside every cell's span.
[[nodiscard]] constexpr std::optional<int> CellAlong(int aSize, int aFaceSide, int aPixel) {
  const int half = aSize / 2;
  const int q = aFaceSide / 2;
  if (q <= 0 || aPixel < 0 || aPixel >= 2 * q) return std::nullopt;
  const int s = CellSide(aSize, aFaceSide);
  const int panel = aPixel / q;
  const int x = aPixel - q * panel;
  if (s == 0) return panel * half + x * half / q;
  if (x >= s * half) return std::nullopt;
  return panel * half + x / s;
}

struct TPixelRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  friend constexpr bool operator==(const TPixelRect&, const TPixelRect&) = default;
};

// Where cell (aRow, aColumn) lies in a face picture of aFaceSide pixels.
[[nodiscard]] constexpr TPixelRect CellPixels(int aSize, int aFaceSide, int aRow, int aColumn) {
  const TPixelSpan across = CellSpan(aSize, aFaceSide, aColumn);
  const TPixelSpan down = CellSpan(aSize, aFaceSide, aRow);
  return {across.Start, down.Start, across.Length, down.Length};
}

struct TFaceCell {
  int Row = 0;
  int Column = 0;
  friend constexpr bool operator==(const TFaceCell&, const TFaceCell&) = default;
};

// The cell under pixel (anX, anY) of a face picture of aFaceSide pixels;
// no value outside every cell's square.
[[nodiscard]] constexpr std::optional<TFaceCell> CellAtPixel(int aSize, int aFaceSide, int anX, int anY) {
  const auto column = CellAlong(aSize, aFaceSide, anX);
  const auto row = CellAlong(aSize, aFaceSide, anY);
  if (!column || !row) return std::nullopt;
  return TFaceCell{*row, *column};
}

}  // namespace tevix
