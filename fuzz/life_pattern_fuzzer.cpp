// Life patterns (RLE and plaintext), as pasted from the clipboard or given
// to the runner.
// Properties: the reader refuses or accepts, the same each time; a refusal
// names a line of the text; the cells are kept row by row, each once, inside
// the pattern's box; the cells written back as RLE (runs, counts, lines
// wrapped, the header's box and rule) and as plaintext read as the same
// cells and box; pasting places or leaves out every live cell; the heap
// stays within a small multiple of the text and the cells.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/patterns/life_pattern.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tevix;

bool Before(const TFaceCell& aLeft, const TFaceCell& aRight) {
  return aLeft.Row != aRight.Row ? aLeft.Row < aRight.Row : aLeft.Column < aRight.Column;
}

// Adds "<count><tag>", the count left out for 1, breaking lines before 70.
void AddRun(std::string& aText, std::size_t& aLineStart, std::int64_t aCount, char aTag) {
  if (aCount <= 0) return;
  const std::string run = (aCount == 1 ? std::string() : std::to_string(aCount)) + aTag;
  if (aText.size() - aLineStart + run.size() > 70) {
    aText += '\n';
    aLineStart = aText.size();
  }
  aText += run;
}

std::string RleOf(const TLifePattern& aPattern, bool aWithHeader) {
  std::string text = "#N written back\n";
  if (aWithHeader) {
    text += "x = " + std::to_string(aPattern.Width) + ", y = " + std::to_string(aPattern.Height);
    if (!aPattern.Rule.empty()) text += ", rule = " + aPattern.Rule;
    text += '\n';
  } else if (!aPattern.Rule.empty()) {
    text += "#r " + aPattern.Rule + '\n';
  }
  std::size_t lineStart = text.size();
  std::int64_t row = 0;
  std::int64_t column = 0;
  std::int64_t live = 0;  // a run of live cells not yet written, ending at column
  for (const TFaceCell& cell : aPattern.Cells) {
    if (cell.Row == row && cell.Column == column) {
      ++live;
      ++column;
      continue;
    }
    AddRun(text, lineStart, live, 'o');
    live = 0;
    if (cell.Row != row) {
      AddRun(text, lineStart, cell.Row - row, '$');
      row = cell.Row;
      column = 0;
    }
    AddRun(text, lineStart, cell.Column - column, 'b');
    column = cell.Column + 1;
    live = 1;
  }
  AddRun(text, lineStart, live, 'o');
  return text + "!\n";
}

std::string PlaintextOf(const TLifePattern& aPattern) {
  const auto width = static_cast<std::size_t>(aPattern.Width);
  std::string text = "!Name: written back\r\n";
  std::string row(width, '.');
  auto cell = aPattern.Cells.begin();
  for (std::int64_t r = 0; r < aPattern.Height; ++r) {
    std::fill(row.begin(), row.end(), '.');
    for (; cell != aPattern.Cells.end() && cell->Row == r; ++cell) row[static_cast<std::size_t>(cell->Column)] = 'O';
    text += row + "\r\n";
  }
  return text;
}

void CheckSame(const TLifePattern& aRead, const TLifePattern& anOriginal, TLifePatternFormat aFormat) {
  TEVIX_CHECK(aRead.Format == aFormat);
  TEVIX_CHECK(aRead.Cells == anOriginal.Cells);
  TEVIX_CHECK(aRead.CellsBeyond == 0);
  TEVIX_CHECK(aRead.Width == anOriginal.Width);
  TEVIX_CHECK(aRead.Height == anOriginal.Height);
}

struct TOutcome {
  std::optional<TLifePattern> Pattern;
  std::string Error;
  int Line = 0;
};

