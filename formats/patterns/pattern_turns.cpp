#include "formats/patterns/pattern_turns.h"

namespace tevix {

TLifePattern TurnedPattern(const TLifePattern& aPattern, TPatternTurn aTurn) {
  const bool quarter = aTurn == TPatternTurn::Clockwise || aTurn == TPatternTurn::Anticlockwise;
  TLifePattern turned = aPattern;
  turned.Cells.clear();
  if (quarter) std::swap(turned.Width, turned.Height);
  const std::int64_t width = aPattern.Width;
  const std::int64_t height = aPattern.Height;
  for (const TFaceCell& cell : aPattern.Cells) {
    std::int64_t row = cell.Row;
    std::int64_t column = cell.Column;
    switch (aTurn) {
      case TPatternTurn::Clockwise:
        row = cell.Column;
        column = height - 1 - cell.Row;
        break;
      case TPatternTurn::Anticlockwise:
        row = width - 1 - cell.Column;
        column = cell.Row;
        break;
      case TPatternTurn::FlipLeftRight:
        column = width - 1 - cell.Column;
        break;
      case TPatternTurn::FlipTopBottom:
        row = height - 1 - cell.Row;
        break;
    }
    if (row < MaxCubeSize && column < MaxCubeSize)
      turned.Cells.push_back({static_cast<int>(row), static_cast<int>(column)});
    else
      ++turned.CellsBeyond;
  }
  return turned;
}

}  // namespace tevix
