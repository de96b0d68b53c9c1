// The text forms of cubes of any size that files hold: the grid text and
// its errors, the compact text of settings files and its refusals.

#include "formats/patterns/grid_text.h"
#include "engine/grid/grid_encoding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/testing/grid_support.h"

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
      // Without its line feed the text ends on its last line, after the
      // last character.
      {"the text ending after a row", good.substr(0, 35), 8, 5},
      {"the text ending after a face's last row", good.substr(0, 19), 4, 5},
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

}  // namespace
}  // namespace tevix::testing
