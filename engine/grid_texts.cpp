#include "grid_texts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tevix {

namespace {

constexpr std::array<char, 4> CellChars{'.', 'G', 'R', 'Y'};  // green + 2 red

// The lines of a text one by one, each without its line end (LF or CR LF).
class TLineReader {
 public:
  explicit TLineReader(std::string_view aText) : FText(aText) {}
  // The next line, or no value at the end of the text.
  std::optional<std::string_view> Next() {
    if (FAt >= FText.size()) return std::nullopt;
    const std::size_t end = std::min(FText.find('\n', FAt), FText.size());
    std::string_view line = FText.substr(FAt, end - FAt);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    FAt = end + 1;
    return line;
  }

 private:
  std::string_view FText;
  std::size_t FAt = 0;
};

std::string Quoted(char aChar) {
  if (static_cast<unsigned char>(aChar) < 32 || static_cast<unsigned char>(aChar) > 126) {
    constexpr char Hex[] = "0123456789ABCDEF";
    const auto code = static_cast<unsigned char>(aChar);
    return std::string("the byte 0x") + Hex[code >> 4] + Hex[code & 15];
  }
  return std::string("\"") + aChar + '"';
}

// Bits 0 to 7 in the opposite order.
constexpr std::array<std::uint8_t, 256> ReversedBytes = [] {
  std::array<std::uint8_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned r = 0;
    for (int i = 0; i < 8; ++i) r |= ((b >> i) & 1U) << (7 - i);
    table[b] = static_cast<std::uint8_t>(r);
  }
  return table;
}();

// Visits every row of both planes in encoding order: aVisit(plane words of
// the row, is green).
template <typename TGrid, typename TVisit>
void ForEachRow(TGrid& aGrid, TVisit aVisit) {
  for (const bool green : {true, false}) {
    auto plane = green ? aGrid.GreenWords() : aGrid.RedWords();
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int r = 0; r < aGrid.Size(); ++r) aVisit(plane.data() + aGrid.RowStart(f, r));
  }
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
      ++lineNumber;
      if (!line || line->empty())
        throw TGridTextError(lineNumber, 1,
                             face + " has " + std::to_string(r) + " rows where a cube of size " + sizeText + " has " +
                                 sizeText);
      const auto columns = std::min(line->size(), static_cast<std::size_t>(aSize));
      for (std::size_t c = 0; c < columns; ++c) {
        const char ch = (*line)[c];
        const auto value = std::find(CellChars.begin(), CellChars.end(), ch) - CellChars.begin();
        if (value == static_cast<std::ptrdiff_t>(CellChars.size()))
          throw TGridTextError(lineNumber, static_cast<int>(c) + 1,
                               Quoted(ch) + " is no cell: \".\", \"G\", \"R\" or \"Y\" are");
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
    ++lineNumber;
    if (gap && !gap->empty())
      throw TGridTextError(lineNumber, 1,
                           face + " has more than " + sizeText + " rows; an empty line ends each face");
    if (!gap && f + 1 < FaceCountOfCube)
      throw TGridTextError(lineNumber, 1, "the text ends after face " + std::to_string(f) + "; a cube has 6 faces");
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

// ---- the encoding ----------------------------------------------------------

std::size_t EncodingSize(int aSize) {
  return static_cast<std::size_t>(CellCount(aSize)) * 2 / 8;
}

std::vector<std::uint8_t> Encoding(const TCubeGrid& aGrid) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(EncodingSize(aGrid.Size()));
  const int n = aGrid.Size();
  std::uint32_t pending = 0;  // bits not yet in a byte, the first highest
  int pendingBits = 0;
  ForEachRow(aGrid, [&](const std::uint64_t* aRow) {
    for (int c = 0; c < n; c += 8) {
      const int bits = std::min(8, n - c);
      const auto piece = static_cast<std::uint8_t>(aRow[c / 64] >> (c % 64));
      pending = (pending << bits) | (static_cast<std::uint32_t>(ReversedBytes[piece]) >> (8 - bits));
      pendingBits += bits;
      if (pendingBits >= 8) {
        pendingBits -= 8;
        bytes.push_back(static_cast<std::uint8_t>(pending >> pendingBits));
        pending &= (1U << pendingBits) - 1;
      }
    }
  });
  return bytes;
}

