#pragma once
// Rows of cells as bits, 64 a word, column c in bit c % 64 of word c / 64:
// the operations on them that the step and the symmetries share.

#include <cstddef>
#include <cstdint>

namespace tevix {

// The bits of a word in the opposite order.
[[nodiscard]] inline std::uint64_t ReversedBits(std::uint64_t aWord) {
  aWord = ((aWord >> 1) & 0x5555555555555555U) | ((aWord & 0x5555555555555555U) << 1);
  aWord = ((aWord >> 2) & 0x3333333333333333U) | ((aWord & 0x3333333333333333U) << 2);
  aWord = ((aWord >> 4) & 0x0F0F0F0F0F0F0F0FU) | ((aWord & 0x0F0F0F0F0F0F0F0FU) << 4);
  return __builtin_bswap64(aWord);
}

// A row of aSize cells in aWords words, mirrored: cell c goes to aSize - 1
// - c. The bits past the last cell must be clear, and stay clear.
inline void MirrorRow(const std::uint64_t* aFrom, std::uint64_t* aTo, int aSize, std::size_t aWords) {
  const auto shift = static_cast<unsigned>(64 * aWords - static_cast<std::size_t>(aSize));
  for (std::size_t w = 0; w < aWords; ++w) {
    const std::uint64_t low = ReversedBits(aFrom[aWords - 1 - w]);
    const std::uint64_t high = w + 1 < aWords ? ReversedBits(aFrom[aWords - 2 - w]) : 0;
    aTo[w] = shift == 0 ? low : (low >> shift) | (high << (64 - shift));
  }
}

}  // namespace tevix
