// Whatever the runner prints must arrive: every command, the help and the
// version exit 1 with a line saying why when the standard output cannot be
// written (here a full device), short outputs written at the end and long
// ones that fail midway alike.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/tests/cli_run.h"

namespace tevix::cli {
namespace {

using testing::TRunResult;

class OutputTest : public testing::CliRunTest {};

TEST_F(OutputTest, AnOutputThatCannotBeWrittenExitsOneSayingWhy) {
  const std::string census = File("census.csv");
  ASSERT_EQ(Cli({"census", "--rules", "14144-14145", "--soups", "3", "--max-generations", "300", "--threads", "1",
                 "--out", census})
                .ExitCode,
            0);
  struct TCase {
    std::vector<std::string> Args;
    std::string_view Prefix;  // of the message
  };
  const TCase cases[] = {
      {{"--help"}, "tevix3d-cli: "},
      {{"--version"}, "tevix3d-cli: "},
      {{"census", "--help"}, "tevix3d-cli census: "},
      {{"census", "summary", census}, "tevix3d-cli census: "},
      {{"census", "verify", census, "--threads", "1"}, "tevix3d-cli census: "},
      {{"census", "--rules", "14144", "--soups", "2", "--max-generations", "100", "--threads", "1", "--out",
        File("other.csv")},
       "tevix3d-cli census: "},
      {{"run", "--generations", "3"}, "tevix3d-cli run: "},
      // Far more than the output's buffer: the write fails midway.
      {{"run", "--cube-size", "512", "--print", "grid"}, "tevix3d-cli run: "},
      {{"atlas", "--shard", "0/4096", "--max-generations", "10", "--threads", "1"}, "tevix3d-cli atlas: "},
#ifdef TEVIX_CLI_PAINT
      {{"pick", "--face", "0", "--size", "64", "--x", "10", "--y", "10"}, "tevix3d-cli pick: "},
#endif
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args.front() + (c.Args.size() > 1 ? ' ' + c.Args[1] : std::string()));
    const TRunResult run = Cli(c.Args, "/dev/full");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err.substr(run.Err.rfind('\n', run.Err.size() - 2) + 1),
              std::string(c.Prefix) + "cannot write the output: No space left on device\n")
        << run.Err;
  }
}

}  // namespace
}  // namespace tevix::cli
