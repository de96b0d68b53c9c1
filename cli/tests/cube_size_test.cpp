// tevix3d-cli at cube sizes other than 4, end to end: the built runner's
// outputs against the engine's own soups, steps, texts and cycles, and the
// options that do not fit a size.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "cli/tests/cli_run.h"
#include "engine/cube/cube_life.h"
#include "engine/cube/cube_state.h"
#include "engine/grid/cube_world.h"
#include "engine/cycles/grid_cycles.h"
#include "formats/patterns/grid_text.h"
#include "engine/grid/grid_encoding.h"
#include "engine/cube/start_up.h"
#include "engine/cycles/symmetry.h"

namespace tevix::cli {
namespace {

using testing::Lines;
using testing::TRunResult;

class CubeSizeTest : public testing::CliRunTest {
 protected:
  void WriteFile(std::string_view aName, const std::string& aText) const {
    std::ofstream(File(aName), std::ios::binary) << aText;
  }
};

// The rules a cube gets from rule strings, as the runner's cube takes them.
TCubeRules RulesFrom(const std::string& aGreen, const std::string& aRed, bool aUseRed, bool aUse1) {
  TCubeLife cube(1);
  cube.SetRuleStrGreen(aGreen);
  cube.SetRuleStrRed(aRed);
  cube.SetUseRedRule(aUseRed);
  cube.SetUse1ForMissing(aUse1);
  return RulesOf(cube);
}

// Life's rule, as entries: births at 3, deaths at 0, 1 and 4 to 7.
const std::string Life = "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0";

TEST_F(CubeSizeTest, SizesAndOptionsThatDoNotFitTheSizeAreBadUsage) {
  struct TCase {
    std::vector<std::string> Args;
    std::string FirstLine;
  };
  // A full state of the cube of size 4: 6 faces of 4 panels of 4 cells.
  std::string emptyState = "0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0";
  for (int f = 1; f < 6; ++f) emptyState += ":0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0";
  const std::string evenNumber = "--cube-size needs an even number from 4 to 1024 (got ";
  const TCase cases[] = {
      {{"run", "--cube-size", "5"}, "tevix3d-cli run: " + evenNumber + "\"5\")"},
      {{"run", "--cube-size", "2"}, "tevix3d-cli run: " + evenNumber + "\"2\")"},
      {{"run", "--cube-size", "1026"}, "tevix3d-cli run: " + evenNumber + "\"1026\")"},
      {{"run", "--cube-size", "six"}, "tevix3d-cli run: " + evenNumber + "\"six\")"},
      {{"run", "--cube-size", ""}, "tevix3d-cli run: " + evenNumber + "\"\")"},
      {{"run", "--cube-size", "6", "--pattern", "0,0,0"},
       "tevix3d-cli run: --pattern gives cells of the cube of size 4; at size 6 give --grid-file or --random"},
      {{"run", "--state", emptyState, "--cube-size", "8"},
       "tevix3d-cli run: --state gives cells of the cube of size 4; at size 8 give --grid-file or --random"},
      {{"run", "--cube-size", "6", "--print", "dump"},
       "tevix3d-cli run: --print dump is a text of the cube of size 4; at size 6 print grid, population or objects"},
      {{"run", "--cube-size", "8", "--save-pattern", File("x.pattern")},
       "tevix3d-cli run: --save-pattern saves the pattern of the cube of size 4; at size 8 print grid"},
      {{"run", "--random", "1.5"}, "tevix3d-cli run: --random needs a density from 0 to 1 (got \"1.5\")"},
      {{"run", "--random", "nan"}, "tevix3d-cli run: --random needs a density from 0 to 1 (got \"nan\")"},
      {{"run", "--random", "0.5x"}, "tevix3d-cli run: --random needs a density from 0 to 1 (got \"0.5x\")"},
      {{"run", "--seed", "3"}, "tevix3d-cli run: --seed needs --random"},
      {{"run", "--random", "0.5", "--seed", "-3"},
       "tevix3d-cli run: --seed needs a whole number from 0 to 18446744073709551615 (got \"-3\")"},
      {{"run", "--random", "0.5", "--grid-file", File("missing")},
       "tevix3d-cli run: --grid-file and --random both give the start's cells: give one of them"},
      {{"run", "--pattern-file", File("missing"), "--random", "0.5"},
       "tevix3d-cli run: --pattern-file and --random both give the start's cells: give one of them"},
      {{"atlas", "--cube-size", "6"},
       "tevix3d-cli atlas: the atlas runs the cube of size 4 only, whose 96 cells its lanes hold (got size 6)"},
      {{"pick", "--cube-size", "7", "--face", "0", "--x", "1", "--y", "1"}, "tevix3d-cli pick: " + evenNumber + "\"7\")"},
      {{"pick", "--address", "row", "--face", "0", "--x", "1", "--y", "1"},
       "tevix3d-cli pick: --address takes panel or grid (got \"row\")"},
#ifdef TEVIX_CLI_PAINT
      {{"paint", "--cube-size", "16", "--numbers", "--face", "1", "--png", File("x.png")},
       "tevix3d-cli paint: --numbers writes the indices of the cells of the cube of size 4 (got size 16)"},
      {{"paint", "--cube-size", "16", "--background", File("x.png"), "--face", "1", "--png", File("x.png")},
       "tevix3d-cli paint: --background shows behind the panels of the cube of size 4 (got size 16)"},
      {{"paint", "--cube-size", "256", "--net-cell-size", "17", "--png", File("x.png")},
       "tevix3d-cli paint: --net-cell-size needs a cell size from 1 to 16 at cube size 256 (got \"17\")"},
      {{"gif", "--cube-size", "8", "--net-cell-size", "0", "--out", File("x.gif")},
       "tevix3d-cli gif: --net-cell-size needs a cell size from 1 to 512 at cube size 8 (got \"0\")"},
      {{"paint", "--net-cell-size", "7", "--png", File("x.png")},
       "tevix3d-cli paint: --net-cell-size needs a cell size from 8 to 1024 (got \"7\")"},
#endif
  };
  for (const TCase& c : cases) {
    const TRunResult run = Cli(c.Args);
    EXPECT_EQ(run.ExitCode, 2) << c.FirstLine;
    EXPECT_EQ(run.Out, "") << c.FirstLine;
    const auto lines = Lines(run.Err);
    ASSERT_EQ(lines.size(), 2U) << run.Err;
    EXPECT_EQ(lines[0], c.FirstLine);
  }
}

// Soup 0 of the seed, whose cells anyone can make again; seed 1 by default.
TEST_F(CubeSizeTest, RandomStartsAreTheEnginesSoups) {
  struct TCase {
    int Size;
    std::string Density;
    std::string Seed;  // empty: the default
    std::uint64_t SeedValue;
  } const cases[] = {
      {6, "0.3", "", 1},        {16, "0.5", "5", 5},  {8, "1", "0", 0},
      {10, "0", "7", 7},        {4, "0.4", "12", 12}, {6, "0.25", "18446744073709551615", UINT64_MAX},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Size << ' ' << c.Density << ' ' << c.Seed);
    std::vector<std::string> args{"run", "--cube-size", std::to_string(c.Size), "--random", c.Density, "--print", "grid"};
    if (!c.Seed.empty()) args.insert(args.end(), {"--seed", c.Seed});
    const TRunResult run = Cli(args);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, GridText(RandomSoup(c.Size, c.SeedValue, 0, std::stod(c.Density))));
  }
  // At size 4 the cell tree holds the soup: its texts show it.
  TCubeLife cube(1);
  ApplyState(cube, StateFromGrid(RandomSoup(4, 1, 0, 0.5)));
  EXPECT_EQ(Cli({"run", "--random", "0.5", "--print", "state"}).Out, cube.State() + "\n");
}

