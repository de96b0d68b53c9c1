// tevix3d-cli run, end to end: the built executable is started with
// arguments and its exit code and outputs are checked against a cube driven
// directly through the engine.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/tests/cli_run.h"
#include "engine/cube/cube_life.h"
#include "cli/start_options.h"

namespace tevix::cli {
namespace {

using testing::CliRunTest;
using testing::Lines;
using testing::ReadBytes;
using testing::TRunResult;

// The program's start-up texts, spelled out here so that a slip in the
// runner's defaults shows.
constexpr std::string_view StartGreen = "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,1; 1,6,0; 1,7,0; 1,8,0";
constexpr std::string_view StartRed = "0,2,1; 1,0,0; 1,1,0; 1,3,0";
constexpr std::string_view StartPattern =
    "0,2,0;0,2,2;0,2,3;1,0,0;1,0,1;1,1,0;2,0,0;2,0,1;2,0,3;2,1,0;2,1,2;2,1,3;2,3,0;2,3,1;2,3,3;"
    "3,2,0;3,2,2;5,1,1";

// A cube driven through the engine alone, with the start-up rules unless told.
struct TDirectCube {
  TCubeLife Cube{2};
  TDirectCube(std::string_view aPattern = StartPattern, bool aUseRed = true, bool aUse1 = false,
              std::string_view aGreen = StartGreen, std::string_view aRed = StartRed, bool aUseCount8 = false) {
    Cube.SetRuleStrGreen(std::string(aGreen));
    Cube.SetRuleStrRed(std::string(aRed));
    Cube.SetUseRedRule(aUseRed);
    Cube.SetUse1ForMissing(aUse1);
    Cube.SetUseCount8(aUseCount8);
    Cube.SetPattern(aPattern);
  }
  TDirectCube& Steps(int aCount) {
    for (int i = 0; i < aCount; ++i) Cube.Process();
    return *this;
  }
};


TEST_F(CliRunTest, TracePrintsStartAndEveryGeneration) {
  const TRunResult run = Cli({"run", "--generations", "5", "--trace"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const auto lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 6U);
  EXPECT_EQ(lines[0], StartPattern);
  TDirectCube direct;
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], direct.Steps(1).Cube.Pattern()) << "generation " << i;
  EXPECT_EQ(Cli({"run", "--generations", "5"}).Out, lines.back() + "\n");
  EXPECT_EQ(Cli({"run"}).Out, std::string(StartPattern) + "\n");
}

// One line says what is wrong, a second where help is; no usage follows.
TEST_F(CliRunTest, BadUsageExitsTwoWithOneLineAndWhereHelpIs) {
  struct TCase {
    std::string_view Name;
    std::vector<std::string> Args;
  };
  const TCase cases[] = {
      {"no command", {}},
      {"unknown command", {"walk"}},
      {"unknown option", {"run", "--frobnicate"}},
      {"stray argument", {"run", "5"}},
      {"missing count", {"run", "--generations"}},
      {"missing text", {"run", "--pattern"}},
      {"missing print item", {"run", "--print"}},
      {"not a number", {"run", "--generations", "five"}},
      {"trailing junk", {"run", "--history", "3x"}},
      {"blank before count", {"run", "--undo", " 1"}},
      {"negative count", {"run", "--undo", "-1"}},
      {"negative generations", {"run", "--generations", "-5"}},
      {"empty history", {"run", "--history", "0"}},
      {"count too large", {"run", "--generations", "99999999999"}},
      {"history beyond its bound", {"run", "--history", "100001"}},
      {"history at the int limit", {"run", "--history", "2147483647"}},
      {"unknown print item", {"run", "--print", "colour"}},
      {"no generations to look for a cycle in", {"run", "--until-cycle", "--max-generations", "0"}},
      {"missing limit", {"run", "--until-cycle", "--max-generations"}},
      {"missing settings file name", {"run", "--settings"}},
  };
  for (const TCase& c : cases) {
    const TRunResult run = Cli(c.Args);
    EXPECT_EQ(run.ExitCode, 2) << c.Name;
    EXPECT_EQ(run.Out, "") << c.Name;
    const auto lines = Lines(run.Err);
    ASSERT_EQ(lines.size(), 2U) << c.Name << ": " << run.Err;
    const std::string command = c.Args.empty() || c.Args[0] == "walk" ? "" : " " + c.Args[0];
    EXPECT_EQ(lines[0].rfind("tevix3d-cli" + command + ": ", 0), 0U) << c.Name << ": " << lines[0];
    EXPECT_EQ(lines[1], "Try \"tevix3d-cli" + command + " --help\".") << c.Name;
  }
}

// The first line of bad usage, for the messages that matter.
TEST_F(CliRunTest, MessagesOfBadUsageAndLimits) {
  struct TCase {
    std::vector<std::string> Args;
    std::string FirstLine;
  };
  const TCase cases[] = {
      {{"run", "--genrations", "5"}, "tevix3d-cli run: unknown option \"--genrations\" (did you mean --generations?)"},
      {{"rnu"}, "tevix3d-cli: unknown command \"rnu\" (did you mean run?)"},
      {{"atlas", "--layer", "red", "--no-red"},
       "tevix3d-cli atlas: --layer red runs the red rules, which --no-red switches off"},
      {{"atlas", "--layer", "blue"}, "tevix3d-cli atlas: --layer takes green or red (got \"blue\")"},
      {{"atlas", "merge", "out.csv"}, "tevix3d-cli atlas: merge needs OUT and at least one shard"},
#ifdef TEVIX_CLI_PAINT
      {{"gif", "--net", "80x60", "--out", File("x.gif"), "--generations", "100001"},
       "tevix3d-cli gif: --generations count is too large, at most 100000 (got \"100001\")"},
#endif
  };
  for (const TCase& c : cases) {
    const TRunResult run = Cli(c.Args);
    EXPECT_EQ(run.ExitCode, 2) << c.FirstLine;
    EXPECT_EQ(Lines(run.Err).front(), c.FirstLine);
  }
}

// Limits that cut what was asked short, and values that a file cannot keep
// as given, are told on the standard error; the run goes on.
TEST_F(CliRunTest, WarningsSayWhatWasDoneInstead) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Warning;  // empty: none
  };
  const TCase cases[] = {
      {{"run", "--generations", "4", "--undo", "5"},
       "tevix3d-cli run: warning: --undo 5: the history held 2 steps, so 3 undos changed nothing (--history sets its "
       "size)"},
      {{"run", "--history", "3", "--generations", "1", "--undo", "2"},
       "tevix3d-cli run: warning: --undo 2: the history held 1 step, so 1 undo changed nothing (--history sets its "
       "size)"},
      {{"run", "--generations", "4", "--undo", "2"}, ""},
#ifdef TEVIX_CLI_PAINT
      {{"gif", "--net", "80x60", "--generations", "1", "--delay", "15", "--out", File("x.gif")},
       "tevix3d-cli gif: warning: --delay 15: GIF keeps hundredths of a second, so each frame shows 20 ms"},
      {{"gif", "--net", "80x60", "--generations", "1", "--delay", "4", "--out", File("x.gif")},
       "tevix3d-cli gif: warning: --delay 4: GIF keeps hundredths of a second, so each frame shows 0 ms"},
      {{"gif", "--net", "80x60", "--generations", "1", "--delay", "70", "--out", File("x.gif")}, ""},
      {{"paint", "--net", "1600x1200", "--png", File("x.png")},
       "tevix3d-cli paint: warning: --net 1600x1200 gives faces of 400 pixels, too small for the cells' discs (408 or "
       "more show them); --net-cell-size paints a readable net of any size"},
      {{"paint", "--net", "1632x1224", "--png", File("x.png")}, ""},
      {{"paint", "--net-cell-size", "8", "--png", File("x.png")}, ""},
#endif
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args[0] + ' ' + c.Args[1] + ' ' + c.Args[2]);
    const TRunResult run = Cli(c.Args);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, c.Warning.empty() ? "" : c.Warning + "\n");
  }
}

