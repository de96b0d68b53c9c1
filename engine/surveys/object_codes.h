#pragma once
// The names of Life objects (objects.h), from the cells of each phase of
// their cycle placed in their chart (object_charts.h). Every name is the
// shortest, then the least (in ASCII), of the texts of all phases under
// every symmetry of the chart, so it is the same from whichever phase,
// place and orientation the object is met in.
//
// An object on a face (2 cells or more from every edge throughout its
// cycle) gets the public code of the plane's census: xs<cells>_BODY for a
// still life, xp<period>_BODY for an oscillator, xq<period>_BODY for a
// spaceship, BODY the extended Wechsler form of a phase over the 8
// orientations of the plane:
// - the phase's box is cut into strips of 5 rows, top to bottom, joined by
//   "z";
// - each column of a strip is one character 0-9a-v, bit 0 its top row;
// - runs of empty columns: "w" for 2, "x" for 3, "y" and one character
//   0-9a-z for 4 to 39; empty columns at a strip's end are left out.
//
// Objects at an edge or a corner, and those no chart holds, get codes of
// their own, starting with "e", "c" and "w" where the plane's start with
// "x", and with the same class tags s<cells>, p<period>, q<period>:
// - e<tag>_<BODY>: across or beside an edge, the two faces unfolded into
//   one plane, which there is the plane itself: BODY as above over the
//   plane's 8 orientations, wherever the object sits against the edge (a
//   block across, beside or a cell from an edge is es4_33).
// - c<tag>_<F0>_<F1>_<F2>: around a corner, each of the three faces a
//   picture from the corner: rows by distance from the edge it shares with
//   the next face, columns by distance from the edge it shares with the
//   previous one, the corner's cell top left (not cut to a box; an empty
//   face is an empty text), over the 6 symmetries of the corner (turns
//   about it, and reflections, which also turn each picture over its
//   diagonal).
// - w<tag>_<N>_<CELLS>: on the whole cube of size N, over its 48
//   symmetries: the flat indices ((face N + row) N + column) of the living
//   cells, in increasing order, each as a fixed number of base-32 digits
//   (0-9a-v, as many as the largest index of the cube needs).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/surveys/object_charts.h"

namespace tevix {

enum class TObjectClass : std::uint8_t { Still, Oscillator, Spaceship, Unsettled };

// "still", "oscillator", "spaceship", "unsettled".
[[nodiscard]] std::string_view ObjectClassName(TObjectClass aClass);

// The extended Wechsler form of the picture whose top-left cell is row 0,
// column 0 and which reaches the largest row and column of aCells (rows and
// columns 0 or more; Sheet is not read).
[[nodiscard]] std::string WechslerBody(std::span<const TChartCell> aCells);

// The cells of an extended Wechsler form, row 0 and column 0 its top left;
// no value for a text that is not one.
[[nodiscard]] std::optional<std::vector<TChartCell>> WechslerCells(std::string_view aBody);

// True when code aLeft comes before aRight: shorter, or as long and less.
[[nodiscard]] bool CodeBefore(const std::string& aLeft, const std::string& aRight);

// An object as its code is made from: the living cells of each generation
// of its cycle (generation 0 first; one for a still life) placed in its
// chart, and with an edge's chart whether it is a spaceship that moves
// across the edge (then any flat map of its faces will do). Its class is
// not Unsettled.
struct TObjectPhases {
  TChartKind Chart = TChartKind::Face;
  TObjectClass Class = TObjectClass::Still;
  int Period = 1;
  bool Crossing = false;
  std::vector<std::vector<TChartCell>> Phases;
};
[[nodiscard]] std::string ObjectCode(int aSize, const TObjectPhases& anObject);

}  // namespace tevix
