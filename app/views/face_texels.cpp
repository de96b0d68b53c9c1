#include "app/views/face_texels.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tevix {

namespace {

// Each bit of a byte as a byte of its own, 0 or 1: bit i in byte i of the
// number (its bits i * 8 to i * 8 + 7), whatever the machine's byte order.
constexpr std::array<std::uint64_t, 256> SpreadBits() {
  std::array<std::uint64_t, 256> table{};
  for (std::size_t b = 0; b < 256; ++b)
    for (std::size_t i = 0; i < 8; ++i)
      if (((b >> i) & 1U) != 0) table[b] |= std::uint64_t{1} << (8 * i);
  return table;
}
constexpr std::array<std::uint64_t, 256> Spread = SpreadBits();

}  // namespace

void FaceTexels(const TCubeGrid& aGrid, int aFace, std::span<std::uint8_t> aTexels) {
  const int size = aGrid.Size();
  const auto green = aGrid.GreenWords();
  const auto red = aGrid.RedWords();
  std::uint8_t* out = aTexels.data();
  for (int row = 0; row < size; ++row) {
    const std::size_t start = aGrid.RowStart(aFace, row);
    for (int column = 0; column < size; column += 8) {
      const std::size_t word = start + static_cast<std::size_t>(column / 64);
      const int shift = column % 64;
      const auto g = static_cast<std::size_t>((green[word] >> shift) & 0xFFU);
      const auto r = static_cast<std::size_t>((red[word] >> shift) & 0xFFU);
      std::uint64_t eight = Spread[g] * TexelsPerState + Spread[r] * (2 * TexelsPerState);
      std::uint8_t bytes[8];
      for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(eight >> (8 * i));
      std::memcpy(out, bytes, static_cast<std::size_t>(std::min(8, size - column)));
      out += std::min(8, size - column);
    }
  }
}

}  // namespace tevix
