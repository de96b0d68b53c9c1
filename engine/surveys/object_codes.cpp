#include "engine/surveys/object_codes.h"

#include <algorithm>
#include <stdexcept>

#include "engine/cycles/grid_symmetry.h"
#include "engine/cycles/symmetry.h"

namespace tevix {

namespace {

constexpr std::string_view Digits = "0123456789abcdefghijklmnopqrstuvwxyz";

void AddEmptyColumns(std::string& aText, int aCount) {
  for (; aCount >= 40; aCount -= 39) aText += "yz";
  if (aCount == 1) aText += '0';
  if (aCount == 2) aText += 'w';
  if (aCount == 3) aText += 'x';
  if (aCount >= 4) {
    aText += 'y';
    aText += Digits[static_cast<std::size_t>(aCount - 4)];
  }
}

void KeepBest(std::string& aBest, std::string&& aCandidate, bool& aFound) {
  if (!aFound || CodeBefore(aCandidate, aBest)) aBest = std::move(aCandidate);
  aFound = true;
}

// The cells moved so that the least row and column are 0.
void ToTopLeft(std::vector<TChartCell>& aCells) {
  int row = aCells.front().Row;
  int column = aCells.front().Column;
  for (const TChartCell& cell : aCells) {
    row = std::min(row, cell.Row);
    column = std::min(column, cell.Column);
  }
  for (TChartCell& cell : aCells) {
    cell.Row -= row;
    cell.Column -= column;
  }
}

std::string Tag(const TObjectPhases& anObject) {
  switch (anObject.Class) {
    case TObjectClass::Still:
      return "s" + std::to_string(anObject.Phases.front().size());
    case TObjectClass::Oscillator:
      return "p" + std::to_string(anObject.Period);
    case TObjectClass::Spaceship:
      return "q" + std::to_string(anObject.Period);
    case TObjectClass::Unsettled:
      break;
  }
  throw std::invalid_argument("an unsettled object has no code");
}

// The 8 orientations of the plane.
std::string PlaneBody(const TObjectPhases& anObject) {
  std::string best;
  bool found = false;
  std::vector<TChartCell> cells;
  for (const auto& phase : anObject.Phases)
    for (int orientation = 0; orientation < 8; ++orientation) {
      cells.clear();
      for (const TChartCell& cell : phase) {
        int row = (orientation & 1) != 0 ? -cell.Row : cell.Row;
        int column = (orientation & 2) != 0 ? -cell.Column : cell.Column;
        if ((orientation & 4) != 0) std::swap(row, column);
        cells.push_back({0, row, column});
      }
      ToTopLeft(cells);
      KeepBest(best, WechslerBody(cells), found);
    }
  return best;
}

// The 6 symmetries of a corner: turns, and reflections that also swap
// each face's rows and columns.
std::string CornerBody(const TObjectPhases& anObject) {
  std::string best;
  bool found = false;
  std::array<std::vector<TChartCell>, 3> sheets;
  for (const auto& phase : anObject.Phases)
    for (int symmetry = 0; symmetry < 6; ++symmetry) {
      for (auto& sheet : sheets) sheet.clear();
      const bool reflected = symmetry >= 3;
      for (const TChartCell& cell : phase) {
        const int sheet = reflected ? (symmetry + 3 - cell.Sheet) % 3 : (cell.Sheet + symmetry) % 3;
        sheets[static_cast<std::size_t>(sheet)].push_back(
            reflected ? TChartCell{0, cell.Column, cell.Row} : TChartCell{0, cell.Row, cell.Column});
      }
      KeepBest(best, WechslerBody(sheets[0]) + "_" + WechslerBody(sheets[1]) + "_" + WechslerBody(sheets[2]), found);
    }
  return best;
}

// How each of the 48 symmetries lays each face onto a face: the image face,
// and whether rows and columns swap, rows run backwards, columns run
// backwards. It does not depend on the size: worked out at size 4.
struct TFaceImage {
  int Face;
  bool Swap;
  bool RowsBack;
  bool ColumnsBack;
};

const std::array<std::array<TFaceImage, FaceCountOfCube>, SymmetryCount>& FaceImages() {
  static const auto images = [] {
    std::array<std::array<TFaceImage, FaceCountOfCube>, SymmetryCount> all{};
    for (int s = 0; s < SymmetryCount; ++s)
      for (int f = 0; f < FaceCountOfCube; ++f) {
        const TCellAddress origin = SymmetryImage(DefaultCubeSize, s, {f, 0, 0});
        const TCellAddress down = SymmetryImage(DefaultCubeSize, s, {f, 1, 0});
        const TCellAddress right = SymmetryImage(DefaultCubeSize, s, {f, 0, 1});
        const bool swap = right.Row != origin.Row;
        all[static_cast<std::size_t>(s)][static_cast<std::size_t>(f)] = {
            origin.Face, swap, (swap ? right.Row : down.Row) < origin.Row,
            (swap ? down.Column : right.Column) < origin.Column};
      }
    return all;
  }();
  return images;
}

// The 48 symmetries of the cube.
std::string CubeBody(int aSize, const TObjectPhases& anObject) {
  int width = 1;
  for (std::int64_t largest = CellCount(aSize) - 1; largest >= 32; largest /= 32) ++width;
  std::string best;
  bool found = false;
  std::vector<std::int64_t> flat;
  for (const auto& phase : anObject.Phases)
    for (int symmetry = 0; symmetry < SymmetryCount; ++symmetry) {
      flat.clear();
      for (const TChartCell& cell : phase) {
        const TFaceImage& image =
            FaceImages()[static_cast<std::size_t>(symmetry)][static_cast<std::size_t>(cell.Sheet)];
        int row = image.Swap ? cell.Column : cell.Row;
        int column = image.Swap ? cell.Row : cell.Column;
        if (image.RowsBack) row = aSize - 1 - row;
        if (image.ColumnsBack) column = aSize - 1 - column;
        flat.push_back(FlatIndex(aSize, {image.Face, row, column}));
      }
      std::sort(flat.begin(), flat.end());
      std::string text(flat.size() * static_cast<std::size_t>(width), '0');
      for (std::size_t i = 0; i < flat.size(); ++i) {
        std::int64_t value = flat[i];
        for (int d = width - 1; d >= 0; --d, value /= 32)
          text[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(d)] =
              Digits[static_cast<std::size_t>(value % 32)];
      }
      KeepBest(best, std::move(text), found);
    }
  return best;
}

}  // namespace

std::string_view ObjectClassName(TObjectClass aClass) {
  switch (aClass) {
    case TObjectClass::Still:
      return "still";
    case TObjectClass::Oscillator:
      return "oscillator";
    case TObjectClass::Spaceship:
      return "spaceship";
    case TObjectClass::Unsettled:
      break;
  }
  return "unsettled";
}

bool CodeBefore(const std::string& aLeft, const std::string& aRight) {
  return aLeft.size() != aRight.size() ? aLeft.size() < aRight.size() : aLeft < aRight;
}

std::string WechslerBody(std::span<const TChartCell> aCells) {
  if (aCells.empty()) return {};
  int rows = 0;
  int columns = 0;
  for (const TChartCell& cell : aCells) {
    rows = std::max(rows, cell.Row + 1);
    columns = std::max(columns, cell.Column + 1);
  }
  const int strips = (rows + 4) / 5;
  std::vector<std::uint8_t> values(static_cast<std::size_t>(strips) * static_cast<std::size_t>(columns));
  for (const TChartCell& cell : aCells)
    values[static_cast<std::size_t>(cell.Row / 5) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(cell.Column)] |= static_cast<std::uint8_t>(1U << (cell.Row % 5));
  std::string text;
  for (int strip = 0; strip < strips; ++strip) {
    if (strip > 0) text += 'z';
    int empty = 0;
    for (int column = 0; column < columns; ++column) {
      const std::uint8_t value =
          values[static_cast<std::size_t>(strip) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)];
      if (value == 0) {
        ++empty;
        continue;
      }
      AddEmptyColumns(text, empty);
      empty = 0;
      text += Digits[value];
    }
  }
  return text;
}

