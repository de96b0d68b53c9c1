// tevix3d-cli run: builds a cube from the start options, runs it and prints
// the texts asked for.

#include <cerrno>
#include <ostream>
#include <system_error>
#include <vector>

#include "command.h"
#include "start_options.h"

namespace tevix::cli {

namespace {

enum class TPrintItem { Pattern, State, Dump, HistoryCount };

struct TRunOptions {
  TStartOptions Start;
  std::vector<TPrintItem> Prints;
  bool Trace = false;
  std::optional<std::string> SavePattern;
};

TPrintItem PrintItemFrom(std::string_view aName) {
  if (aName == "pattern") return TPrintItem::Pattern;
  if (aName == "state") return TPrintItem::State;
  if (aName == "dump") return TPrintItem::Dump;
  if (aName == "history-count") return TPrintItem::HistoryCount;
  throw TUsageError("--print takes pattern, state, dump or history-count (got \"" + std::string(aName) + "\")");
}

TRunOptions ParseRunOptions(std::span<const std::string_view> anArgs) {
  TRunOptions options;
  TArgReader args(anArgs);
  while (!args.AtEnd()) {
    if (TakeStartOption(args, options.Start)) continue;
    const std::string_view name = args.Next();
    if (name == "--print")
      options.Prints.push_back(PrintItemFrom(args.Value(name)));
    else if (name == "--trace")
      options.Trace = true;
    else if (name == "--save-pattern")
      options.SavePattern = std::string(args.Value(name));
    else
      throw TUsageError("unknown option \"" + std::string(name) + "\"");
  }
  if (options.Prints.empty()) options.Prints.push_back(TPrintItem::Pattern);
  return options;
}

void Print(std::ostream& anOut, const TCubeLife& aCube, const std::vector<TPrintItem>& anItems) {
  for (const TPrintItem item : anItems) {
    switch (item) {
      case TPrintItem::Pattern:
        anOut << aCube.Pattern();
        break;
      case TPrintItem::State:
        anOut << aCube.State();
        break;
      case TPrintItem::Dump:
        anOut << aCube.Dump();  // keeps its own carriage returns
        break;
      case TPrintItem::HistoryCount:
        anOut << aCube.HistoryCount();
        break;
    }
    anOut << '\n';
  }
}

std::string RunUsage() {
  return "usage: tevix3d-cli run [options]\n"
         "Builds a cube from the start options, runs its generations and undos,\n"
         "and prints the texts asked for.\n\n" +
         StartOptionsUsage() +
         "Run options:\n"
         "  --print WHAT         pattern, state, dump or history-count; may repeat,\n"
         "                       printed in the order given (default pattern)\n"
         "  --trace              print after the start and after every generation\n"
         "                       and undo, not only at the end\n"
         "  --save-pattern FILE  save the final pattern to FILE\n";
}

int Run(std::span<const std::string_view> anArgs, std::ostream& anOut) {
  const TRunOptions options = ParseRunOptions(anArgs);
  const auto cube = MakeStartCube(options.Start);
  if (options.Trace) {
    Print(anOut, *cube, options.Prints);
    RunCube(*cube, options.Start, [&](const TCubeLife& aCube) { Print(anOut, aCube, options.Prints); });
  } else {
    RunCube(*cube, options.Start);
    Print(anOut, *cube, options.Prints);
  }
  if (options.SavePattern) cube->SavePattern(*options.SavePattern);
  anOut.flush();
  if (!anOut) throw std::system_error(EIO, std::generic_category(), "cannot write the output");
  return 0;
}

}  // namespace

const TCommand RunCommand{"run", "build a cube, run it and print its texts", RunUsage, Run};

}  // namespace tevix::cli
