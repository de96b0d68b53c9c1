#include "engine/support/murmur_hash.h"

#include <bit>

namespace tevix {

namespace {

constexpr std::uint64_t C1 = 0x87c37b91114253d5U;
constexpr std::uint64_t C2 = 0x4cf5ad432745937fU;

std::uint64_t Mix(std::uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdU;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53U;
  k ^= k >> 33;
  return k;
}

// Little-endian, whatever the processor's order.
std::uint64_t Word(const std::uint8_t* aBytes, std::size_t aCount) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < aCount; ++i) word |= std::uint64_t{aBytes[i]} << (8 * i);
  return word;
}

}  // namespace

std::string THash128::Hex() const {
  constexpr char Digits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint64_t half : {Low, High})
    for (int i = 0; i < 8; ++i) {
      const auto byte = static_cast<unsigned>(half >> (8 * i)) & 255U;
      text += Digits[byte >> 4];
      text += Digits[byte & 15];
    }
  return text;
}

THash128 MurmurHash3x64(std::span<const std::uint8_t> aBytes, std::uint32_t aSeed) {
  std::uint64_t h1 = aSeed;
  std::uint64_t h2 = aSeed;
  const std::size_t blocks = aBytes.size() / 16;
  for (std::size_t i = 0; i < blocks; ++i) {
    std::uint64_t k1 = Word(aBytes.data() + 16 * i, 8);
    std::uint64_t k2 = Word(aBytes.data() + 16 * i + 8, 8);
    h1 ^= std::rotl(k1 * C1, 31) * C2;
    h1 = (std::rotl(h1, 27) + h2) * 5 + 0x52dce729;
    h2 ^= std::rotl(k2 * C2, 33) * C1;
    h2 = (std::rotl(h2, 31) + h1) * 5 + 0x38495ab5;
  }
  const std::uint8_t* tail = aBytes.data() + 16 * blocks;
  const std::size_t rest = aBytes.size() % 16;
  if (rest > 8) h2 ^= std::rotl(Word(tail + 8, rest - 8) * C2, 33) * C1;
  if (rest > 0) h1 ^= std::rotl(Word(tail, rest < 8 ? rest : 8) * C1, 31) * C2;
  h1 ^= aBytes.size();
  h2 ^= aBytes.size();
  h1 += h2;
  h2 += h1;
  h1 = Mix(h1);
  h2 = Mix(h2);
  h1 += h2;
  h2 += h1;
  return {h1, h2};
}

}  // namespace tevix
