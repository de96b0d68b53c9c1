// tevix3d-cli run --print generation: the number of the generation shown,
// the start's 0, on the line of the item after it, after every step and
// undo with --trace; lines without it stay as they were.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/tests/cli_run.h"
#include "engine/grid/cube_grid.h"
#include "formats/patterns/grid_text.h"

namespace tevix::cli {
namespace {

using testing::Lines;
using testing::TRunResult;

class GenerationPrintTest : public testing::CliRunTest {};

TEST_F(GenerationPrintTest, NumbersEveryTracedLineAndLeavesTheOthersAsTheyWere) {
  // Four steps and two undos, at size 4 and at a size the world steps.
  for (const std::string size : {"4", "8"}) {
    SCOPED_TRACE("size " + size);
    const std::vector<std::string> run{"run", "--cube-size", size, "--random", "0.4", "--history", "3",
                                       "--generations", "4", "--undo", "2", "--trace"};
    std::vector<std::string> plain = run;
    plain.insert(plain.end(), {"--print", "population"});
    std::vector<std::string> numbered = run;
    numbered.insert(numbered.end(), {"--print", "generation", "--print", "population"});
    const auto plainLines = Lines(Cli(plain).Out);
    const TRunResult result = Cli(numbered);
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const auto lines = Lines(result.Out);
    const std::string generations[] = {"0", "1", "2", "3", "4", "3", "2"};
    ASSERT_EQ(plainLines.size(), std::size(generations));
    ASSERT_EQ(lines.size(), std::size(generations));
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i], "generation=" + generations[i] + ' ' + plainLines[i]);
  }
}

TEST_F(GenerationPrintTest, StandsOnItsOwnLineBeforeALongTextOrLast) {
  const struct {
    const char* Name;
    std::vector<std::string> Args;
    std::string Out;
  } cases[] = {
      {"undos beyond the history take nothing off",
       {"--history", "1", "--generations", "3", "--undo", "2", "--print", "generation"},
       "generation=2\n"},
      {"before the grid", {"--cube-size", "6", "--generations", "2", "--print", "generation", "--print", "grid"},
       "generation=2\n" + GridText(TCubeGrid(6))},
      {"last", {"--cube-size", "6", "--print", "population", "--print", "generation"}, "green=0 red=0\ngeneration=0\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"run"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TRunResult run = Cli(args);
    EXPECT_EQ(run.ExitCode, 0) << c.Name << ": " << run.Err;
    EXPECT_EQ(run.Out, c.Out) << c.Name;
  }
}

}  // namespace
}  // namespace tevix::cli
