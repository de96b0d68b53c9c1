// tevix3d-cli's --life: Life mode's rules (green B3/S23, red rule off,
// count 8 on) at every size and over a settings file's, in every command
// that takes start options, and refused beside an option that gives a rule.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/tests/cli_run.h"
#include "engine/cube/cube_life.h"
#include "engine/cube/cube_state.h"
#include "engine/grid/cube_world.h"
#include "formats/patterns/grid_text.h"
#include "engine/grid/grid_encoding.h"
#include "engine/cube/start_up.h"

namespace tevix::cli {
namespace {

using testing::Lines;
using testing::TRunResult;

// Spelled out, so that a slip in Life mode's rule shows.
constexpr std::string_view LifeRule = "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0";

class LifeOptionTest : public testing::CliRunTest {};

// Life mode's rules, the start-up red rule kept (and off).
void SetLifeRules(TCubeLife& aCube) {
  aCube.SetRuleStrGreen(std::string(LifeRule));
  aCube.SetRuleStrRed(std::string(StartUpRuleRed));
  aCube.SetUseRedRule(false);
  aCube.SetUseCount8(true);
}

TEST_F(LifeOptionTest, RunsLifeAtEverySizeOverWhatElseGivesTheRules) {
  // A pattern whose cell 0,0,3 has 8 living neighbours, so count 8 shows.
  const std::string crowd = "0,0,0;0,0,1;0,0,2;0,0,3;0,1,0;0,1,2;0,2,0;0,2,1;0,3,0";
  TCubeLife life(2);
  SetLifeRules(life);
  life.SetPattern(crowd);
  for (int i = 0; i < 3; ++i) life.Process();
  struct TCase {
    const char* Name;
    std::vector<std::string> Args;
  };
  std::vector<TCase> cases{
      {"alone", {"--life"}},
      {"beside the options that say the same", {"--count8", "--life", "--no-red"}},
  };
#ifdef TEVIX_CLI_SETTINGS
  // A file with its own green rule, count 8 off; the red rule runs unless told.
  const std::string file = File("own.cubesettings");
  std::ofstream(file, std::ios::binary) << "[settings]\r\nRuleStrGreen=" << StartUpRuleGreen
                                        << "\r\nLatestPattern=" << crowd << "\r\n";
  cases.push_back({"over a settings file's rules", {"--life", "--settings", file}});
#endif
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args{"run", "--pattern", crowd, "--generations", "3", "--print", "state"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TRunResult run = Cli(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, life.State() + "\n");
  }

  // At another size, the world steps under the same rules.
  TCubeLife rules(1);
  SetLifeRules(rules);
  TCubeWorld world(16);
  world.SetRules(RulesOf(rules));
  world.SetGrid(RandomSoup(16, 1, 0, 0.4));
  for (int i = 0; i < 5; ++i) world.Process();
  const TRunResult run =
      Cli({"run", "--cube-size", "16", "--random", "0.4", "--life", "--generations", "5", "--print", "grid"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, GridText(world.Grid()));
}

TEST_F(LifeOptionTest, IsRefusedBesideAnOptionThatGivesARule) {
  const struct {
    std::vector<std::string> Args;
    std::string FirstLine;
  } cases[] = {
      {{"run", "--life", "--green", "B3/S23"},
       "tevix3d-cli run: --life and --green both give the green rule: give one of them"},
      {{"run", "--red", "B2/S", "--life"},
       "tevix3d-cli run: --life switches the red rule off, so --red would change nothing: give one of them"},
      {{"census", "--green", "B36/S23", "--life", "--soups", "1", "--out", File("census.csv")},
       "tevix3d-cli census: --life and --green both give the green rule: give one of them"},
  };
  for (const auto& c : cases) {
    const TRunResult run = Cli(c.Args);
    EXPECT_EQ(run.ExitCode, 2) << c.FirstLine;
    EXPECT_EQ(run.Out, "");
    const auto lines = Lines(run.Err);
    ASSERT_EQ(lines.size(), 2U) << run.Err;
    EXPECT_EQ(lines[0], c.FirstLine);
  }
}

TEST_F(LifeOptionTest, EveryCommandThatTakesStartOptionsTakesIt) {
  std::vector<std::string> commands{"run", "atlas", "census"};
#ifdef TEVIX_CLI_PAINT
  commands.insert(commands.end(), {"paint", "gif"});
#endif
  for (const std::string& command : commands) {
    const TRunResult run = Cli({command, "--life", "--help"});
    EXPECT_EQ(run.ExitCode, 0) << command << ": " << run.Err;
    EXPECT_NE(run.Out.find("\n  --life  "), std::string::npos) << command;
  }
}

}  // namespace
}  // namespace tevix::cli