TEST_F(CliRunTest, HelpGoesToStandardOutput) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"run", "--help"}, {"run", "--generations", "3", "-h"},
        {"atlas", "merge", "--help"}, {"atlas", "--help"}}) {
    const TRunResult run = Cli(args);
    EXPECT_EQ(run.ExitCode, 0) << args.back();
    EXPECT_EQ(run.Err, "") << args.back();
    EXPECT_EQ(run.Out.rfind("usage: tevix3d-cli", 0), 0U) << args.back();
  }
  EXPECT_NE(Cli({"run", "--help"}).Out.find("--generations"), std::string::npos);
  EXPECT_NE(Cli({"run", "--help"}).Out.find("1 to 100000"), std::string::npos) << "the history's bound";
}

// A rule, pattern or state that does not mean what it says is refused,
// naming the bad part, before anything runs; an empty rule is the rule of
// no entry and an empty pattern the empty cube.
TEST_F(CliRunTest, RuleAndPatternTextsThatDoNotParseAreRefused) {
  const std::string face = "0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0";
  const std::string fiveFaces = face + ':' + face + ':' + face + ':' + face + ':' + face;
  struct TCase {
    std::vector<std::string> Args;
    std::string Message;  // the first line after "tevix3d-cli COMMAND: "
  };
  const TCase cases[] = {
      {{"run", "--green", "hello"}, "--green: entry 1, \"hello\": not three whole numbers"},
      {{"run", "--green", "junk;;"}, "--green: entry 1, \"junk\": not three whole numbers"},
      {{"run", "--red", "0,2,1; 1,x,0"}, "--red: entry 2, \"1,x,0\": not three whole numbers"},
      {{"run", "--red", "0,3,1 1,2,0"}, "--red: entry 1, \"0,3,1 1,2,0\": not three whole numbers"},
      {{"run", "--green", "B3/S2x"}, "--green: B3/S2x: \"x\" is not a count from 0 to 8"},
      {{"run", "--green", "B3S23"}, "--green: B3S23: no \"/\" between the births and the survivals"},
      {{"run", "--pattern", "9,9,9"}, "--pattern: item 1, \"9,9,9\": face 9 is not 0 to 5"},
      {{"run", "--pattern", "9,9,9;x;1,1,1"}, "--pattern: item 1, \"9,9,9\": face 9 is not 0 to 5"},
      {{"run", "--pattern", "1,1,1;0,4,0"}, "--pattern: item 2, \"0,4,0\": panel 4 is not 0 to 3"},
      {{"run", "--pattern", "0,0,4"}, "--pattern: item 1, \"0,0,4\": cell 4 is not 0 to 3"},
      {{"run", "--pattern", "0,0"}, "--pattern: item 1, \"0,0\": not three whole numbers face,panel,cell"},
      {{"run", "--pattern", "0,x,0"}, "--pattern: item 1, \"0,x,0\": \"x\" is not a whole number"},
      {{"run", "--state", "?"}, "--state: the state has 1 face, not 6 (faces are joined by \":\")"},
      {{"run", "--state", fiveFaces}, "--state: the state has 5 faces, not 6 (faces are joined by \":\")"},
      {{"run", "--state", fiveFaces + ":0,0,0,4;0,0,0,0;0,0,0,0;0,0,0,0"},
       "--state: face 5, panel 0, \"0,0,0,4\": \"4\" is not a value from 0 to 3"},
      {{"atlas", "--green", "hello"}, "--green: entry 1, \"hello\": not three whole numbers"},
      {{"atlas", "--shard", "70000/262144"},
       "--shard 70000/262144: without count 8 a layer has 65,536 rules, so N is at most 65536"},
#ifdef TEVIX_CLI_PAINT
      {{"paint", "--pattern", "6,0,0", "--png", File("x.png")}, "--pattern: item 1, \"6,0,0\": face 6 is not 0 to 5"},
#endif
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    const TRunResult run = Cli(c.Args);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Out, "");
    const auto lines = Lines(run.Err);
    ASSERT_EQ(lines.size(), 2U) << run.Err;
    EXPECT_EQ(lines[0], "tevix3d-cli " + c.Args[0] + ": " + c.Message);
  }
  const TRunResult empty = Cli({"run", "--green", "", "--red", " ", "--pattern", "", "--generations", "2",
                                "--print", "pattern"});
  EXPECT_EQ(empty.ExitCode, 0) << empty.Err;
  EXPECT_EQ(empty.Out, "\n");
  const TRunResult still = Cli({"run", "--green", "", "--red", "", "--pattern", "1,1,1;", "--generations", "2",
                                "--print", "pattern"});
  EXPECT_EQ(still.Out, "1,1,1\n") << "rules of no entry keep every cell as it is";
}

