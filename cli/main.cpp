// tevix3d-cli: runs the life engine without a window. The first argument
// names a subcommand from the table below; each subcommand lives in its own
// source file.

#include <algorithm>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "identity_config.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/standard_output.h"
#include "cli/start_options.h"
#include "formats/files/temporary_files.h"

namespace {

using tevix::cli::TCommand;

const TCommand* const Commands[] = {
    &tevix::cli::RunCommand,
    &tevix::cli::AtlasCommand,
    &tevix::cli::CensusCommand,
#ifdef TEVIX_CLI_PAINT
    &tevix::cli::PaintCommand,
    &tevix::cli::PickCommand,
    &tevix::cli::GifCommand,
#endif
};

std::string GeneralUsage() {
  std::string text = "usage: tevix3d-cli COMMAND [options]\n\nCommands:\n";
  for (const TCommand* command : Commands) {
    std::string name(command->Name);
    name.resize(std::max<std::size_t>(name.size() + 2, 8), ' ');
    text += "  " + name + std::string(command->Summary) + '\n';
  }
  text += "\nRun \"tevix3d-cli COMMAND --help\" for a command's options;\n"
          "\"tevix3d-cli --version\" prints the version.\n";
  return text;
}

// One line saying what is wrong, one saying where help is.
int UsageError(std::string_view aCommand, std::string_view aMessage) {
  std::cout.flush();
  std::cerr << "tevix3d-cli" << (aCommand.empty() ? "" : " ") << aCommand << ": " << aMessage << '\n'
            << "Try \"tevix3d-cli " << aCommand << (aCommand.empty() ? "" : " ") << "--help\".\n";
  return 2;
}

// Runs the command anArgs name; aName becomes its name, for messages.
int RunCommandLine(const std::vector<std::string_view>& anArgs, std::string_view& aName) {
  if (anArgs.empty()) return UsageError({}, "missing command");
  if (anArgs[0] == "--help" || anArgs[0] == "-h") {
    std::cout << GeneralUsage();
    return 0;
  }
  if (anArgs[0] == "--version") {
    std::cout << tevix::ProgramName << ' ' << tevix::ProgramVersion << '\n';
    return 0;
  }
  const auto found = std::find_if(std::begin(Commands), std::end(Commands),
                                  [&](const TCommand* aCommand) { return aCommand->Name == anArgs[0]; });
  if (found == std::end(Commands)) {
    std::vector<std::string_view> names{"--help", "--version"};
    for (const TCommand* command : Commands) names.push_back(command->Name);
    std::string message = "unknown command \"" + std::string(anArgs[0]) + '"';
    if (const auto nearest = tevix::cli::NearestName(anArgs[0], names))
      message += " (did you mean " + std::string(*nearest) + "?)";
    return UsageError({}, message);
  }

  const TCommand& command = **found;
  aName = command.Name;
  tevix::cli::SetCommandName(command.Name);
  // Ctrl+C in a long census or GIF leaves no hidden file of its output.
  tevix::RemoveTemporaryFilesOnSignals();
  try {
    return command.Run(std::span(anArgs).subspan(1), std::cout);
  } catch (const tevix::cli::THelpRequest&) {
    std::cout << command.Usage();
    return 0;
  } catch (const tevix::cli::TUsageError& error) {
    return UsageError(command.Name, error.what());
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    std::cerr << "tevix3d-cli " << command.Name << ": out of memory\n";
    return 1;
  } catch (const std::exception& error) {  // file errors and anything else left
    std::cout.flush();
    std::cerr << "tevix3d-cli " << command.Name << ": " << error.what() << '\n';
    return 1;
  } catch (...) {
    std::cout.flush();
    std::cerr << "tevix3d-cli " << command.Name << ": unknown error\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + std::max(argc, 1));

  // Every command's output, the help and the version alike, passes here, so
  // that one check at the end finds any write that failed.
  tevix::cli::TStandardOutput output;
  std::streambuf* const original = std::cout.rdbuf(&output);
  std::string_view name;
  int code = RunCommandLine(args, name);
  std::cout.flush();
  if (output.Error() != 0) {
    std::cerr << "tevix3d-cli" << (name.empty() ? "" : " ") << name
              << ": cannot write the output: " << std::strerror(output.Error()) << '\n';
    if (code == 0) code = 1;
  }
  std::cout.rdbuf(original);
  return code;
}
