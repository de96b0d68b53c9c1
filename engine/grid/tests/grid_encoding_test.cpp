// Cubes of any size as bits: the encoding and its order, its hash, and
// random soups bit for bit.

#include "engine/grid/grid_encoding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/testing/grid_support.h"

namespace tevix::testing {
namespace {

constexpr int TextSizes[] = {4, 6, 10, 64, 66};

TEST(GridEncodingTest, PutsTheFirstCellInTheTopBit) {
  TCubeGrid grid(4);
  grid.SetGreen({0, 0, 0}, true);
  grid.SetGreen({0, 1, 3}, true);  // cell 7
  grid.SetRed({5, 3, 3}, true);    // the very last bit
  const std::string hex = EncodingHex(grid);
  ASSERT_EQ(hex.size(), 48U);
  EXPECT_EQ(hex, "810000000000000000000000" "000000000000000000000001");
}

TEST(GridEncodingTest, ReadsBackAndOrdersAsItsHex) {
  std::mt19937_64 random(11);
  for (const int size : TextSizes) {
    for (int i = 0; i < 10; ++i) {
      const TCubeGrid a = RandomGrid(size, random, 0.02, 0.02);
      TCubeGrid b = a;
      // A change at a random cell of either layer.
      const std::int64_t cell = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(a.CellCount()));
      if (i % 2 == 0)
        b.SetGreen(cell, !b.Green(cell));
      else
        b.SetRed(cell, !b.Red(cell));
      EXPECT_EQ(GridFromEncoding(Encoding(a), size), a);
      EXPECT_EQ(EncodingLess(a, b), EncodingHex(a) < EncodingHex(b)) << "size " << size;
      EXPECT_EQ(EncodingLess(b, a), EncodingHex(b) < EncodingHex(a)) << "size " << size;
      EXPECT_FALSE(EncodingLess(a, a));
    }
  }
  EXPECT_THROW(static_cast<void>(GridFromEncoding(std::vector<std::uint8_t>(23), 4)), std::invalid_argument);
}

TEST(GridEncodingTest, HashesWithMurmurHash3) {
  // The hash's own check: keys 0, 01, 012, ... of 0 to 255 bytes, each
  // hashed with seed 256 - length; the hash of all 256 results, seed 0,
  // begins with 0x6384BA69 (little-endian).
  std::vector<std::uint8_t> key;
  std::vector<std::uint8_t> all;
  for (int length = 0; length < 256; ++length) {
    const THash128 hash = MurmurHash3x64(key, static_cast<std::uint32_t>(256 - length));
    for (const std::uint64_t half : {hash.Low, hash.High})
      for (int i = 0; i < 8; ++i) all.push_back(static_cast<std::uint8_t>(half >> (8 * i)));
    key.push_back(static_cast<std::uint8_t>(length));
  }
  EXPECT_EQ(static_cast<std::uint32_t>(MurmurHash3x64(all).Low), 0x6384BA69U);
  EXPECT_EQ(MurmurHash3x64({}).Hex(), std::string(32, '0'));
  const TCubeGrid soup = RandomSoup(20, 1, 0, 0.5);
  EXPECT_EQ(EncodingHash(soup), MurmurHash3x64(Encoding(soup)));
  EXPECT_EQ(EncodingHash(soup).Hex().size(), 32U);
}

TEST(RandomSoupTest, FollowsTheGeneratorBitForBit) {
  // SplitMix64's first values from the states that seeds and indices give.
  struct TCase {
    std::uint64_t Seed;
    std::uint64_t Index;
    std::uint64_t Values[3];
  };
  constexpr TCase cases[] = {
      {0, 0, {0xe220a8397b1dcdafU, 0x6e789e6aa1b965f4U, 0x06c45d188009454fU}},
      {1, 0, {0xc42c5a1aa3820138U, 0x37ad5fdd5756bd3dU, 0xaf57978921422ad5U}},
      {2024, 7, {0xe5df048b4377c3c7U, 0xe0c6fb376b71d831U, 0x7e62a38780874e51U}},
      {0xFFFFFFFFU, ~std::uint64_t{0}, {0x19ba2418afbbfae1U, 0x793c44486e68d6e3U, 0x60fa5941600259ecU}},
  };
  for (const TCase& c : cases) {
    TSplitMix64 random((c.Seed << 32) + c.Index);
    for (const std::uint64_t value : c.Values) EXPECT_EQ(random.Next(), value) << c.Seed << "/" << c.Index;
  }
  EXPECT_EQ(EncodingHex(RandomSoup(4, 1, 0, 0.5)), "550696d9a5d07533f4082923" "000000000000000000000000");
  EXPECT_EQ(EncodingHex(RandomSoup(6, 3, 2, 0.25)),
            "b94012d00a429c11214060c06dc0425a8828c15603480044000100" + std::string(54, '0'));
  EXPECT_EQ(RandomSoup(16, 5, 0, 1.0).GreenCount(), CellCount(16));
  EXPECT_EQ(RandomSoup(16, 5, 0, 0.0).GreenCount(), 0);
  EXPECT_EQ(RandomSoup(16, 5, 0, 1.0).RedCount(), 0);
}


// Seeds from 2^32 up used to lose their high bits (2^32 + 1 made seed 1's
// soups); each now makes soups of its own, and those stay what they are.
TEST(RandomSoupTest, SeedsFrom2To32UpAreSeedsOfTheirOwn) {
  constexpr std::uint64_t High = std::uint64_t{1} << 32;
  const std::pair<std::uint64_t, std::uint64_t> apart[] = {
      {1, High + 1}, {0, High}, {5, (High << 31) + 5}, {High, High + 1}, {~std::uint64_t{0}, 0xFFFFFFFFU}};
  for (const auto& [low, high] : apart)
    EXPECT_NE(RandomSoup(6, low, 0, 0.5), RandomSoup(6, high, 0, 0.5)) << low << " and " << high;
  EXPECT_NE(RandomSoup(6, High + 1, 0, 0.5), RandomSoup(6, High + 1, 1, 0.5));
  EXPECT_EQ(EncodingHex(RandomSoup(4, High + 1, 0, 0.5)), "add3083aafacab9c98151a7b" + std::string(24, '0'));
}
}  // namespace
}  // namespace tevix::testing
