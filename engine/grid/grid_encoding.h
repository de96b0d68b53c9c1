#pragma once
// A cube of any size as bits, and random soups:
// - the encoding: both layers as one string of bits, the green plane then
//   the red, each in flat order, eight cells a byte with the first in the
//   top bit. It orders states (the least of them stands for its
//   symmetries) and, as hex, names small ones;
// - random soups that anyone can make again from their seed, index, size
//   and density.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/grid/cube_grid.h"
#include "engine/support/murmur_hash.h"

namespace tevix {

// ---- the encoding ----------------------------------------------------------

// 3 N^2 / 2 bytes: N^2 * 6 cells a plane, two planes, 8 cells a byte.
[[nodiscard]] std::size_t EncodingSize(int aSize);
[[nodiscard]] std::vector<std::uint8_t> Encoding(const TCubeGrid& aGrid);
// Throws std::invalid_argument when aBytes is not EncodingSize(aSize) long.
[[nodiscard]] TCubeGrid GridFromEncoding(const std::vector<std::uint8_t>& aBytes, int aSize);
// The encoding as hex digits, two a byte, lower case.
[[nodiscard]] std::string EncodingHex(const TCubeGrid& aGrid);
// MurmurHash3 (x64, 128 bits, seed 0) of the encoding: the name of a state
// too large to be named by its hex.
[[nodiscard]] THash128 EncodingHash(const TCubeGrid& aGrid);
// Whether aLeft's encoding comes before aRight's (same size): at the first
// cell where they differ, aLeft's bit is off.
[[nodiscard]] bool EncodingLess(const TCubeGrid& aLeft, const TCubeGrid& aRight);

// ---- random soups ----------------------------------------------------------

// SplitMix64: the state advances by 0x9E3779B97F4A7C15 and is mixed into
// each value.
class TSplitMix64 {
 public:
  explicit TSplitMix64(std::uint64_t aState) : FState(aState) {}
  std::uint64_t Next();

 private:
  std::uint64_t FState;
};

// Soup anIndex of seed aSeed at size aSize and density aDensity (0 to 1):
// the generator starts at aSeed * 2^32 + anIndex (mod 2^64) for a seed below
// 2^32, at M(aSeed) + anIndex (mod 2^64) for a larger one, where M(s) is the
// first value of a generator started at s (one to one, so no two seeds share
// soup 0), and gives one value z a cell in flat order; the green layer
// lives where z is below floor(aDensity * 2^64) worked out in double
// precision (every cell at density 1). The red layer stays off.
[[nodiscard]] TCubeGrid RandomSoup(int aSize, std::uint64_t aSeed, std::uint64_t anIndex, double aDensity);

}  // namespace tevix
