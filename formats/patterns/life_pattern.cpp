#include "formats/patterns/life_pattern.h"

#include <algorithm>
#include <utility>

#include "engine/support/text_utils.h"

namespace tevix {

namespace {

// A run longer than any pattern's: guards the sums against overflow.
constexpr std::int64_t MaxRunCount = 1'000'000'000;

std::string ShownChar(char aChar) {
  const auto code = static_cast<unsigned char>(aChar);
  if (code < 32 || code > 126) {
    constexpr char Hex[] = "0123456789ABCDEF";
    return std::string("the byte 0x") + Hex[code >> 4] + Hex[code & 15];
  }
  return std::string("\"") + aChar + '"';
}

// The lines of a text one at a time, each with its number and without its
// line end (LF, CR LF, or CR as older Mac files have): a text of millions
// of lines costs nothing beyond itself.
struct TLine {
  int Number = 0;
  std::string_view Text;
};

class TPatternLines {
 public:
  explicit TPatternLines(std::string_view aText) : FText(aText) {
    if (FText.starts_with("\xEF\xBB\xBF")) FText.remove_prefix(3);
  }

  bool Next(TLine& aLine) {
    if (FAt >= FText.size()) return false;
    const std::size_t end = std::min(FText.find_first_of("\r\n", FAt), FText.size());
    aLine = {++FNumber, FText.substr(FAt, end - FAt)};
    FAt = end + (FText.substr(end, 2) == "\r\n" ? 2 : 1);
    return true;
  }

  // Of the line given last; 0 before the first.
  [[nodiscard]] int Number() const { return FNumber; }

 private:
  std::string_view FText;
  std::size_t FAt = 0;
  int FNumber = 0;
};

// Collects live cells, keeping those a face can hold.
class TCellSink {
 public:
  explicit TCellSink(TLifePattern& aPattern) : FPattern(aPattern) {}

  void Live(std::int64_t aRow, std::int64_t aColumn, std::int64_t aCount) {
    if (aCount <= 0) return;
    FPattern.Width = std::max(FPattern.Width, aColumn + aCount);
    FPattern.Height = std::max(FPattern.Height, aRow + 1);
    const std::int64_t kept = aRow < MaxCubeSize ? std::clamp<std::int64_t>(MaxCubeSize - aColumn, 0, aCount) : 0;
    for (std::int64_t c = aColumn; c < aColumn + kept; ++c)
      FPattern.Cells.push_back({static_cast<int>(aRow), static_cast<int>(c)});
    FPattern.CellsBeyond += aCount - kept;
  }