// Rules, options, generations, undos and every text of the other sizes, as
// a TCubeWorld with the same rules gives them, after each step with --trace.
TEST_F(CubeSizeTest, StepsUndosAndTextsAreTheWorlds) {
  struct TCase {
    int Size;
    std::vector<std::string> Options;
    TCubeRules Rules;
  } const cases[] = {
      {8, {}, RulesFrom(std::string(StartUpRuleGreen), std::string(StartUpRuleRed), true, false)},
      {16, {"--green", Life, "--no-red"}, RulesFrom(Life, std::string(StartUpRuleRed), false, false)},
      {6, {"--green", Life, "--red", "0,2,1; 1,3,0", "--use1"}, RulesFrom(Life, "0,2,1; 1,3,0", true, true)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Size);
    const TCubeGrid start = RandomSoup(c.Size, 3, 0, 0.35);
    std::vector<std::string> args{"run", "--cube-size", std::to_string(c.Size), "--random", "0.35", "--seed", "3",
                                  "--history", "3", "--generations", "4", "--undo", "2", "--trace",
                                  "--print", "population", "--print", "history-count", "--print", "grid"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const TRunResult run = Cli(args);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;

    TCubeWorldOptions options;
    options.HistorySize = 3;
    TCubeWorld world(c.Size, options);
    world.SetRules(c.Rules);
    world.SetGrid(start);
    std::string expected;
    const auto print = [&] {
      expected += "green=" + std::to_string(world.GreenCount()) + " red=" + std::to_string(world.RedCount()) + '\n' +
                  std::to_string(world.HistoryCount()) + '\n' + GridText(world.Grid());
    };
    print();
    for (int i = 0; i < 4; ++i) {
      world.Process();
      print();
    }
    for (int i = 0; i < 2; ++i) {
      world.Unprocess();
      print();
    }
    EXPECT_EQ(run.Out, expected);
  }
  // Without --print: the grid, not the pattern.
  EXPECT_EQ(Cli({"run", "--cube-size", "6"}).Out, GridText(TCubeGrid(6)));
}

// The grid text comes back through a grid file, with or without CR LF, its
// size read from its first line; anything else names file, line and column.
TEST_F(CubeSizeTest, GridFilesComeBackAndTheirFaultsNameLineAndColumn) {
  const TRunResult printed = Cli({"run", "--cube-size", "12", "--random", "0.3", "--generations", "2", "--print", "grid"});
  ASSERT_EQ(printed.ExitCode, 0) << printed.Err;
  std::string crlf;
  for (const char ch : printed.Out) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  WriteFile("lf.txt", printed.Out);
  WriteFile("crlf.txt", crlf);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"run", "--grid-file", File("lf.txt"), "--print", "grid"},
        {"run", "--grid-file", File("crlf.txt"), "--print", "grid", "--cube-size", "12"}}) {
    const TRunResult run = Cli(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, printed.Out) << args[2];
  }
  // A size-4 grid file gives the cell tree its cells.
  WriteFile("four.txt", GridText(RandomSoup(4, 9, 0, 0.5)));
  TCubeLife cube(1);
  ApplyState(cube, StateFromGrid(RandomSoup(4, 9, 0, 0.5)));
  EXPECT_EQ(Cli({"run", "--grid-file", File("four.txt"), "--print", "pattern"}).Out, cube.Pattern() + "\n");

  std::string wrongCell = printed.Out;
  wrongCell[13 * 2 + 4] = 'g';  // line 3, column 5
  WriteFile("cell.txt", wrongCell);
  WriteFile("short.txt", printed.Out.substr(0, 13 * 12 + 1 + 13 * 5));  // face 1 ends after 5 rows
  WriteFile("odd.txt", ".....\n");
  struct TCase {
    std::vector<std::string> Args;
    std::string Message;  // after "tevix3d-cli run: "
  } const cases[] = {
      {{"run", "--grid-file", File("cell.txt")},
       "Cannot load grid file \"" + File("cell.txt") + "\": line 3, column 5: \"g\" is no cell"},
      {{"run", "--grid-file", File("short.txt")},
       "Cannot load grid file \"" + File("short.txt") + "\": line 19, column 1: face 1 has 5 rows"},
      {{"run", "--grid-file", File("lf.txt"), "--cube-size", "10"},
       "Cannot load grid file \"" + File("lf.txt") + "\": line 1, column 11: a row of 12 cells"},
      {{"run", "--grid-file", File("odd.txt")},
       "Cannot load grid file \"" + File("odd.txt") + "\": line 1 is no row of a cube"},
      {{"run", "--grid-file", File("missing.txt")}, "Cannot read grid file \"" + File("missing.txt") + "\": No such"},
  };
  for (const TCase& c : cases) {
    const TRunResult run = Cli(c.Args);
    EXPECT_EQ(run.ExitCode, 1) << c.Message;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err.rfind("tevix3d-cli run: " + c.Message, 0), 0U) << run.Err;
    EXPECT_EQ(Lines(run.Err).size(), 1U) << run.Err;
  }
}

