// tevix3d-cli: runs the life engine without a window. The first argument
// names a subcommand from the table below; each subcommand lives in its own
// source file.

#include <algorithm>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "identity_config.h"
#include "start_options.h"

namespace {

using tevix::cli::TCommand;

const TCommand* const Commands[] = {
    &tevix::cli::RunCommand,
    &tevix::cli::AtlasCommand,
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

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + std::max(argc, 1));

  if (args.empty()) {
    std::cerr << "tevix3d-cli: missing command\n" << GeneralUsage();
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    std::cout << GeneralUsage();
    return 0;
  }
  if (args[0] == "--version") {
    std::cout << tevix::ProgramName << ' ' << tevix::ProgramVersion << '\n';
    return 0;
  }
  const auto found = std::find_if(std::begin(Commands), std::end(Commands),
                                  [&](const TCommand* aCommand) { return aCommand->Name == args[0]; });
  if (found == std::end(Commands)) {
    std::cerr << "tevix3d-cli: unknown command \"" << args[0] << "\"\n" << GeneralUsage();
    return 2;
  }

  const TCommand& command = **found;
  try {
    return command.Run(std::span(args).subspan(1), std::cout);
  } catch (const tevix::cli::THelpRequest&) {
    std::cout << command.Usage();
    return 0;
  } catch (const tevix::cli::TUsageError& error) {
    std::cout.flush();
    std::cerr << "tevix3d-cli " << command.Name << ": " << error.what() << '\n' << command.Usage();
    return 2;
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
