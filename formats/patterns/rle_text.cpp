#include "formats/patterns/rle_text.h"

#include <algorithm>
#include <vector>

namespace tevix {

namespace {

// Gathers runs into lines no longer than RleLineLength, never splitting a run.
class TRleLines {
 public:
  void Run(std::int64_t aCount, char aTag) {
    std::string run = aCount == 1 ? std::string() : std::to_string(aCount);
    run += aTag;
    if (FLine.size() + run.size() > RleLineLength) {
      FText += FLine + '\n';
      FLine.clear();
    }
    FLine += run;
  }
  [[nodiscard]] std::string Finish() { return FText + FLine + '\n'; }

 private:
  std::string FText;
  std::string FLine;
};

}  // namespace

std::string RleText(const TLifePattern& aPattern) {
  std::string text = "x = " + std::to_string(aPattern.Width) + ", y = " + std::to_string(aPattern.Height);
  if (!aPattern.Rule.empty()) text += ", rule = " + aPattern.Rule;
  text += '\n';
  std::vector<TFaceCell> cells = aPattern.Cells;
  std::sort(cells.begin(), cells.end(), [](const TFaceCell& a, const TFaceCell& b) {
    return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
  });
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  TRleLines lines;
  std::int64_t row = 0;
  std::int64_t column = 0;
  for (std::size_t i = 0; i < cells.size();) {
    const TFaceCell& first = cells[i];
    if (first.Row > row) {
      lines.Run(first.Row - row, '$');
      row = first.Row;
      column = 0;
    }
    if (first.Column > column) lines.Run(first.Column - column, 'b');
    // The live run from here along the row.
    std::size_t end = i + 1;
    while (end < cells.size() && cells[end].Row == first.Row &&
           cells[end].Column == cells[end - 1].Column + 1)
      ++end;
    lines.Run(static_cast<std::int64_t>(end - i), 'o');
    column = first.Column + static_cast<std::int64_t>(end - i);
    i = end;
  }
  lines.Run(1, '!');
  return text + lines.Finish();
}

}  // namespace tevix