TOutcome Read(std::string_view aText) {
  try {
    return {ParseLifePattern(aText), {}, 0};
  } catch (const TLifePatternError& error) {
    return {std::nullopt, error.what(), error.Line()};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::string_view text = fuzz::AsText(aData, aSize);
  const fuzz::TPeakMemory peak;
  const TOutcome outcome = Read(text);
  const std::size_t kept = outcome.Pattern ? outcome.Pattern->Cells.capacity() * sizeof(TFaceCell) : 0;
  fuzz::CheckPeak(peak, 4, aSize, kept);

  const TOutcome again = Read(text);
  TEVIX_CHECK(again.Error == outcome.Error);
  if (!outcome.Pattern) {
    TEVIX_CHECK(!again.Pattern);
    TEVIX_CHECK(outcome.Error.starts_with("line " + std::to_string(outcome.Line) + ": "));
    fuzz::CheckLineExists(static_cast<std::uint64_t>(outcome.Line), text, outcome.Error, true);
    return 0;
  }
  const TLifePattern& pattern = *outcome.Pattern;
  TEVIX_CHECK(again.Pattern && again.Pattern->Cells == pattern.Cells && again.Pattern->Rule == pattern.Rule &&
              again.Pattern->Width == pattern.Width && again.Pattern->Height == pattern.Height &&
              again.Pattern->CellsBeyond == pattern.CellsBeyond && again.Pattern->Format == pattern.Format);

  for (std::size_t i = 0; i < pattern.Cells.size(); ++i) {
    const TFaceCell& cell = pattern.Cells[i];
    TEVIX_CHECK(cell.Row >= 0 && cell.Row < MaxCubeSize && cell.Column >= 0 && cell.Column < MaxCubeSize);
    TEVIX_CHECK(cell.Row < pattern.Height && cell.Column < pattern.Width);
    TEVIX_CHECK(i == 0 || Before(pattern.Cells[i - 1], cell));
  }
  TEVIX_CHECK(pattern.CellsBeyond >= 0);
  TEVIX_CHECK(pattern.CellsBeyond == 0 || pattern.Width > MaxCubeSize || pattern.Height > MaxCubeSize);
  TEVIX_CHECK(pattern.Rule.find_first_of("\r\n") == std::string::npos);

  // The rule goes back into the header when no comma splits it there.
  const bool headerFits = pattern.Width <= 1'000'000'000 && pattern.Height <= 1'000'000'000;
  if (pattern.CellsBeyond == 0 && headerFits && pattern.Rule.find(',') == std::string::npos) {
    const std::string rle = RleOf(pattern, true);
    const TOutcome back = Read(rle);
    TEVIX_CHECK(back.Pattern.has_value());
    CheckSame(*back.Pattern, pattern, TLifePatternFormat::Rle);
    TEVIX_CHECK(back.Pattern->Rule == pattern.Rule);
  }
  if (pattern.CellsBeyond == 0) {
    // Without a header the box is the cells' own.
    const TOutcome back = Read(RleOf(pattern, false));
    TEVIX_CHECK(back.Pattern.has_value());
    TEVIX_CHECK(back.Pattern->Cells == pattern.Cells);
    TEVIX_CHECK(back.Pattern->Rule == pattern.Rule);
  }
  if (pattern.Width >= 1 && pattern.Height >= 1 && pattern.Width <= MaxCubeSize && pattern.Height <= MaxCubeSize &&
      pattern.Width * pattern.Height <= (1 << 18)) {
    const TOutcome back = Read(PlaintextOf(pattern));
    TEVIX_CHECK(back.Pattern.has_value());
    CheckSame(*back.Pattern, pattern, TLifePatternFormat::Plaintext);
  }

  TCubeGrid grid(4);
  const TCellAddress topLeft{static_cast<int>(aSize % 6), static_cast<int>(aSize % 4), static_cast<int>(aSize / 4 % 4)};
  const TPasteOutcome pasted = PasteLifePattern(grid, pattern, topLeft);
  TEVIX_CHECK(pasted.Placed + pasted.Clipped == pattern.LiveCount());
  TEVIX_CHECK(grid.GreenCount() == pasted.Placed);
  TEVIX_CHECK(grid.RedCount() == 0);
  return 0;
}
