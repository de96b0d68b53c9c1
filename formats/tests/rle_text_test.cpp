// Patterns written as RLE and read back, turned and mirrored, taken from an
// area of a face, and the names and rule forms of Life pattern files.

#include "formats/patterns/rle_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/patterns/life_pattern_file.h"
#include "formats/patterns/pattern_turns.h"

namespace tevix::testing {
namespace {

using namespace std::string_literals;

// The box of a pattern drawn as rows of "." and "O".
std::vector<std::string> Box(const TLifePattern& aPattern) {
  std::vector<std::string> rows(static_cast<std::size_t>(aPattern.Height),
                                std::string(static_cast<std::size_t>(aPattern.Width), '.'));
  for (const TFaceCell& cell : aPattern.Cells)
    rows.at(static_cast<std::size_t>(cell.Row)).at(static_cast<std::size_t>(cell.Column)) = 'O';
  return rows;
}

const char* const GliderRle = "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";

TEST(RleTextTest, WritesWhatLifeProgramsWriteAndReadsItBack) {
  struct TCase {
    const char* Name;
    std::string Rle;
  };
  const TCase cases[] = {
      {"glider", GliderRle},
      {"empty rows as one count, no rule", "x = 10, y = 8\n2o3$o!\n"},
      {"no cell at all", "x = 4, y = 2\n!\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(RleText(ParseLifePattern(c.Rle)), c.Rle);
  }
  // A long row breaks between runs, never inside one.
  TLifePattern comb;
  comb.Width = 200;
  comb.Height = 1;
  for (int column = 0; column < 200; column += 2) comb.Cells.push_back({0, column});
  const std::string text = RleText(comb);
  std::size_t lineStart = text.find('\n') + 1;
  while (lineStart < text.size()) {
    const std::size_t end = text.find('\n', lineStart);
    EXPECT_LE(end - lineStart, RleLineLength);
    EXPECT_NE(text[end - 1], '1') << "a run cut at the line's end";
    lineStart = end + 1;
  }
  EXPECT_EQ(ParseLifePattern(text).Cells, comb.Cells);
}

TEST(RleTextTest, TurnsAndMirrorsKeepTheBoxAtTheTopLeft) {
  const TLifePattern glider = ParseLifePattern(GliderRle);  // .O. / ..O / OOO
  struct TCase {
    TPatternTurn Turn;
    std::vector<std::string> Box;
  };
  const TCase cases[] = {
      {TPatternTurn::Clockwise, {"O.."s, "O.O"s, "OO."s}},
      {TPatternTurn::Anticlockwise, {".OO"s, "O.O"s, "..O"s}},
      {TPatternTurn::FlipLeftRight, {".O."s, "O.."s, "OOO"s}},
      {TPatternTurn::FlipTopBottom, {"OOO"s, "..O"s, ".O."s}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Box(TurnedPattern(glider, c.Turn)), c.Box) << static_cast<int>(c.Turn);

  // A box that is not square swaps its sides; four quarters make a whole turn.
  TLifePattern pattern = ParseLifePattern("x = 5, y = 2\n4bo$o!");
  TLifePattern turned = pattern;
  for (int i = 0; i < 4; ++i) {
    turned = TurnedPattern(turned, TPatternTurn::Clockwise);
    EXPECT_EQ(turned.Width, i % 2 == 0 ? 2 : 5);
  }
  std::sort(turned.Cells.begin(), turned.Cells.end(),
            [](const TFaceCell& a, const TFaceCell& b) { return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column; });
  EXPECT_EQ(Box(turned), Box(pattern));
  EXPECT_EQ(Box(TurnedPattern(TurnedPattern(pattern, TPatternTurn::Anticlockwise), TPatternTurn::Clockwise)),
            Box(pattern));
}

TEST(RleTextTest, AnAreaOfAFaceGivesItsGreenCells) {
  TCubeGrid grid(8);
  grid.SetGreen({3, 2, 5}, true);
  grid.SetGreen({3, 4, 6}, true);
  grid.SetRed({3, 3, 5}, true);    // red alone is no live cell of a pattern
  grid.SetGreen({2, 2, 5}, true);  // another face
  const TLifePattern pattern = LifePatternOfArea(grid, {3, 2, 5, 3, 3}, "B3/S23");
  EXPECT_EQ(Box(pattern), (std::vector<std::string>{"O..", "...", ".O."}));
  EXPECT_EQ(RleText(pattern), "x = 3, y = 3, rule = B3/S23\no2$bo!\n");
  // Past the face's edge the area is cut.
  EXPECT_EQ(LifePatternOfArea(grid, {3, 4, 6, 10, 10}, "").Width, 2);
}

TEST(RleTextTest, PatternFilesAreKnownByNameAndOldRulesTurnedRound) {
  for (const char* name : {"glider.rle", "/a/b/GUN.RLE", "x.cells", "c.Cells"})
    EXPECT_TRUE(IsLifePatternFileName(name)) << name;
  for (const char* name : {"a.cubesettings", "rle", "a.rle/b", "a.rle.txt", "/x/.cellsx"})
    EXPECT_FALSE(IsLifePatternFileName(name)) << name;
  const std::pair<const char*, const char*> rules[] = {
      {"23/3", "B3/S23"}, {"/2", "B2/S"}, {" B36/S23 ", "B36/S23"}, {"0,3,1", "0,3,1"}, {"", ""}};
  for (const auto& [rule, form] : rules) EXPECT_EQ(BirthSurvivalForm(rule), form) << rule;
}

}  // namespace
}  // namespace tevix::testing