std::optional<std::vector<TChartCell>> WechslerCells(std::string_view aBody) {
  std::vector<TChartCell> cells;
  int strip = 0;
  int column = 0;
  for (std::size_t i = 0; i < aBody.size(); ++i) {
    const char c = aBody[i];
    if (c == 'z') {
      ++strip;
      column = 0;
    } else if (c == 'w') {
      column += 2;
    } else if (c == 'x') {
      column += 3;
    } else if (c == 'y') {
      const std::size_t run = i + 1 < aBody.size() ? Digits.find(aBody[++i]) : std::string_view::npos;
      if (run == std::string_view::npos) return std::nullopt;
      column += 4 + static_cast<int>(run);
    } else {
      const std::size_t value = Digits.find(c);
      if (value == std::string_view::npos || value >= 32) return std::nullopt;
      for (int row = 0; row < 5; ++row)
        if ((value >> row & 1U) != 0) cells.push_back({0, 5 * strip + row, column});
      ++column;
    }
  }
  return cells;
}

std::string ObjectCode(int aSize, const TObjectPhases& anObject) {
  if (anObject.Phases.empty() || anObject.Phases.front().empty())
    throw std::invalid_argument("an object without cells has no code");
  const std::string tag = Tag(anObject);
  switch (anObject.Chart) {
    case TChartKind::Face:
      return "x" + tag + "_" + PlaneBody(anObject);
    case TChartKind::Edge:
      // Across an edge, away from corners, the unfolded faces are the plane
      // itself: where the object sits against the edge does not change it.
      return "e" + tag + "_" + PlaneBody(anObject);
    case TChartKind::Corner:
      return "c" + tag + "_" + CornerBody(anObject);
    case TChartKind::Cube:
      break;
  }
  return "w" + tag + "_" + std::to_string(aSize) + "_" + CubeBody(aSize, anObject);
}

}  // namespace tevix
