// Life patterns read from RLE and plaintext, refused with the line at
// fault, and pasted onto a face cell by cell, clipped at its edge.

#include "formats/patterns/life_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevix::testing {
namespace {

// A pattern's live cells drawn as rows of "." and "O", trailing dead cells
// left out.
std::vector<std::string> Picture(const TLifePattern& aPattern) {
  std::vector<std::string> rows;
  for (const TFaceCell& cell : aPattern.Cells) {
    if (rows.size() <= static_cast<std::size_t>(cell.Row)) rows.resize(static_cast<std::size_t>(cell.Row) + 1);
    std::string& row = rows[static_cast<std::size_t>(cell.Row)];
    if (row.size() <= static_cast<std::size_t>(cell.Column)) row.resize(static_cast<std::size_t>(cell.Column) + 1, '.');
    row[static_cast<std::size_t>(cell.Column)] = 'O';
  }
  return rows;
}

const std::vector<std::string> Glider{".O", "..O", "OOO"};
const std::vector<std::string> GosperGun{
    "........................O",
    "......................O.O",
    "............OO......OO............OO",
    "...........O...O....OO............OO",
    "OO........O.....O...OO",
    "OO........O...O.OO....O.O",
    "..........O.....O.......O",
    "...........O...O",
    "............OO",
};
const char* const GosperGunRle =
    "#N Gosper glider gun\n"
    "#C the first gun found\n"
    "x = 36, y = 9, rule = B3/S23\n"
    "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4b\n"
    "obo$10bo5bo7bo$11bo3bo$12b2o!\n";

TEST(LifePatternTest, ReadsBothForms) {
  struct TCase {
    const char* Name;
    std::string Text;
    TLifePatternFormat Format;
    std::vector<std::string> Cells;
    std::int64_t Width, Height;
    std::string Rule;
  };
  const TCase cases[] = {
      {"glider RLE with its header", "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", TLifePatternFormat::Rle, Glider, 3,
       3, "B3/S23"},
      {"RLE without a header, comments, CR LF, blanks, no end mark", "#N Glider\r\n#r 23/3\r\nbo$ 2bo$\r\n3o\r\n",
       TLifePatternFormat::Rle, Glider, 3, 3, "23/3"},
      {"RLE text after the end mark ignored", "x=3,y=3\nbo$2bo$3o!junk here", TLifePatternFormat::Rle, Glider, 3, 3,
       ""},
      {"RLE runs of rows and a box larger than its cells", "x = 10, y = 8\n2o3$o!", TLifePatternFormat::Rle,
       {"OO", "", "", "O"}, 10, 8, ""},
      {"a count across a line end", "x = 3, y = 1\n3\no!", TLifePatternFormat::Rle, {"OOO"}, 3, 1, ""},
      {"the Gosper gun", GosperGunRle, TLifePatternFormat::Rle, GosperGun, 36, 9, "B3/S23"},
      {"plaintext with comments", "!Name: Glider\n!\n.O.\n..O\nOOO\n", TLifePatternFormat::Plaintext, Glider, 3, 3,
       ""},
      {"plaintext without comments, empty rows inside, CR LF", "\r\nO..\r\n\r\n..O\r\n\r\n",
       TLifePatternFormat::Plaintext, {"O", "", "..O"}, 3, 3, ""},
      // As older Mac files end them: a "#r" rule or a header ends at its CR.
      {"RLE with CR line ends", "#C a glider\r#r 23/3\rbo$2bo$\r3o!\r", TLifePatternFormat::Rle, Glider, 3, 3, "23/3"},
      {"an RLE header with CR line ends", "x = 3, y = 3, rule = B3/S23\rbo$2bo$3o!", TLifePatternFormat::Rle, Glider,
       3, 3, "B3/S23"},
      {"plaintext with CR line ends", "!Name: Glider\r.O.\r..O\rOOO\r", TLifePatternFormat::Plaintext, Glider, 3, 3,
       ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TLifePattern pattern = ParseLifePattern(c.Text);
    EXPECT_EQ(pattern.Format, c.Format);
    EXPECT_EQ(Picture(pattern), c.Cells);
    EXPECT_EQ(pattern.Width, c.Width);
    EXPECT_EQ(pattern.Height, c.Height);
    EXPECT_EQ(pattern.Rule, c.Rule);
    EXPECT_EQ(pattern.CellsBeyond, 0);
  }
}

TEST(LifePatternTest, RefusesWhatIsNoPatternNamingTheLine) {
  struct TCase {
    const char* Name;
    const char* Text;
    int Line;
    const char* Message;
  };
  const TCase cases[] = {
      {"a letter RLE has no use for", "x = 3, y = 3\nbo$2bo$\n3q!", 3, "line 3: \"q\" is no RLE cell"},
      {"a header's size that is no number", "#C\nx = three, y = 3\nbo$2bo$3o!", 2,
       "line 2: the header's x is no size (got \"three\")"},
      {"a header item without a value", "x = 3, y\nbo!", 1, "line 1: the header's \"y\" is no \"name = value\""},
      {"a count left without its cell", "bo$2bo$3o\n12", 2, "line 2: a count with no cell after it"},
      {"a run too long", "2000000000o!", 1, "line 1: a run of more than 1,000,000,000 cells"},
      // "0$" would go back over the row just read.
      {"a run of no cells", "bo$\n0$3o!", 2, "line 2: a run of 0 cells"},
      {"a plaintext row with another character", "!c\n.O.\n.X.\n", 3, "line 3: \"X\" is no plaintext cell"},
      {"lines ended by CR, CR LF and LF", "!c\r.O.\r\n.O.\n.X.", 4, "line 4: \"X\" is no plaintext cell"},
      {"nothing but comments", "#C only\n#C words\n", 2, "line 2: no pattern"},
      {"the empty text", "", 1, "line 1: no pattern"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      (void)ParseLifePattern(c.Text);
      ADD_FAILURE() << "read";
    } catch (const TLifePatternError& error) {
      EXPECT_EQ(error.Line(), c.Line);
      EXPECT_EQ(std::string(error.what()).rfind(c.Message, 0), 0U) << error.what();
    }
  }
}

TEST(LifePatternTest, CellsNoFaceCanHoldAreCountedNotKept) {
  const TLifePattern pattern = ParseLifePattern("1020b10o$1030$o!");
  EXPECT_EQ(pattern.Cells.size(), 4U);  // columns 1020 to 1023
  EXPECT_EQ(pattern.CellsBeyond, 7);
  EXPECT_EQ(pattern.Width, 1030);
  EXPECT_EQ(pattern.Height, 1032);
}

TEST(LifePatternTest, PastesOntoOneFaceClippedAtItsEdge) {
  struct TCase {
    const char* Name;
    int Size;
    TCellAddress TopLeft;
    std::int64_t Placed;
  };
  const TCase cases[] = {
      {"whole, away from the edges", 64, {2, 10, 20}, 36},
      {"clipped right and below", 64, {2, 60, 40}, 9},
      {"on the small cube, all of it clipped", 4, {5, 0, 0}, 0},
  };
  const TLifePattern gun = ParseLifePattern(GosperGunRle);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCubeGrid grid(c.Size);
    const TCellAddress kept{c.TopLeft.Face, c.Size - 1, 0};  // a live cell outside the gun stays
    grid.SetGreen(kept, true);
    grid.SetRed(c.TopLeft, true);
    const TPasteOutcome outcome = PasteLifePattern(grid, gun, c.TopLeft);
    EXPECT_EQ(outcome.Placed, c.Placed);
    EXPECT_EQ(outcome.Clipped, 36 - c.Placed);
    for (std::int64_t flat = 0; flat < grid.CellCount(); ++flat) {
      const TCellAddress cell = tevix::AddressOf(c.Size, flat);
      const int row = cell.Row - c.TopLeft.Row;
      const int column = cell.Column - c.TopLeft.Column;
      const bool inGun = cell.Face == c.TopLeft.Face && row >= 0 && row < 9 && column >= 0 &&
                         static_cast<std::size_t>(column) < GosperGun[static_cast<std::size_t>(row)].size() &&
                         GosperGun[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == 'O';
      EXPECT_EQ(grid.Green(cell), inGun || cell == kept) << cell.Face << ',' << cell.Row << ',' << cell.Column;
      EXPECT_EQ(grid.Red(cell), cell == c.TopLeft);
    }
  }
}

}  // namespace
}  // namespace tevix::testing
