#include "engine/surveys/object_alone.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/surveys/object_codes.h"

namespace tevix {

namespace {

// The body after the tag: "xs4_33" gives "33".
std::optional<std::string_view> Body(std::string_view aCode) {
  const std::size_t underscore = aCode.find('_');
  if (aCode.size() < 4 || underscore == std::string_view::npos) return std::nullopt;
  return aCode.substr(underscore + 1);
}

// A whole-cube code's cells: "w<tag>_<N>_<CELLS>", each cell a fixed
// number of base-32 digits.
std::optional<std::vector<std::int64_t>> CubeCells(int aSize, std::string_view aBody) {
  const std::size_t underscore = aBody.find('_');
  if (underscore == std::string_view::npos || aBody.substr(0, underscore) != std::to_string(aSize))
    return std::nullopt;
  const std::string_view digits = aBody.substr(underscore + 1);
  std::size_t width = 1;
  for (std::int64_t most = CellCount(aSize) - 1; most >= 32; most /= 32) ++width;
  if (digits.empty() || digits.size() % width != 0) return std::nullopt;
  std::vector<std::int64_t> cells;
  for (std::size_t at = 0; at < digits.size(); at += width) {
    std::int64_t value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
      const char c = digits[i];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'v' ? c - 'a' + 10 : -1;
      if (digit < 0) return std::nullopt;
      value = value * 32 + digit;
    }
    if (value >= CellCount(aSize)) return std::nullopt;
    cells.push_back(value);
  }
  return cells;
}

}  // namespace

std::optional<std::vector<TChartCell>> ObjectChartCells(std::string_view aCode) {
  const std::optional<std::string_view> body = Body(aCode);
  if (!body) return std::nullopt;
  if (aCode[0] == 'x' || aCode[0] == 'e') return WechslerCells(*body);
  if (aCode[0] != 'c') return std::nullopt;
  std::vector<TChartCell> cells;
  std::string_view rest = *body;
  for (int sheet = 0; sheet < 3; ++sheet) {
    const std::size_t underscore = rest.find('_');
    if ((sheet < 2) == (underscore == std::string_view::npos)) return std::nullopt;
    const std::string_view part = rest.substr(0, underscore);
    rest = sheet < 2 ? rest.substr(underscore + 1) : std::string_view();
    if (part.empty()) continue;
    const auto sheetCells = WechslerCells(part);
    if (!sheetCells) return std::nullopt;
    for (const TChartCell& cell : *sheetCells) cells.push_back({sheet, cell.Row, cell.Column});
  }
  return cells;
}

std::optional<TCubeGrid> ObjectAloneGrid(int aSize, std::string_view aCode) {
  if (aCode.empty()) return std::nullopt;
  TCubeGrid grid(aSize);
  if (aCode[0] == 'w') {
    const std::optional<std::string_view> body = Body(aCode);
    const auto cells = body ? CubeCells(aSize, *body) : std::nullopt;
    if (!cells) return std::nullopt;
    for (const std::int64_t cell : *cells) grid.SetGreen(cell, true);
    return grid;
  }
  const std::optional<std::vector<TChartCell>> cells = ObjectChartCells(aCode);
  if (!cells || cells->empty()) return std::nullopt;
  if (aCode[0] == 'c') {
    // The corner chart of face 0's top-left cell, and where each of its
    // places lies on the cube.
    const TCubeCharts charts(aSize);
    TChartReach reach;
    charts.Add(reach, 0);
    const TChart chart = charts.ChartOf(reach);
    if (chart.Kind != TChartKind::Corner) return std::nullopt;
    std::map<TChartCell, std::int32_t> at;
    for (const int face : chart.Faces)
      for (std::int32_t i = 0; i < aSize * aSize; ++i) {
        const std::int32_t cell = face * aSize * aSize + i;
        at.emplace(charts.Place(chart, cell), cell);
      }
    for (const TChartCell& cell : *cells) {
      const auto found = at.find(cell);
      if (found == at.end()) return std::nullopt;
      grid.SetGreen(found->second, true);
    }
    return grid;
  }
  int rows = 0;
  int columns = 0;
  for (const TChartCell& cell : *cells) {
    rows = std::max(rows, cell.Row + 1);
    columns = std::max(columns, cell.Column + 1);
  }
  if (rows > aSize || columns > aSize) return std::nullopt;
  const int top = (aSize - rows) / 2;
  const int left = (aSize - columns) / 2;
  for (const TChartCell& cell : *cells) grid.SetGreen(TCellAddress{0, top + cell.Row, left + cell.Column}, true);
  return grid;
}

}  // namespace tevix