// --count8, and B/S as Life means it: the rule string of the same effect,
// with count 8 switched on when the rule needs it.
TEST_F(CliRunTest, Count8AndTheBirthSurvivalNotationReachTheCube) {
  const std::string life = "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0";
  // A pattern whose cell 0,0,3 has 8 living neighbours.
  const std::string crowd = "0,0,0;0,0,1;0,0,2;0,0,3;0,1,0;0,1,2;0,2,0;0,2,1;0,3,0";
  struct TCase {
    std::string_view Name;
    std::vector<std::string> Args;
    TDirectCube Expected;
  };
  TCase cases[] = {
      {"count 8", {"--count8", "--pattern", crowd}, {crowd, true, false, StartGreen, StartRed, true}},
      {"count 8 and 1 for missing", {"--count8", "--use1"}, {StartPattern, true, true, StartGreen, StartRed, true}},
      {"Life", {"--green", "B3/S23", "--pattern", crowd}, {crowd, true, false, life, StartRed, true}},
      {"Life in lower case", {"--green", "b3/s23", "--no-red"}, {StartPattern, false, false, life, StartRed, true}},
      {"a red rule in B/S", {"--red", "B2/S"}, {StartPattern, true, false, StartGreen,
                                                 "0,2,1; 1,0,0; 1,1,0; 1,2,0; 1,3,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0",
                                                 true}},
      {"a rule that needs no count 8", {"--green", "B3/S238", "--pattern", crowd},
       {crowd, true, false, "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0", StartRed, false}},
      {"every count", {"--green", "B012345678/S012345678"},
       {StartPattern, true, false, "0,0,1; 0,1,1; 0,2,1; 0,3,1; 0,4,1; 0,5,1; 0,6,1; 0,7,1; 0,8,1", StartRed, true}},
  };
  for (TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args{"run", "--generations", "3", "--print", "state"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TRunResult run = Cli(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, c.Expected.Steps(3).Cube.State() + "\n");
  }
  // Count 8 makes a difference where 8 living neighbours meet a rule entry for them.
  EXPECT_NE(Cli({"run", "--pattern", crowd, "--generations", "1", "--print", "pattern"}).Out,
            Cli({"run", "--pattern", crowd, "--generations", "1", "--print", "pattern", "--count8"}).Out);
}

TEST_F(CliRunTest, OptionsReachTheCube) {
  struct TCase {
    std::string_view Name;
    std::vector<std::string> Args;
    TDirectCube Expected;
  };
  const std::string green = "0,2,1;1,1,0;0,7,1";
  const std::string red = "0,3,1;1,2,0";
  TCase cases[] = {
      {"defaults", {"run", "--generations", "7"}, {}},
      {"red off", {"run", "--no-red", "--generations", "7"}, {StartPattern, false}},
      {"use1", {"run", "--use1", "--generations", "7"}, {StartPattern, true, true}},
      {"own rules", {"run", "--green", green, "--red", red, "--use1", "--generations", "3"},
       {StartPattern, true, true, green, red}},
      {"own pattern", {"run", "--pattern", "0,0,0;0,0,1;0,0,2;4,1,0", "--generations", "2"},
       {"0,0,0;0,0,1;0,0,2;4,1,0"}},
  };
  for (TCase& c : cases) {
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"--print", "state"});
    const TRunResult run = Cli(args);
    EXPECT_EQ(run.ExitCode, 0) << c.Name << ": " << run.Err;
    const int generations = std::stoi(c.Args.back());
    EXPECT_EQ(run.Out, c.Expected.Steps(generations).Cube.State() + "\n") << c.Name;
  }
}

