// The text forms of cubes of any size: the grid text and its errors, the
// encoding and its order, the compact text of settings files and its
// refusals, and random soups bit for bit.

#include "grid_texts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "grid_support.h"

namespace tevix::testing {
namespace {

constexpr int TextSizes[] = {4, 6, 10, 64, 66};

TEST(GridTextTest, WritesEachFaceAsABlockOfRows) {
  TCubeGrid grid(4);
  grid.SetGreen({0, 0, 0}, true);
  grid.SetRed({0, 0, 1}, true);
  grid.SetGreen({0, 1, 0}, true);
  grid.SetRed({0, 1, 0}, true);
  grid.SetGreen({5, 3, 3}, true);
  const std::string empty = "....\n....\n....\n....\n\n";
  EXPECT_EQ(GridText(grid), "GR..\nY...\n....\n....\n\n" + empty + empty + empty + empty + "....\n....\n....\n...G\n\n");
}

TEST(GridTextTest, ReadsWhatItWritesAtEverySize) {
  std::mt19937_64 random(10);
  for (const int size : TextSizes) {
    const TCubeGrid grid = RandomGrid(size, random, 0.4, 0.3);
    const std::string text = GridText(grid);
    EXPECT_EQ(GridFromText(text, size), grid) << "size " << size;
    EXPECT_EQ(GridTextSize(text), size);
    // CR LF line ends, a UTF-8 byte-order mark, no empty line at the end, or
    // a few more: the same.
    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(GridFromText(crlf, size), grid);
    EXPECT_EQ(GridFromText("\xEF\xBB\xBF" + crlf, size), grid);
    EXPECT_EQ(GridTextSize("\xEF\xBB\xBF" + text), size);
    EXPECT_EQ(GridFromText(text.substr(0, text.size() - 1), size), grid);
    EXPECT_EQ(GridFromText(text + "\n\r\n", size), grid);
  }
}

TEST(GridTextTest, NamesTheLineAndColumnOfWhatIsWrong) {
  // Changes to the grid text of an empty cube of size 4: 5 lines a face.
  const std::string good = GridText(TCubeGrid(4));
  struct TCase {
    const char* Name;
    std::string Text;
    int Line;
    int Column;
  };
  const auto replaced = [&](std::size_t anAt, std::size_t aLength, const std::string& aBy) {
    std::string text = good;
    return text.replace(anAt, aLength, aBy);
  };
  const TCase cases[] = {
      {"a short row", replaced(5, 4, "..."), 2, 4},
      {"a long row", replaced(5, 4, "....."), 2, 5},
      {"another character", replaced(12, 1, "x"), 3, 3},
      {"a lower-case cell", replaced(1, 1, "g"), 1, 2},
      {"a row missing", replaced(15, 5, ""), 4, 1},
      {"a row too many", replaced(20, 0, "....\n"), 5, 1},
      {"a face missing", good.substr(0, 42), 11, 1},
      {"a seventh face", good + "....\n", 31, 1},
      {"an empty text", "", 1, 1},
  };
  for (const TCase& c : cases) {
    try {
      static_cast<void>(GridFromText(c.Text, 4));
      ADD_FAILURE() << c.Name << ": read";
    } catch (const TGridTextError& error) {
      EXPECT_EQ(error.Line(), c.Line) << c.Name << ": " << error.what();
      EXPECT_EQ(error.Column(), c.Column) << c.Name << ": " << error.what();
      EXPECT_EQ(std::string(error.what()).rfind("line " + std::to_string(c.Line) + ", column ", 0), 0U);
    }
  }
  EXPECT_EQ(GridTextSize("...\n"), std::nullopt);
  EXPECT_EQ(GridTextSize(""), std::nullopt);
}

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

TEST(CompactGridTextTest, ReadsWhatItWritesAtEverySize) {
  std::mt19937_64 random(12);
  for (const int size : {4, 6, 64, 130}) {
    for (const double density : {0.0, 0.01, 0.5}) {
      const TCubeGrid grid = RandomGrid(size, random, density, density / 2);
      const std::string text = CompactGridText(grid);
      EXPECT_EQ(GridFromCompactText(text, size), grid) << "size " << size << " density " << density;
    }
  }
  // Runs shrink an empty cube to a few characters.
  EXPECT_EQ(CompactGridText(TCubeGrid(1024)), "A{2097152}");
  EXPECT_EQ(CompactGridText(TCubeGrid(4)), "A{32}");
}

TEST(CompactGridTextTest, RefusesWhatDoesNotFitTheSize) {
  const std::string six = CompactGridText(RandomSoup(6, 1, 0, 0.5));
  const char* const refused[] = {
      "A{31}",          // too few cells
      "A{33}",          // too many
      "A{32}B",         // too many
      "A{99999999}",    // far too many: refused before it is spelt out
      "A{32",           // no closing brace
      "A{}A{31}",       // no count
      "{32}",           // nothing to repeat
      "A{032}",         // a count with a leading zero
      "A{16} A{16}",    // a blank
      "A{16}=A{16}",    // not a digit
  };
  for (const char* text : refused) EXPECT_THROW(static_cast<void>(GridFromCompactText(text, 4)), std::invalid_argument) << text;
  EXPECT_THROW(static_cast<void>(GridFromCompactText(six, 8)), std::invalid_argument);
  EXPECT_THROW(static_cast<void>(GridFromCompactText(six, 4)), std::invalid_argument);
  try {
    static_cast<void>(GridFromCompactText(six, 8));
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("size 8"), std::string::npos) << error.what();
  }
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
