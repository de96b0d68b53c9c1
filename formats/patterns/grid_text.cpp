#include "formats/patterns/grid_text.h"

#include <algorithm>
#include <array>

#include "engine/grid/grid_encoding.h"

namespace tevix {

namespace {

constexpr std::array<char, 4> CellChars{'.', 'G', 'R', 'Y'};  // green + 2 red

// The lines of a text one by one, each without its line end (LF or CR LF),
// after a UTF-8 byte-order mark that editors may put in front.
class TLineReader {
 public:
  explicit TLineReader(std::string_view aText) : FText(aText) {
    if (FText.starts_with("\xEF\xBB\xBF")) FText.remove_prefix(3);
  }
  // The next line, or no value at the end of the text.
  std::optional<std::string_view> Next() {
    if (FAt >= FText.size()) return std::nullopt;
    const std::size_t end = std::min(FText.find('\n', FAt), FText.size());
    std::string_view line = FText.substr(FAt, end - FAt);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    FAt = end + 1;
    FLast = line;
    return line;
  }

  // An error for what is missing where the text ends, after line aLine: on
  // the empty line after a last line feed, or else just past the end of the
  // last line, so that it names a line the text has.
  [[nodiscard]] TGridTextError AtEnd(int aLine, const std::string& aReason) const {
    if (FText.empty() || FText.back() == '\n') return TGridTextError(aLine + 1, 1, aReason);
    return TGridTextError(aLine, static_cast<int>(FLast.size()) + 1, aReason);
  }

 private:
  std::string_view FText;
  std::size_t FAt = 0;
  std::string_view FLast;
};

std::string QuotedChar(char aChar) {
  if (static_cast<unsigned char>(aChar) < 32 || static_cast<unsigned char>(aChar) > 126) {
    constexpr char Hex[] = "0123456789ABCDEF";
    const auto code = static_cast<unsigned char>(aChar);
    return std::string("the byte 0x") + Hex[code >> 4] + Hex[code & 15];
  }
  return std::string("\"") + aChar + '"';
}


constexpr std::string_view Base64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char aChar) {
  if (aChar >= 'A' && aChar <= 'Z') return aChar - 'A';
  if (aChar >= 'a' && aChar <= 'z') return aChar - 'a' + 26;
  if (aChar >= '0' && aChar <= '9') return aChar - '0' + 52;
  if (aChar == '+') return 62;
  if (aChar == '/') return 63;
  return -1;
}

// Runs this long or longer are written as the character and the count.
constexpr std::size_t ShortestRun = 5;

}  // namespace

// ---- the grid text ---------------------------------------------------------

std::string GridText(const TCubeGrid& aGrid) {
  const int n = aGrid.Size();
  const auto side = static_cast<std::size_t>(n);
  std::string text;
  text.reserve(FaceCountOfCube * (side * (side + 1) + 1));
  for (int f = 0; f < FaceCountOfCube; ++f) {
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) {
        const TCellAddress at{f, r, c};
        text += CellChars[static_cast<std::size_t>((aGrid.Green(at) ? 1 : 0) + (aGrid.Red(at) ? 2 : 0))];
      }
      text += '\n';
    }
    text += '\n';
  }
  return text;
}

TGridTextError::TGridTextError(int aLine, int aColumn, const std::string& aReason)
    : std::runtime_error("line " + std::to_string(aLine) + ", column " + std::to_string(aColumn) + ": " + aReason),
      FLine(aLine),
      FColumn(aColumn) {}

