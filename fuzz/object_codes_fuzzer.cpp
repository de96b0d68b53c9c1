// Object codes read back: the extended Wechsler form of a code's body
// (WechslerCells), as census files name objects by their codes.
// Properties: the reader accepts exactly the texts of the form's characters
// in which each "y" has a count after it, the same each time, and gives each
// cell once; the cells written again (WechslerBody) read back as the same
// cells, and that body is written again unchanged; a still life of those
// cells has one code whichever of the plane's 8 orientations and place it
// is met in, and the body of that code reads back as cells of the same
// code; the heap stays within a small multiple of the text and the cells.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/surveys/object_codes.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tevix;

constexpr std::string_view Characters = "0123456789abcdefghijklmnopqrstuvwxyz";

// Whether a text is of the form, worked out apart from the reader.
bool IsBody(std::string_view aText) {
  for (std::size_t i = 0; i < aText.size(); ++i) {
    const std::size_t value = Characters.find(aText[i]);
    if (value == std::string_view::npos) return false;
    if (aText[i] == 'y' && (++i == aText.size() || Characters.find(aText[i]) == std::string_view::npos)) return false;
  }
  return true;
}

std::vector<TChartCell> Sorted(std::vector<TChartCell> aCells) {
  std::sort(aCells.begin(), aCells.end());
  return aCells;
}

std::string StillLifeCode(const std::vector<TChartCell>& aCells) {
  TObjectPhases object;
  object.Phases.push_back(aCells);
  return ObjectCode(DefaultCubeSize, object);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::string_view text = fuzz::AsText(aData, aSize);
  const fuzz::TPeakMemory peak;
  const std::optional<std::vector<TChartCell>> cells = WechslerCells(text);
  fuzz::CheckPeak(peak, 2, aSize, cells ? cells->capacity() * sizeof(TChartCell) : 0);

  TEVIX_CHECK(WechslerCells(text) == cells);
  TEVIX_CHECK(cells.has_value() == IsBody(text));
  if (!cells) return 0;
  const std::vector<TChartCell> sorted = Sorted(*cells);
  TEVIX_CHECK(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
  int rows = 0;
  int columns = 0;
  for (const TChartCell& cell : sorted) {
    TEVIX_CHECK(cell.Sheet == 0 && cell.Row >= 0 && cell.Column >= 0);
    rows = std::max(rows, cell.Row + 1);
    columns = std::max(columns, cell.Column + 1);
  }
  // The writer takes a byte for each column of each strip of 5 rows: a
  // sparse body of a few bytes may stand for a box far too large.
  if (static_cast<std::int64_t>(rows / 5 + 1) * columns > (std::int64_t{1} << 22)) return 0;

  const std::string body = WechslerBody(sorted);
  const std::optional<std::vector<TChartCell>> back = WechslerCells(body);
  TEVIX_CHECK(back && Sorted(*back) == sorted);
  TEVIX_CHECK(WechslerBody(*back) == body);
  TEVIX_CHECK(body.size() <= aSize);

  if (sorted.empty() || sorted.size() > 200 || rows > 64 || columns > 64) return 0;
  const std::string code = StillLifeCode(sorted);
  TEVIX_CHECK(code.starts_with("xs" + std::to_string(sorted.size()) + "_"));
  const int orientation = aSize > 0 ? aData[aSize - 1] % 8 : 0;
  std::vector<TChartCell> turned;
  for (const TChartCell& cell : sorted) {
    int row = (orientation & 1) != 0 ? -cell.Row : cell.Row;
    int column = (orientation & 2) != 0 ? -cell.Column : cell.Column;
    if ((orientation & 4) != 0) std::swap(row, column);
    turned.push_back({0, row + 100, column + 7});
  }
  TEVIX_CHECK(StillLifeCode(turned) == code);
  const std::optional<std::vector<TChartCell>> named = WechslerCells(code.substr(code.find('_') + 1));
  TEVIX_CHECK(named && named->size() == sorted.size());
  TEVIX_CHECK(StillLifeCode(*named) == code);
  return 0;
}