TCubeGrid GridFromEncoding(const std::vector<std::uint8_t>& aBytes, int aSize) {
  if (!IsValidCubeSize(aSize)) throw std::invalid_argument("not a cube size: " + std::to_string(aSize));
  if (aBytes.size() != EncodingSize(aSize))
    throw std::invalid_argument("an encoding of " + std::to_string(aBytes.size()) + " bytes where a cube of size " +
                                std::to_string(aSize) + " has " + std::to_string(EncodingSize(aSize)));
  TCubeGrid grid(aSize);
  std::size_t next = 0;
  std::uint32_t pending = 0;
  int pendingBits = 0;
  ForEachRow(grid, [&](std::uint64_t* aRow) {
    for (int c = 0; c < aSize; c += 8) {
      const int bits = std::min(8, aSize - c);
      if (pendingBits < bits) {
        pending = (pending << 8) | aBytes[next++];
        pendingBits += 8;
      }
      pendingBits -= bits;
      const auto piece = static_cast<std::uint8_t>((pending >> pendingBits) << (8 - bits));
      pending &= (1U << pendingBits) - 1;
      aRow[c / 64] |= static_cast<std::uint64_t>(ReversedBytes[piece]) << (c % 64);
    }
  });
  return grid;
}

std::string EncodingHex(const TCubeGrid& aGrid) {
  constexpr std::string_view Digits = "0123456789abcdef";
  const std::vector<std::uint8_t> bytes = Encoding(aGrid);
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    text += Digits[b >> 4];
    text += Digits[b & 15];
  }
  return text;
}

THash128 EncodingHash(const TCubeGrid& aGrid) { return MurmurHash3x64(Encoding(aGrid)); }

bool EncodingLess(const TCubeGrid& aLeft, const TCubeGrid& aRight) {
  for (const bool green : {true, false}) {
    const auto left = green ? aLeft.GreenWords() : aLeft.RedWords();
    const auto right = green ? aRight.GreenWords() : aRight.RedWords();
    // Rows in flat order are the planes' rows in storage order.
    for (std::size_t w = 0; w < left.size(); ++w) {
      const std::uint64_t differ = left[w] ^ right[w];
      if (differ != 0) return (left[w] & differ & (~differ + 1)) == 0;
    }
  }
  return false;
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
      throw std::invalid_argument(Quoted(ch) + " at character " + std::to_string(i + 1) +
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

// ---- random soups ----------------------------------------------------------

std::uint64_t TSplitMix64::Next() {
  FState += 0x9E3779B97F4A7C15U;
  std::uint64_t z = FState;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9U;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBU;
  return z ^ (z >> 31);
}

TCubeGrid RandomSoup(int aSize, std::uint64_t aSeed, std::uint64_t anIndex, double aDensity) {
  TCubeGrid grid(aSize);
  TSplitMix64 random((aSeed << 32) + anIndex);
  const bool every = aDensity >= 1;
  // Below 1, the product is below 2^64 and the conversion takes its floor.
  const std::uint64_t below = every || !(aDensity > 0) ? 0 : static_cast<std::uint64_t>(aDensity * 0x1p64);
  auto plane = grid.GreenWords();
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int r = 0; r < aSize; ++r) {
      std::uint64_t* row = plane.data() + grid.RowStart(f, r);
      // Without a branch: a soup's cells are as good as coin flips.
      for (int c = 0; c < aSize; ++c) {
        const std::uint64_t z = random.Next();
        row[c / 64] |= static_cast<std::uint64_t>(every | (z < below)) << (c % 64);
      }
    }
  return grid;
}

}  // namespace tevix
