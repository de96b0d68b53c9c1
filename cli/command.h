#pragma once
// One subcommand of tevix3d-cli. Each lives in its own source file, which
// defines its TCommand; main.cpp lists them in its command table.

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace tevix::cli {

struct TCommand {
  std::string_view Name;
  std::string_view Summary;  // one line for the general usage
  // The full usage text, ending in "\n".
  std::string (*Usage)();
  // Runs with the arguments after the subcommand's name and returns the exit
  // code. Throws TUsageError for bad usage, THelpRequest for --help, and lets
  // std::system_error of file input and output through; main turns those into
  // exit codes 2, 0 and 1 (any other exception gives a message and 1 too).
  // anOut is the standard output; main checks at the end that every write
  // to it went through, and exits 1 when one did not.
  int (*Run)(std::span<const std::string_view> anArgs, std::ostream& anOut);
};

extern const TCommand RunCommand;
extern const TCommand AtlasCommand;
extern const TCommand CensusCommand;
// Built with the painting library only (TEVIX_BUILD_GUI).
extern const TCommand PaintCommand;
extern const TCommand PickCommand;
extern const TCommand GifCommand;

}  // namespace tevix::cli