 private:
  TLifePattern& FPattern;
};

bool IsPlaintextRow(std::string_view aLine) {
  return !aLine.empty() && aLine.find_first_not_of(".O") == std::string_view::npos;
}

bool IsRleHeader(std::string_view aLine) {
  aLine = Trim(aLine);
  if (aLine.empty() || aLine.front() != 'x') return false;
  return Trim(aLine.substr(1)).starts_with('=');
}

TLifePattern ParsePlaintext(std::string_view aText) {
  TLifePattern pattern;
  pattern.Format = TLifePatternFormat::Plaintext;
  TCellSink sink(pattern);
  std::int64_t row = 0;
  std::int64_t rows = 0;  // up to the last line with a cell
  bool anyRow = false;
  TPatternLines lines(aText);
  for (TLine line; lines.Next(line);) {
    if (line.Text.starts_with('!')) continue;
    const std::string_view text = Trim(line.Text);
    if (!text.empty()) {
      anyRow = true;
      for (std::size_t c = 0; c < text.size(); ++c) {
        if (text[c] == 'O') {
          sink.Live(row, static_cast<std::int64_t>(c), 1);
        } else if (text[c] != '.') {
          throw TLifePatternError(line.Number, ShownChar(text[c]) + " is no plaintext cell (\".\" dead, \"O\" live)");
        }
      }
      pattern.Width = std::max(pattern.Width, static_cast<std::int64_t>(text.size()));
      rows = row + 1;
    }
    if (anyRow) ++row;
  }
  pattern.Height = std::max(pattern.Height, rows);
  return pattern;
}

std::int64_t HeaderNumber(int aLine, std::string_view aKey, std::string_view aValue) {
  std::int64_t value = 0;
  if (aValue.empty() || aValue.size() > 10 || aValue.find_first_not_of("0123456789") != std::string_view::npos ||
      (value = std::stoll(std::string(aValue))) > MaxRunCount)
    throw TLifePatternError(aLine, "the header's " + std::string(aKey) + " is no size (got \"" +
                                       std::string(aValue) + "\")");
  return value;
}

void ParseRleHeader(const TLine& aLine, TLifePattern& aPattern) {
  for (const std::string_view item : SplitByDelimiter(aLine.Text, ",")) {
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos)
      throw TLifePatternError(aLine.Number, "the header's \"" + std::string(Trim(item)) +
                                                "\" is no \"name = value\" (as in \"x = 3, y = 3, rule = B3/S23\")");
    const std::string_view key = Trim(item.substr(0, equals));
    const std::string_view value = Trim(item.substr(equals + 1));
    if (key == "x") {
      aPattern.Width = HeaderNumber(aLine.Number, key, value);
    } else if (key == "y") {
      aPattern.Height = HeaderNumber(aLine.Number, key, value);
    } else if (key == "rule") {
      aPattern.Rule = value;
    }
  }
}

TLifePattern ParseRle(std::string_view aText) {
  TLifePattern pattern;
  pattern.Format = TLifePatternFormat::Rle;
  TCellSink sink(pattern);
  std::int64_t row = 0;
  std::int64_t column = 0;
  std::int64_t count = 0;
  int countLine = 0;  // of a count being read; 0 for none
  bool header = false;
  bool cells = false;  // any run read
  TPatternLines lines(aText);
  for (TLine line; lines.Next(line);) {
    if (line.Text.starts_with('#')) {
      if (pattern.Rule.empty() && (line.Text.starts_with("#r ") || line.Text.starts_with("#r\t")))
        pattern.Rule = Trim(line.Text.substr(2));
      continue;
    }
    if (!header && !cells && IsRleHeader(line.Text)) {
      ParseRleHeader(line, pattern);
      header = true;
      continue;
    }
    for (const char c : line.Text) {
      if (c >= '0' && c <= '9') {
        count = count * 10 + (c - '0');
        countLine = line.Number;
        if (count > MaxRunCount)
          throw TLifePatternError(line.Number, "a run of more than " + GroupedNumber(MaxRunCount) + " cells");
        continue;
      }
      if (static_cast<unsigned char>(c) <= 32) continue;
      if (countLine != 0 && count == 0) throw TLifePatternError(countLine, "a run of 0 cells (a count is 1 or more)");
      const std::int64_t n = countLine != 0 ? count : 1;
      count = 0;
      countLine = 0;
      cells = true;
      switch (c) {
        case 'b':
          column += n;
          break;
        case 'o':
          sink.Live(row, column, n);
          column += n;
          break;
        case '$':
          row += n;
          column = 0;
          break;
        case '!':
          pattern.Height = std::max(pattern.Height, row + (column > 0 ? 1 : 0));
          return pattern;
        default:
          throw TLifePatternError(line.Number,
                                  ShownChar(c) + " is no RLE cell (\"b\" dead, \"o\" live, \"$\" a row's end, \"!\" "
                                             "the pattern's end)");
      }
    }
  }
  if (countLine != 0) throw TLifePatternError(countLine, "a count with no cell after it");
  if (!cells && !header) throw TLifePatternError(std::max(1, lines.Number()), "no pattern");
  pattern.Height = std::max(pattern.Height, row + (column > 0 ? 1 : 0));
  return pattern;
}

}  // namespace

TLifePatternError::TLifePatternError(int aLine, const std::string& aReason)
    : std::runtime_error("line " + std::to_string(aLine) + ": " + aReason), FLine(aLine) {}

TLifePattern ParseLifePattern(std::string_view aText) {
  TPatternLines lines(aText);
  for (TLine line; lines.Next(line);) {
    const std::string_view text = Trim(line.Text);
    if (text.empty()) continue;
    if (line.Text.starts_with('!') || IsPlaintextRow(text)) return ParsePlaintext(aText);
    return ParseRle(aText);
  }
  throw TLifePatternError(std::max(1, lines.Number()), "no pattern: the text is empty");
}

TPasteOutcome PasteLifePattern(TCubeGrid& aGrid, const TLifePattern& aPattern, const TCellAddress& aTopLeft) {
  TPasteOutcome outcome;
  outcome.Clipped = aPattern.CellsBeyond;
  for (const TFaceCell& cell : aPattern.Cells) {
    const TCellAddress target{aTopLeft.Face, aTopLeft.Row + cell.Row, aTopLeft.Column + cell.Column};
    if (!IsInCube(aGrid.Size(), target)) {
      ++outcome.Clipped;
      continue;
    }
    aGrid.SetGreen(target, true);
    ++outcome.Placed;
  }
  return outcome;
}

TLifePattern LifePatternOfArea(const TCubeGrid& aGrid, const TFaceArea& anArea, std::string aRule) {
  const TFaceArea area = ClippedArea(anArea, aGrid.Size());
  TLifePattern pattern;
  pattern.Width = area.Width;
  pattern.Height = area.Height;
  pattern.Rule = std::move(aRule);
  for (int row = 0; row < area.Height; ++row)
    for (int column = 0; column < area.Width; ++column)
      if (aGrid.Green({area.Face, area.Row + row, area.Column + column})) pattern.Cells.push_back({row, column});
  return pattern;
}

std::string BirthSurvivalForm(std::string_view aRule) {
  const std::string_view rule = Trim(aRule);
  const std::size_t slash = rule.find('/');
  const auto digits = [](std::string_view aPart) {
    return aPart.find_first_not_of("012345678") == std::string_view::npos;
  };
  if (slash == std::string_view::npos || !digits(rule.substr(0, slash)) || !digits(rule.substr(slash + 1)))
    return std::string(rule);
  return "B" + std::string(rule.substr(slash + 1)) + "/S" + std::string(rule.substr(0, slash));
}

}  // namespace tevix