// --until-cycle at size 6 is the engine's finders' answer, the symmetric
// line naming the cube's symmetry.
TEST_F(CubeSizeTest, CyclesAtSizeSixAreTheEnginesCycles) {
  struct TCase {
    std::string Density;
    std::uint64_t Seed;
    std::vector<std::string> Options;
    TCubeRules Rules;
  } const cases[] = {
      {"0.3", 1, {"--green", Life, "--no-red"}, RulesFrom(Life, std::string(StartUpRuleRed), false, false)},
      {"0.5", 2, {"--green", Life, "--no-red", "--use1"}, RulesFrom(Life, std::string(StartUpRuleRed), false, true)},
      {"0.2", 2, {"--green", Life, "--no-red"}, RulesFrom(Life, std::string(StartUpRuleRed), false, false)},  // turned
      {"0", 4, {}, RulesFrom(std::string(StartUpRuleGreen), std::string(StartUpRuleRed), true, false)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Seed);
    std::vector<std::string> args{"run", "--cube-size", "6", "--random", c.Density, "--seed", std::to_string(c.Seed),
                                  "--until-cycle", "--max-generations", "5000"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const TRunResult run = Cli(args);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TGridSetup setup{c.Rules, RandomSoup(6, c.Seed, 0, std::stod(c.Density))};
    const TCycleLimits limits{5000};
    const auto exact = FindCycle(setup, limits);
    const auto turned = FindSymmetricCycle(setup, limits);
    ASSERT_TRUE(exact && turned);
    EXPECT_EQ(run.Out, "cycle start=" + std::to_string(exact->Start) + " period=" + std::to_string(exact->Period) +
                           "\nsymmetric start=" + std::to_string(turned->Start) +
                           " period=" + std::to_string(turned->Period) +
                           " symmetry=" + CubeSymmetries()[static_cast<std::size_t>(turned->Symmetry)].Name + '\n');
  }
}

// A settings file of another size gives the size and its cells; cells
// given beside it replace them, and a size given beside it needs them.
TEST_F(CubeSizeTest, SettingsFilesOfOtherSizes) {
  const TCubeGrid grid = RandomSoup(6, 4, 0, 0.4);
  const std::string head = "[settings]\r\nRuleStrGreen=" + Life + "\r\nRuleStrRed=\r\nUse1ForMissing=0\r\nCubeSize=6\r\n";
  WriteFile("six.cubesettings", head + "GridState=" + CompactGridText(grid) + "\r\n");
  WriteFile("wrong.cubesettings", head + "GridState=" + CompactGridText(RandomSoup(8, 4, 0, 0.4)) + "\r\n");
  const std::string six = File("six.cubesettings");

  TCubeWorld world(6);
  world.SetRules(RulesFrom(Life, "", true, false));
  world.SetGrid(grid);
  world.Process();
  EXPECT_EQ(Cli({"run", "--settings", six, "--generations", "1"}).Out, GridText(world.Grid()));
  EXPECT_EQ(Cli({"run", "--settings", six, "--random", "0.5"}).Out, GridText(RandomSoup(6, 1, 0, 0.5)));
  EXPECT_EQ(Cli({"run", "--settings", six, "--cube-size", "8", "--random", "0.5"}).Out,
            GridText(RandomSoup(8, 1, 0, 0.5)));
  WriteFile("ten.txt", GridText(RandomSoup(10, 1, 0, 0.5)));
  EXPECT_EQ(Cli({"run", "--settings", six, "--grid-file", File("ten.txt")}).Out, GridText(RandomSoup(10, 1, 0, 0.5)));

  const TRunResult otherSize = Cli({"run", "--settings", six, "--cube-size", "8"});
  EXPECT_EQ(otherSize.ExitCode, 2);
  EXPECT_EQ(Lines(otherSize.Err).front(),
            "tevix3d-cli run: settings file \"" + six +
                "\" holds a cube of size 6, not 8: give its cells with --grid-file or --random, or leave --cube-size "
                "out");
  const TRunResult wrong = Cli({"run", "--settings", File("wrong.cubesettings")});
  EXPECT_EQ(wrong.ExitCode, 1);
  EXPECT_EQ(wrong.Out, "");
  EXPECT_NE(wrong.Err.find("\"" + File("wrong.cubesettings") + "\": its GridState does not hold a cube of size 6"),
            std::string::npos)
      << wrong.Err;
}

}  // namespace
}  // namespace tevix::cli
