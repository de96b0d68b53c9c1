// tevix3d-cli's --paste and --at: a Life pattern set green on the built cube
// at every size, stepping as Life steps it, clipped with a warning, and the
// usage and files it refuses.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/tests/cli_run.h"
#include "engine/cube/cube_life.h"
#include "engine/cube/cube_state.h"
#include "formats/patterns/grid_text.h"
#include "engine/cube/start_up.h"

namespace tevix::cli {
namespace {

using testing::TRunResult;

class PasteOptionTest : public testing::CliRunTest {
 protected:
  std::string WriteFile(std::string_view aName, const std::string& aText) const {
    std::ofstream(File(aName), std::ios::binary) << aText;
    return File(aName);
  }
};

const std::string GliderRle = "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
const std::string GliderCells = "!Name: Glider\n.O\n..O\nOOO\n";

// The glider's cells with its top-left at anAt, moved by aShift rows and columns.
void AddGlider(TCubeGrid& aGrid, const TCellAddress& anAt, int aShift = 0) {
  for (const auto& [row, column] : {std::pair{0, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}})
    aGrid.SetGreen({anAt.Face, anAt.Row + row + aShift, anAt.Column + column + aShift}, true);
}

TEST_F(PasteOptionTest, PastesOntoTheBuiltCubeAtEverySize) {
  const std::string rle = WriteFile("glider.rle", GliderRle);
  const std::string cells = WriteFile("glider.cells", GliderCells);
  TCubeLife startUp(1);
  startUp.SetPattern(std::string(StartUpPattern));
  struct TCase {
    const char* Name;
    std::vector<std::string> Args;
    TCubeGrid Before;  // the cells the paste lands on
    TCellAddress At;
    int Shift;  // rows and columns the glider moved
  };
  const TCase cases[] = {
      {"onto the start-up pattern", {"--paste", rle, "--at", "5,0,1"}, GridFromState(StateOf(startUp)), {5, 0, 1}, 0},
      {"plaintext at size 16", {"--cube-size", "16", "--paste", cells, "--at", "3,9,4"}, TCubeGrid(16), {3, 9, 4}, 0},
      {"face 0's corner unless --at is given", {"--cube-size", "16", "--paste", cells}, TCubeGrid(16), {0, 0, 0}, 0},
      {"then run as Life", {"--cube-size", "64", "--green", "B3/S23", "--no-red", "--paste", rle, "--at", "2,30,30",
        "--generations", "8"}, TCubeGrid(64), {2, 30, 30}, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args{"run", "--print", "grid"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TRunResult run = Cli(args);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    TCubeGrid expected = c.Before;
    AddGlider(expected, c.At, c.Shift);
    EXPECT_EQ(run.Out, GridText(expected));
  }
}

TEST_F(PasteOptionTest, WarnsOfCellsLeftOutAndOfAnotherRule) {
  const std::string rle = WriteFile("glider.rle", GliderRle);
  const TRunResult clipped = Cli({"run", "--cube-size", "8", "--paste", rle, "--at", "1,6,6", "--print", "grid"});
  EXPECT_EQ(clipped.ExitCode, 0);
  TCubeGrid expected(8);
  expected.SetGreen({1, 6, 7}, true);
  EXPECT_EQ(clipped.Out, GridText(expected));
  EXPECT_EQ(clipped.Err, "tevix3d-cli run: warning: --paste " + rle +
                             ": 4 living cells of 5 fell beyond the edge of face 1 and were left out\n"
                             "tevix3d-cli run: warning: --paste " + rle +
                             ": the pattern's rule B3/S23 is not applied; the green rule runs (--life runs Life)\n");
  EXPECT_EQ(Cli({"run", "--green", "B3/S23", "--paste", rle}).Err, "");
  const std::string row = WriteFile("row.rle", "x = 3, y = 1\n3o!\n");
  EXPECT_EQ(Cli({"run", "--cube-size", "8", "--paste", row, "--at", "1,0,6"}).Err,
            "tevix3d-cli run: warning: --paste " + row +
                ": 1 living cell of 3 fell beyond the edge of face 1 and was left out\n");
  EXPECT_EQ(Cli({"run", "--life", "--paste", rle}).Err, "");
  // Another rule than Life's is named with the option that gives it.
  const std::string highLife = WriteFile("highlife.rle", "x = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n");
  EXPECT_EQ(Cli({"run", "--paste", highLife}).Err,
            "tevix3d-cli run: warning: --paste " + highLife +
                ": the pattern's rule B36/S23 is not applied; the green rule runs (--green sets it)\n");
}

TEST_F(PasteOptionTest, RefusesBadUsageAndFilesThatAreNoPattern) {
  const std::string rle = WriteFile("glider.rle", GliderRle);
  const std::string bad = WriteFile("bad.rle", "#C a typo\nx = 3, y = 3\nbo$2bo$3p!\n");
  struct TCase {
    std::vector<std::string> Args;
    int ExitCode;
    std::string FirstLine;
  };
  const TCase cases[] = {
      {{"run", "--at", "1,1,1"}, 2, "tevix3d-cli run: --at needs --paste"},
      {{"run", "--paste", rle, "--at", "1,2"}, 2,
       "tevix3d-cli run: --at needs a cell F,R,C: face, row, column (got \"1,2\")"},
      {{"run", "--cube-size", "8", "--paste", rle, "--at", "0,8,0"}, 2,
       "tevix3d-cli run: --at 0,8,0 is no cell of the cube of size 8 (faces 0 to 5, rows and columns 0 to 7)"},
      {{"run", "--paste", bad}, 1,
       "tevix3d-cli run: Cannot paste \"" + bad + "\": line 3: \"p\" is no RLE cell (\"b\" dead, \"o\" live, "
                                                   "\"$\" a row's end, \"!\" the pattern's end)"},
      {{"run", "--paste", File("missing.rle")}, 1,
       "tevix3d-cli run: Cannot read pattern file \"" + File("missing.rle") + "\": No such file or directory"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args.back());
    const TRunResult run = Cli(c.Args);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')), c.FirstLine);
    EXPECT_EQ(run.Out, "");
  }
}

}  // namespace
}  // namespace tevix::cli