TCubeGrid GridFromText(std::string_view aText, int aSize) {
  if (!IsValidCubeSize(aSize)) throw std::invalid_argument("not a cube size: " + std::to_string(aSize));
  TCubeGrid grid(aSize);
  const std::string sizeText = std::to_string(aSize);
  TLineReader lines(aText);
  int lineNumber = 0;
  for (int f = 0; f < FaceCountOfCube; ++f) {
    const std::string face = "face " + std::to_string(f);
    for (int r = 0; r < aSize; ++r) {
      const auto line = lines.Next();
      const std::string fewRows =
          face + " has " + std::to_string(r) + " rows where a cube of size " + sizeText + " has " + sizeText;
      if (!line) throw lines.AtEnd(lineNumber, fewRows);
      ++lineNumber;
      if (line->empty()) throw TGridTextError(lineNumber, 1, fewRows);
      const auto columns = std::min(line->size(), static_cast<std::size_t>(aSize));
      for (std::size_t c = 0; c < columns; ++c) {
        const char ch = (*line)[c];
        const auto value = std::find(CellChars.begin(), CellChars.end(), ch) - CellChars.begin();
        if (value == static_cast<std::ptrdiff_t>(CellChars.size()))
          throw TGridTextError(lineNumber, static_cast<int>(c) + 1,
                               QuotedChar(ch) + " is no cell: \".\", \"G\", \"R\" or \"Y\" are");
        const TCellAddress at{f, r, static_cast<int>(c)};
        if ((value & 1) != 0) grid.SetGreen(at, true);
        if ((value & 2) != 0) grid.SetRed(at, true);
      }
      if (line->size() != static_cast<std::size_t>(aSize))
        throw TGridTextError(lineNumber, static_cast<int>(columns) + 1,
                             "a row of " + std::to_string(line->size()) + " cells where a cube of size " + sizeText +
                                 " has " + sizeText);
    }
    const auto gap = lines.Next();
    if (!gap && f + 1 < FaceCountOfCube)
      throw lines.AtEnd(lineNumber, "the text ends after face " + std::to_string(f) + "; a cube has 6 faces");
    ++lineNumber;
    if (gap && !gap->empty())
      throw TGridTextError(lineNumber, 1,
                           face + " has more than " + sizeText + " rows; an empty line ends each face");
  }
  while (const auto line = lines.Next()) {
    ++lineNumber;
    if (!line->empty()) throw TGridTextError(lineNumber, 1, "more than 6 faces");
  }
  return grid;
}

std::optional<int> GridTextSize(std::string_view aText) {
  TLineReader lines(aText);
  const auto first = lines.Next();
  if (!first || first->size() > static_cast<std::size_t>(MaxCubeSize)) return std::nullopt;
  const int size = static_cast<int>(first->size());
  return IsValidCubeSize(size) ? std::optional<int>(size) : std::nullopt;
}

// ---- the compact text ------------------------------------------------------

std::string CompactGridText(const TCubeGrid& aGrid) {
  const std::vector<std::uint8_t> bytes = Encoding(aGrid);
  std::string digits;
  digits.reserve(bytes.size() / 3 * 4);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) digits += Base64Digits[(group >> shift) & 63];
  }
  std::string text;
  for (std::size_t i = 0; i < digits.size();) {
    std::size_t run = 1;
    while (i + run < digits.size() && digits[i + run] == digits[i]) ++run;
    if (run >= ShortestRun)
      text += digits[i] + ('{' + std::to_string(run) + '}');
    else
      text.append(run, digits[i]);
    i += run;
  }
  return text;
}

TCubeGrid GridFromCompactText(std::string_view aText, int aSize) {
  if (!IsValidCubeSize(aSize)) throw std::invalid_argument("not a cube size: " + std::to_string(aSize));
  const std::size_t expected = EncodingSize(aSize) / 3 * 4;
  const auto wrongSize = [&](std::size_t aDigits) {
    return std::invalid_argument("the cells do not fit a cube of size " + std::to_string(aSize) + ": " +
                                 std::to_string(aDigits) + " digits where it takes " + std::to_string(expected));
  };
  std::string digits;
  digits.reserve(expected);
  for (std::size_t i = 0; i < aText.size(); ++i) {
    const char ch = aText[i];
    if (Base64Value(ch) >= 0) {
      digits += ch;
    } else if (ch == '{' && !digits.empty()) {
      const std::size_t close = aText.find('}', i);
      const std::string_view count = aText.substr(i + 1, close == std::string_view::npos ? 0 : close - i - 1);
      if (close == std::string_view::npos || count.empty() || count.size() > 9 ||
          !std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; }) || count[0] == '0')
        throw std::invalid_argument("a broken count at character " + std::to_string(i + 1) + " of the cells");
      const std::size_t repeat = std::stoul(std::string(count));
      if (digits.size() - 1 + repeat > expected) throw wrongSize(digits.size() - 1 + repeat);
      digits.append(repeat - 1, digits.back());
      i = close;
    } else {
      throw std::invalid_argument(QuotedChar(ch) + " at character " + std::to_string(i + 1) +
                                  " of the cells: they are base64 digits and counts in braces");
    }
    if (digits.size() > expected) throw wrongSize(digits.size());
  }
  if (digits.size() != expected) throw wrongSize(digits.size());
  std::vector<std::uint8_t> bytes;
  bytes.reserve(EncodingSize(aSize));
  for (std::size_t i = 0; i < digits.size(); i += 4) {
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 4; ++j) group = (group << 6) | static_cast<std::uint32_t>(Base64Value(digits[i + j]));
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    bytes.push_back(static_cast<std::uint8_t>(group));
  }
  return GridFromEncoding(bytes, aSize);
}

}  // namespace tevix
