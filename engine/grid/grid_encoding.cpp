#include "engine/grid/grid_encoding.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace tevix {

namespace {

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

}  // namespace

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
  // Seeds below 2^32 keep the start they always had (census files and
  // tests hold their soups); the higher bits would fall off the shift, so a
  // larger seed starts from its own mix instead.
  const std::uint64_t start = aSeed >> 32 == 0 ? aSeed << 32 : TSplitMix64(aSeed).Next();
  TSplitMix64 random(start + anIndex);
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
