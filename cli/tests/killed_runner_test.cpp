// The runner stopped by a signal in the middle of writing: Ctrl+C, a kill or
// a closed terminal leaves no hidden temporary file beside the target, and
// the runner still ends by that signal, as a shell or a job engine expects.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/tests/cli_run.h"

namespace tevix::cli {
namespace {

using testing::CliRunTest;

class KilledRunnerTest : public CliRunTest {
 protected:
  // The hidden temporary files in the test's folder.
  [[nodiscard]] std::vector<std::string> Temporaries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FDir)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with('.') && name.ends_with(".tmp")) names.push_back(name);
    }
    return names;
  }
};

TEST_F(KilledRunnerTest, ASignalMidWriteLeavesNoTemporaryFile) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Args;
    int Signal;
  };
  const TCase cases[] = {
      {"census, Ctrl+C", {"census", "--cube-size", "64", "--soups", "1000000", "--threads", "1"}, SIGINT},
      {"census, kill", {"census", "--cube-size", "64", "--soups", "1000000", "--threads", "1"}, SIGTERM},
#ifdef TEVIX_CLI_PAINT
      {"gif, closed terminal", {"gif", "--face", "0", "--random", "0.3", "--generations", "100000"}, SIGHUP},
#endif
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"--out", File("out")});
    std::vector<char*> argv{const_cast<char*>(TEVIX_CLI_PATH)};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, TEVIX_CLI_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Killed once its temporary file is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Temporaries().empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(Temporaries().size(), 1U);
    ASSERT_EQ(kill(pid, c.Signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);

    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.Signal) << "status " << status;
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(File("out")));
  }
}

}  // namespace
}  // namespace tevix::cli
