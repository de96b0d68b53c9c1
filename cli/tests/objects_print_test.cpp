// tevix3d-cli run --print objects: a line "CODE COUNT" per code, the
// commonest first, and one warning for what has no name.

#include <fstream>
#include <string>

#include "cli/tests/cli_run.h"

namespace tevix::cli {
namespace {

using testing::CliRunTest;
using testing::TRunResult;

TEST_F(CliRunTest, PrintObjectsListsCodesAndWarnsOfWhatHasNone) {
  // Two blocks and a blinker in a row, and 40 rows below an R-pentomino,
  // which does not settle within the period bound.
  const std::string rle = File("objects.rle");
  std::ofstream(rle) << "x = 43, y = 43\n2o4b2o4b3o$2o4b2o39$41b2o$40b2o$41bo!\n";
  struct TCase {
    std::string_view Name;
    std::vector<std::string> Args;
    std::string Out;
    std::string Err;
  };
  const std::string warning = "tevix3d-cli run: warning: ";
  const TCase cases[] = {
      {"named and unsettled",
       {"--green", "B3/S23"},
       "xs4_33 2\nxp2_7 1\n",
       warning + "1 object of 5 cells unsettled: not back, nor moved, within 1,000 generations\n"},
      {"a rule under which nothing is an object",
       {"--green", "B03/S23"},
       "",
       warning + "the green rule brings cells to life in empty space, so its 16 living cells fall into no objects\n"},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args{"run", "--cube-size", "64", "--no-red", "--paste", rle, "--at", "2,5,5"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    args.insert(args.end(), {"--print", "objects"});
    const TRunResult run = Cli(args);
    EXPECT_EQ(run.ExitCode, 0) << c.Name;
    EXPECT_EQ(run.Out, c.Out) << c.Name;
    EXPECT_EQ(run.Err, c.Err) << c.Name;
  }
}

}  // namespace
}  // namespace tevix::cli