TEST_F(CliRunTest, StartOptionsApplyInFixedOrder) {
  const std::string patternFile = File("start.pattern");
  std::ofstream(patternFile, std::ios::binary) << "0,0,0;0,0,1\r\n";
  // The state (cell 0,0,0 red only, the rest as the pattern file has it)
  // comes after the pattern file, which comes after the pattern text,
  // whatever the order on the command line: before the file, the file
  // would clear its red cell.
  TDirectCube expected("0,0,1");
  expected.Cube.Cell(0, 0, 0)->SetRed(true);
  const std::string state = expected.Cube.State();
  const TRunResult run = Cli({"run", "--print", "state", "--state", state, "--pattern-file", patternFile,
                              "--pattern", "5,3,3", "--print", "pattern"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, state + "\n0,0,1\n");
  EXPECT_EQ(Cli({"run", "--pattern-file", patternFile, "--pattern", "5,3,3"}).Out, "0,0,0;0,0,1\n");

  // A missing pattern file leaves the pattern text in place.
  EXPECT_EQ(Cli({"run", "--pattern-file", File("missing"), "--pattern", "5,3,3"}).Out, "5,3,3\n");
}

TEST_F(CliRunTest, UndoAndHistory) {
  const TRunResult run = Cli({"run", "--history", "3", "--generations", "4", "--undo", "2", "--print", "pattern",
                              "--print", "history-count"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, TDirectCube().Steps(2).Cube.Pattern() + "\n1\n");

  // Undo beyond the history changes nothing more.
  EXPECT_EQ(Cli({"run", "--generations", "4", "--undo", "5"}).Out, TDirectCube().Steps(2).Cube.Pattern() + "\n");

  // Tracing prints after every generation and every undo.
  const auto traced = Lines(Cli({"run", "--generations", "3", "--undo", "1", "--trace", "--print", "history-count",
                                 "--print", "pattern"}).Out);
  ASSERT_EQ(traced.size(), 10U);
  const std::string counts[] = {"0", "1", "2", "2", "1"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(traced[2 * i], counts[i]) << "print " << i;
  EXPECT_EQ(traced[9], traced[5]);  // the undo goes back to generation 2
}

TEST_F(CliRunTest, DumpKeepsItsCarriageReturns) {
  const TRunResult run = Cli({"run", "--print", "dump", "--print", "history-count"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, TDirectCube().Cube.Dump() + "\n0\n");
}

TEST_F(CliRunTest, SavedPatternLoadsBack) {
  const std::string name = File("saved.pattern");
  const TRunResult save = Cli({"run", "--generations", "3", "--save-pattern", name});
  ASSERT_EQ(save.ExitCode, 0) << save.Err;
  const std::string pattern = TDirectCube().Steps(3).Cube.Pattern();
  EXPECT_EQ(save.Out, pattern + "\n");
  EXPECT_EQ(ReadBytes(name), pattern + "\r\n");

  const TRunResult load = Cli({"run", "--pattern", "", "--pattern-file", name, "--generations", "2"});
  ASSERT_EQ(load.ExitCode, 0) << load.Err;
  EXPECT_EQ(load.Out, TDirectCube().Steps(5).Cube.Pattern() + "\n");
}

TEST_F(CliRunTest, FileErrorExitsOneNamingTheFile) {
  const std::string folder = FDir.string();
  const TRunResult run = Cli({"run", "--save-pattern", folder});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(Lines(run.Err).size(), 1U) << run.Err;
  EXPECT_NE(run.Err.find(folder), std::string::npos) << run.Err;
}

TEST_F(CliRunTest, UntilCyclePrintsTheFirstRepeatExactAndTurned) {
  const std::string blinker = "0,0,2;0,0,3;0,1,2";  // a row and a column of face 0 in turn
  const std::string mirror =
      "a reflection in the plane through the edge where faces 1 and 4 meet and the opposite edge";
  struct TCase {
    std::string_view Name;
    std::vector<std::string> Args;
    std::string Out;
  };
  const TCase cases[] = {
      {"start-up pattern",
       {"run", "--until-cycle"},
       "cycle start=42321 period=1\nsymmetric start=42321 period=1 symmetry=the identity\n"},
      {"blinker",
       {"run", "--no-red", "--pattern", blinker, "--until-cycle"},
       "cycle start=0 period=2\nsymmetric start=0 period=1 symmetry=" + mirror + "\n"},
      {"blinker within one generation",
       {"run", "--no-red", "--pattern", blinker, "--until-cycle", "--max-generations", "1"},
       "no cycle within 1 generation\nsymmetric start=0 period=1 symmetry=" + mirror + "\n"},
      {"counted from after the generations, printed after the prints",
       {"run", "--no-red", "--pattern", "0,0,3;0,1,2;0,2,1", "--generations", "1", "--until-cycle", "--print",
        "pattern"},
       "0,0,3;0,1,2;0,2,1;0,3,0\ncycle start=0 period=1\nsymmetric start=0 period=1 symmetry=the identity\n"},
      {"empty cube", {"run", "--pattern", "", "--until-cycle"},
       "cycle start=0 period=1\nsymmetric start=0 period=1 symmetry=the identity\n"},
      {"gives up",
       {"run", "--until-cycle", "--max-generations", "1000"},
       "no cycle within 1000 generations\nno cycle within 1000 generations\n"},
  };
  for (const TCase& c : cases) {
    const TRunResult run = Cli(c.Args);
    EXPECT_EQ(run.ExitCode, 0) << c.Name << ": " << run.Err;
    EXPECT_EQ(run.Out, c.Out) << c.Name;
  }
}

TEST_F(CliRunTest, PrintPopulationCountsBothLayers) {
  const std::string face = "0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0";
  const TRunResult run = Cli({"run", "--pattern", "1,1,1", "--print", "population", "--state",
                              "3,2,2,0;1,0,0,0;0,0,0,0;0,0,0,0:0,0,0,0;0,1,0,0;0,0,0,0;0,0,0,0:" + face + ':' + face +
                                  ':' + face + ':' + face,
                              "--print", "population", "--generations", "0"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, "green=3 red=3\ngreen=3 red=3\n");
}

// A settings file as the window saves it: rules, pattern, "1 for missing"
// and the state, here with red cells the pattern does not show.
class CliSettingsTest : public CliRunTest {
 protected:
  CliSettingsTest() {
    FState.Cube.SetRuleStrGreen(FGreen);
    FState.Cube.SetRuleStrRed(FRed);
    FState.Cube.SetUse1ForMissing(true);
    FState.Cube.SetPattern("0,0,0;2,1,3;5,2,2");
    FState.Cube.Cell(3, 3, 3)->SetRed(true);
    FState.Cube.Cell(2, 1, 3)->SetRed(true);
    WriteFile("new.cubesettings", true);
    WriteFile("old.cubesettings", false);
  }
  void WriteFile(std::string_view aName, bool aWithState) const {
    std::ofstream(File(aName), std::ios::binary)
        << "[settings]\r\nRuleStrGreen=" << FGreen << "\r\nRuleStrRed=" << FRed
        << "\r\nLatestPattern=" << FState.Cube.Pattern() << "\r\nUse1ForMissing=1\r\n"
        << (aWithState ? "LatestState=" + FState.Cube.State() + "\r\n" : "") << "\r\n";
  }
  const std::string FGreen = "0,2,1; 1,3,0";
  const std::string FRed = "0,1,1";
  TDirectCube FState{"", true, true, FGreen, FRed};
};

TEST_F(CliSettingsTest, ReadsTheFileFirstAndLetsOtherOptionsOverrideIt) {
  const std::string file = File("new.cubesettings");
  const std::string oldFile = File("old.cubesettings");
  TDirectCube patternOnly("0,0,0;2,1,3;5,2,2", true, true, FGreen, FRed);
  TDirectCube ownGreen("0,0,0;2,1,3;5,2,2", true, true, StartGreen, FRed);
  ownGreen.Cube.SetState(FState.Cube.State());
  struct TCase {
    std::string_view Name;
    std::vector<std::string> Args;
    TDirectCube* Expected;
    int Generations;
  };
  const TCase cases[] = {
      {"state with red cells", {"--settings", file}, &FState, 0},
      {"rules and 1 for missing", {"--settings", file, "--generations", "3"}, &FState, 3},
      {"old file: the pattern", {"--settings", oldFile, "--generations", "2"}, &patternOnly, 2},
      {"green rule given before the file", {"--green", std::string(StartGreen), "--settings", file, "--generations", "2"},
       &ownGreen, 2},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args{"run", "--print", "state"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TRunResult run = Cli(args);
    EXPECT_EQ(run.ExitCode, 0) << c.Name << ": " << run.Err;
    EXPECT_EQ(run.Out, c.Expected->Steps(c.Generations).Cube.State() + "\n") << c.Name;
  }

  // A pattern given beside the file replaces its pattern and its state.
  const TRunResult own = Cli({"run", "--pattern", "1,1,1", "--settings", file, "--print", "state"});
  EXPECT_EQ(own.Out, TDirectCube("1,1,1").Cube.State() + "\n");
  // A state given beside it is set over the file's pattern.
  TDirectCube expected("0,0,0;2,1,3;5,2,2");
  expected.Cube.Cell(0, 0, 0)->SetState(2);
  const TRunResult state = Cli({"run", "--settings", oldFile, "--state", expected.Cube.State(), "--print", "state"});
  EXPECT_EQ(state.Out, expected.Cube.State() + "\n");
}

// Keys that do not read are told on the standard error, naming the file
// and the key; the run goes on with what was used instead.
TEST_F(CliSettingsTest, KeysThatDoNotReadAreWarnedOf) {
  const std::string file = File("bad.cubesettings");
  std::ofstream(file, std::ios::binary) << "[settings]\r\nRuleStrGreen=" << FGreen << ";junk\r\nLatestPattern="
                                         << FState.Cube.Pattern() << "\r\nLatestState=1,2,3\r\n";
  const TRunResult run = Cli({"run", "--settings", file, "--print", "population"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, "green=3 red=0\n");  // the pattern, without the red cells
  const auto lines = Lines(run.Err);
  ASSERT_EQ(lines.size(), 2U) << run.Err;
  EXPECT_EQ(lines[0], "tevix3d-cli run: warning: RuleStrGreen in \"" + file +
                          "\" is malformed (entries that are not three numbers from,count,to: \"junk\"): the rule "
                          "its other entries give (B2/S01245678) was used instead");
  EXPECT_EQ(lines[1], "tevix3d-cli run: warning: LatestState in \"" + file +
                          "\" is malformed (not 6 faces of 4 panels of 4 values 0 to 3: \"1,2,3\"): the pattern was "
                          "used instead");
}

// "Count 8" comes from the file, on only where the file says so, unless an
// option beside it turns it on.
TEST_F(CliSettingsTest, Count8ComesFromTheFileUnlessAnOptionTurnsItOn) {
  const std::string crowd = "0,0,0;0,0,1;0,0,2;0,0,3;0,1,0;0,1,2;0,2,0;0,2,1;0,3,0";
  for (const bool on : {false, true}) {
    std::ofstream(File(on ? "on.cubesettings" : "off.cubesettings"), std::ios::binary)
        << "[settings]\r\nRuleStrGreen=" << StartGreen << "\r\nLatestPattern=" << crowd << "\r\n"
        << (on ? "UseCount8=1\r\n" : "");
  }
  const std::string life = "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0";
  struct TCase {
    std::string_view Name;
    std::vector<std::string> Args;
    TDirectCube Expected;
  };
  TCase cases[] = {
      {"on in the file", {"--settings", File("on.cubesettings")}, {crowd, true, false, StartGreen, StartRed, true}},
      {"not in the file", {"--settings", File("off.cubesettings")}, {crowd, true, false, StartGreen, StartRed, false}},
      {"--count8 beside it", {"--count8", "--settings", File("off.cubesettings")},
       {crowd, true, false, StartGreen, StartRed, true}},
      {"a B/S rule that needs it", {"--settings", File("off.cubesettings"), "--green", "B3/S23"},
       {crowd, true, false, life, StartRed, true}},
  };
  for (TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args{"run", "--generations", "2", "--print", "state"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TRunResult run = Cli(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, c.Expected.Steps(2).Cube.State() + "\n");
  }
}

TEST_F(CliSettingsTest, AFileThatCannotBeReadExitsOneNamingIt) {
  std::filesystem::create_directory(File("folder.cubesettings"));
  for (const std::string& name : {File("missing.cubesettings"), File("folder.cubesettings")}) {
    const TRunResult run = Cli({"run", "--settings", name, "--until-cycle"});
    EXPECT_EQ(run.ExitCode, 1) << name;
    EXPECT_EQ(run.Out, "") << name;
    EXPECT_EQ(Lines(run.Err).size(), 1U) << run.Err;
    EXPECT_NE(run.Err.find(name), std::string::npos) << run.Err;
  }
}

// Every path that is not a missing file and cannot be read or written as a
// plain file ends the run with exit 1 and a line naming the path and the
// reason; nothing blocks on a pipe.
TEST_F(CliRunTest, PathsThatAreNoUsableFileExitOneNamingPathAndReason) {
  const std::string fifo = File("fifo.pattern");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string loop = File("loop.pattern");
  std::filesystem::create_symlink(loop, loop);
  const std::string huge = File("huge.pattern");  // sparse: 2 GB that cost no disk
  std::ofstream(huge, std::ios::binary) << "0,0,0\r\n";
  std::filesystem::resize_file(huge, std::uintmax_t{2} << 30);
  const std::string longName = File(std::string(5000, 'n'));
  struct TCase {
    std::vector<std::string> Args;
    std::string Path;
    std::string_view Reason;
  };
  const TCase cases[] = {
      {{"run", "--pattern-file", FDir.string()}, FDir.string(), "Is a directory"},
      {{"run", "--pattern-file", fifo}, fifo, "is a pipe, not a plain file"},
      {{"run", "--pattern-file", "/dev/zero"}, "/dev/zero", "is a device, not a plain file"},
      {{"run", "--pattern-file", loop}, loop, "Too many levels of symbolic links"},
      {{"run", "--pattern-file", longName}, longName, "File name too long"},
      {{"run", "--pattern-file", huge}, huge, "is larger than 16 MB"},
      {{"run", "--save-pattern", FDir.string()}, FDir.string(), "Is a directory"},
      {{"run", "--save-pattern", "/dev/full"}, "/dev/full", "No space left on device"},
      {{"run", "--save-pattern", File("no-folder/x.pattern")}, File("no-folder/x.pattern"),
       "No such file or directory"},
      // Checked before the atlas is computed: at its full size that takes
      // minutes on one thread.
      {{"atlas", "--threads", "1", "--csv", File("no-folder/o.csv")}, File("no-folder/o.csv"),
       "No such file or directory"},
      {{"atlas", "--threads", "1", "--csv", FDir.string()}, FDir.string(), "Is a directory"},
      {{"atlas", "--max-generations", "1", "--csv", "/dev/full"}, "/dev/full", "No space left on device"},
      {{"atlas", "merge", File("no-folder/all.csv"), File("shard.csv")}, File("no-folder/all.csv"),
       "No such file or directory"},
#ifdef TEVIX_CLI_PAINT
      {{"paint", "--face", "0", "--size", "8", "--png", "/dev/full"}, "/dev/full", "No space left on device"},
      {{"paint", "--face", "0", "--size", "8", "--png", File("no-folder/x.png")}, File("no-folder/x.png"),
       "No such file or directory"},
      {{"paint", "--face", "0", "--size", "8", "--png", FDir.string()}, FDir.string(), "Is a directory"},
      {{"atlas", "--threads", "1", "--png", File("no-folder/o.png")}, File("no-folder/o.png"),
       "No such file or directory"},
      {{"gif", "--net", "80x60", "--generations", "100000", "--out", File("no-folder/x.gif")},
       File("no-folder/x.gif"), "No such file or directory"},
#endif
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args[0] + ' ' + c.Args[c.Args.size() - 2] + ' ' + c.Path.substr(0, 80));
    const TRunResult run = Cli(c.Args);
    EXPECT_EQ(run.ExitCode, 1);
    // The message is the last line (Qt may warn about its environment before it).
    const auto lines = Lines(run.Err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("tevix3d-cli " + c.Args[0] + ": ", 0), 0U) << run.Err;
    EXPECT_NE(lines.back().find('"' + c.Path + '"'), std::string::npos) << run.Err;
    EXPECT_NE(lines.back().find(c.Reason), std::string::npos) << run.Err;
  }
  EXPECT_FALSE(std::filesystem::exists(File("no-folder")));
}

// Every output of the runner goes through the one writer: a pipe gets the
// bytes in place (and stays a pipe), a link stays a link and its target
// gets the file, a device stays a device.
TEST_F(CliRunTest, OutputsToPipesLinksAndDevicesKeepThemWhatTheyAre) {
  const std::string shard = File("shard.csv");
  ASSERT_EQ(Cli({"atlas", "--max-generations", "10", "--csv", shard}).ExitCode, 0);
  struct TCommandCase {
    std::vector<std::string> Args;  // the output's name follows
    std::string_view Start;         // how the file starts
    bool Device;                    // whether to write a device too
  };
  std::vector<TCommandCase> commands{
      {{"run", "--save-pattern"}, "0,", false},
      {{"atlas", "--shard", "0/64", "--max-generations", "10", "--csv"}, "# tevix3d-cli atlas layer=green ", true},
      {{"atlas", "merge"}, "# tevix3d-cli atlas layer=green ", false},
#ifdef TEVIX_CLI_PAINT
      {{"atlas", "--shard", "0/64", "--max-generations", "10", "--png"}, "\x89PNG", true},
      {{"paint", "--face", "1", "--size", "64", "--png"}, "\x89PNG", false},
      {{"gif", "--face", "1", "--size", "64", "--generations", "2", "--out"}, "GIF89a", true},
#endif
  };
  const std::string fifo = File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string device = File("null");
  const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  for (const TCommandCase& c : commands) {
    SCOPED_TRACE(c.Args[0] + ' ' + c.Args.back());
    const auto run = [&](const std::string& anOutput) {
      std::vector<std::string> args = c.Args;
      args.push_back(anOutput);
      if (c.Args[1] == "merge") args.push_back(shard);
      const TRunResult result = Cli(args);
      EXPECT_EQ(result.ExitCode, 0) << result.Err;
    };
    std::string received;
    std::thread reader([&] { received = ReadBytes(fifo); });
    run(fifo);
    reader.join();
    EXPECT_EQ(received.rfind(c.Start, 0), 0U) << received.substr(0, 40);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    std::ofstream(File("target"), std::ios::binary | std::ios::trunc) << "old";
    std::filesystem::create_symlink("target", File("link"));
    run(File("link"));
    EXPECT_TRUE(std::filesystem::is_symlink(File("link")));
    EXPECT_EQ(ReadBytes(File("target")).rfind(c.Start, 0), 0U);
    std::filesystem::remove(File("link"));

    if (haveDevice && c.Device) {
      run(device);
      EXPECT_TRUE(std::filesystem::is_character_file(device));
    }
  }
}

// A write that fails half-way (a full disk) leaves the old file as it was
// and no temporary file beside it.
TEST_F(CliRunTest, AFailedSaveKeepsTheOldFile) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Path;
  };
  const TCase cases[] = {
      {{"run", "--save-pattern", File("old.pattern")}, File("old.pattern")},
      {{"atlas", "--shard", "0/64", "--max-generations", "10", "--csv", File("old.csv")}, File("old.csv")},
#ifdef TEVIX_CLI_PAINT
      {{"paint", "--face", "0", "--size", "8", "--png", File("old.png")}, File("old.png")},
      {{"atlas", "--shard", "0/64", "--max-generations", "10", "--png", File("old.png")}, File("old.png")},
      {{"gif", "--face", "0", "--size", "8", "--generations", "2", "--out", File("old.gif")}, File("old.gif")},
#endif
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    std::ofstream(c.Path, std::ios::binary) << "old contents";
    const TRunResult run = CliOnFullDisk(c.Args);
    EXPECT_EQ(run.ExitCode, 1) << run.Err;
    EXPECT_NE(run.Err.find('"' + c.Path + '"'), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("File too large"), std::string::npos) << run.Err;
    EXPECT_EQ(ReadBytes(c.Path), "old contents");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(FDir))
      if (entry.path().filename().string().find(".tmp") != std::string::npos)
        left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
    std::filesystem::remove(c.Path);
  }
}

}  // namespace
}  // namespace tevix::cli
