#pragma once
// Running the built runner in a test: its exit code and outputs, on a
// normal disk or a full one, each test in a folder of its own.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace tevix::cli::testing {

struct TRunResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

inline std::string ReadBytes(const std::filesystem::path& aPath) {
  std::ifstream file(aPath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::vector<std::string> Lines(const std::string& aText) {
  std::vector<std::string> lines;
  std::istringstream stream(aText);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

class CliRunTest : public ::testing::Test {
 protected:
  CliRunTest() {
    std::random_device random;
    FDir = std::filesystem::temp_directory_path() /
           ("tevix-cli-test-" + std::to_string(random()) + '-' + std::to_string(random()));
    std::filesystem::create_directories(FDir);
  }
  ~CliRunTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(FDir, ignored);
  }

  [[nodiscard]] std::string File(std::string_view aName) const { return (FDir / aName).string(); }

  // Starts the runner with anArgs (no shell involved) and waits for it;
  // its standard output goes to anOutput when given ("/dev/full").
  TRunResult Cli(const std::vector<std::string>& anArgs, const std::string& anOutput = {}) const {
    return Spawn(TEVIX_CLI_PATH, anArgs, anOutput);
  }

  // The runner as a full disk meets it: it may create files but not write a
  // byte into them (the shell's "ulimit -f 0", with the signal ignored so
  // that a write fails with EFBIG instead). Its output and messages reach
  // Err through a pipe, which the limit does not touch.
  TRunResult CliOnFullDisk(const std::vector<std::string>& anArgs) const {
    const std::string exitFile = File("exit-code");
    std::vector<std::string> args{
        "-c", "{ (trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\"); echo $? > '" + exitFile + "'; } 2>&1 | cat >&2",
        TEVIX_CLI_PATH};
    args.insert(args.end(), anArgs.begin(), anArgs.end());
    TRunResult result = Spawn("/bin/sh", args);
    result.ExitCode = std::stoi("0" + ReadBytes(exitFile));
    std::filesystem::remove(exitFile);
    return result;
  }

  TRunResult Spawn(const std::string& aProgram, const std::vector<std::string>& anArgs,
                   const std::string& anOutput = {}) const {
    const std::string outName = anOutput.empty() ? File("stdout") : anOutput;
    const std::string errName = File("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = aProgram;
    std::vector<char*> argv{program.data()};
    std::vector<std::string> copies(anArgs);
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);

    TRunResult result;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << program;
      return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (anOutput.empty()) result.Out = ReadBytes(outName);
    result.Err = ReadBytes(errName);
    return result;
  }

  std::filesystem::path FDir;
};

}  // namespace tevix::cli::testing
