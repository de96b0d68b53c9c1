// tevix3d-cli run: builds a cube from the start options, runs it and prints
// the texts asked for.

#include <ostream>
#include <vector>

#include "cli/command.h"
#include "engine/cube/cube_state.h"
#include "engine/cycles/cycle_finder.h"
#include "formats/files/file_safety.h"
#include "engine/cycles/grid_cycles.h"
#include "formats/patterns/grid_text.h"
#include "cli/object_list.h"
#include "cli/start_options.h"
#include "engine/cycles/symmetry.h"

namespace tevix::cli {

namespace {

enum class TPrintItem { Pattern, State, Dump, Grid, HistoryCount, Population, Generation, Objects };

struct TRunOptions {
  TStartOptions Start;
  std::vector<TPrintItem> Prints;
  bool Trace = false;
  std::optional<std::string> SavePattern;
  bool UntilCycle = false;
  int MaxGenerations = 1'000'000;
};

TPrintItem PrintItemFrom(std::string_view aName) {
  if (aName == "pattern") return TPrintItem::Pattern;
  if (aName == "state") return TPrintItem::State;
  if (aName == "dump") return TPrintItem::Dump;
  if (aName == "grid") return TPrintItem::Grid;
  if (aName == "history-count") return TPrintItem::HistoryCount;
  if (aName == "population") return TPrintItem::Population;
  if (aName == "generation") return TPrintItem::Generation;
  if (aName == "objects") return TPrintItem::Objects;
  throw TUsageError("--print takes pattern, state, dump, grid, history-count, population, generation or objects (got \"" +
                    std::string(aName) + "\")");
}

// The texts of the cell tree, which only the cube of size 4 has.
std::string_view TreeText(TPrintItem anItem) {
  switch (anItem) {
    case TPrintItem::Pattern:
      return "pattern";
    case TPrintItem::State:
      return "state";
    case TPrintItem::Dump:
      return "dump";
    default:
      return {};
  }
}

TOptionTable RunTable(TRunOptions& anOptions) {
  return TOptionTable({
      StartOptionGroup(anOptions.Start),
      {"Run options:",
       {
           {"--print", "WHAT",
            "pattern, state, dump (these three at size 4 only),\n"
            "grid (the grid text), history-count, population\n"
            "(green=A red=R), generation (generation=G, the\n"
            "start's 0, on the line of the item after it unless\n"
            "that is grid, dump or objects) or objects (the green\n"
            "layer's Life objects, a line \"CODE COUNT\" each,\n"
            "commonest first); may repeat, printed in the order\n"
            "given (default pattern at size 4, grid at other\n"
            "sizes, none with --until-cycle)",
            [&anOptions](std::string_view aValue) { anOptions.Prints.push_back(PrintItemFrom(aValue)); }},
           FlagOption("--trace",
                      "print after the start and after every generation\n"
                      "and undo, not only at the end",
                      anOptions.Trace),
           TextOption("--save-pattern", "FILE", "save the final pattern to FILE (size 4 only)", anOptions.SavePattern),
           FlagOption("--until-cycle",
                      "then step on to the first repeat of the state (both\n"
                      "layers), counting the final state as generation 0, and\n"
                      "print \"cycle start=I period=P\", P the full period (a\n"
                      "blinker's is 2), then, up to the cube's 48 symmetries,\n"
                      "\"symmetric start=I period=P symmetry=TEXT\": every P\n"
                      "generations the state of P before, moved by TEXT",
                      anOptions.UntilCycle),
           CountOption("--max-generations", "N",
                       "give up after N generations, saying \"no cycle within N\n"
                       "generations\" (default 1000000)",
                       anOptions.MaxGenerations, 1),
       }},
  });
}

TRunOptions ParseRunOptions(std::span<const std::string_view> anArgs) {
  TRunOptions options;
  RunTable(options).Parse(anArgs);
  return options;
}

// What to print for a cube of aSize: the texts asked for, or the default.
std::vector<TPrintItem> PrintsAt(const TRunOptions& anOptions, int aSize) {
  if (anOptions.Prints.empty() && !anOptions.UntilCycle)
    return {aSize == DefaultCubeSize ? TPrintItem::Pattern : TPrintItem::Grid};
  if (aSize != DefaultCubeSize)
    for (const TPrintItem item : anOptions.Prints)
      if (!TreeText(item).empty())
        throw TUsageError("--print " + std::string(TreeText(item)) + " is a text of the cube of size 4; at size " +
                          std::to_string(aSize) + " print grid, population or objects");
  return anOptions.Prints;
}

// Texts of more than one line, which a generation number does not begin.
bool TakesLines(TPrintItem anItem) {
  return anItem == TPrintItem::Grid || anItem == TPrintItem::Dump || anItem == TPrintItem::Objects;
}

void Print(std::ostream& anOut, const TStartCube& aCube, const std::vector<TPrintItem>& anItems) {
  for (std::size_t i = 0; i < anItems.size(); ++i) {
    const TPrintItem item = anItems[i];
    switch (item) {
      case TPrintItem::Pattern:
        anOut << aCube.Tree().Pattern();
        break;
      case TPrintItem::State:
        anOut << aCube.Tree().State();
        break;
      case TPrintItem::Dump:
        anOut << aCube.Tree().Dump();  // keeps its own carriage returns
        break;
      case TPrintItem::Grid:
        anOut << GridText(aCube.Grid());  // ends in the empty line after the last face
        continue;
      case TPrintItem::HistoryCount:
        anOut << aCube.HistoryCount();
        break;
      case TPrintItem::Population:
        anOut << "green=" << aCube.GreenCount() << " red=" << aCube.RedCount();
        break;
      case TPrintItem::Generation:
        // Numbers the line of the item that follows, so each traced line
        // reads on its own.
        anOut << "generation=" << aCube.Generation();
        if (i + 1 < anItems.size() && !TakesLines(anItems[i + 1])) {
          anOut << ' ';
          continue;
        }
        break;
      case TPrintItem::Objects:
        PrintObjects(anOut, aCube.Grid(), aCube.Rules());  // a line each, or none
        continue;
    }
    anOut << '\n';
  }
}

// The first repeat of the cube's state from here on, exact and up to the
// cube's symmetries, counting this generation as 0. At other sizes than 4
// one walk gives both, through the finder the window's run to the cycle
// uses.
void PrintCycles(std::ostream& anOut, const TStartCube& aCube, int aMaxGenerations) {
  const TCycleLimits limits{static_cast<std::uint64_t>(aMaxGenerations)};
  TGridCycles cycles;
  if (aCube.World() == nullptr) {
    const TCubeSetup setup = SetupOf(aCube.Tree());
    cycles = {FindCycle(setup, limits), FindSymmetricCycle(setup, limits)};
  } else {
    cycles = FindCycles({aCube.Rules(), aCube.Grid()}, limits);
  }
  const std::string none =
      "no cycle within " + std::to_string(aMaxGenerations) + (aMaxGenerations == 1 ? " generation\n" : " generations\n");
  if (const auto& cycle = cycles.Exact)
    anOut << "cycle start=" << cycle->Start << " period=" << cycle->Period << '\n';
  else
    anOut << none;
  if (const auto& cycle = cycles.Symmetric)
    anOut << "symmetric start=" << cycle->Start << " period=" << cycle->Period
          << " symmetry=" << CubeSymmetries()[static_cast<std::size_t>(cycle->Symmetry)].Name << '\n';
  else
    anOut << none;
}

std::string RunUsage() {
  TRunOptions options;
  return "usage: tevix3d-cli run [options]\n"
         "Builds a cube from the start options, runs its generations and undos,\n"
         "and prints the texts asked for.\n\n" +
         RunTable(options).Usage();
}

int Run(std::span<const std::string_view> anArgs, std::ostream& anOut) {
  const TRunOptions options = ParseRunOptions(anArgs);
  if (options.SavePattern) CheckFileToWrite(*options.SavePattern, "pattern file");
  TStartCube cube = MakeStartCube(options.Start);
  const std::vector<TPrintItem> prints = PrintsAt(options, cube.Size());
  if (options.SavePattern && cube.Size() != DefaultCubeSize)
    throw TUsageError("--save-pattern saves the pattern of the cube of size 4; at size " +
                      std::to_string(cube.Size()) + " print grid");
  if (options.Trace) {
    Print(anOut, cube, prints);
    RunCube(cube, options.Start, [&](const TStartCube& aCube) { Print(anOut, aCube, prints); });
  } else {
    RunCube(cube, options.Start);
    Print(anOut, cube, prints);
  }
  if (options.UntilCycle) PrintCycles(anOut, cube, options.MaxGenerations);
  if (options.SavePattern) cube.Tree().SavePattern(*options.SavePattern);
  return 0;
}

}  // namespace

const TCommand RunCommand{"run", "build a cube, run it and print its texts", RunUsage, Run};

}  // namespace tevix::cli
