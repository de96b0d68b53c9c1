#include "cli/start_options.h"

#include <array>
#include <charconv>
#include <utility>
#include <vector>

#include "engine/cube/cube_state.h"
#include "engine/cube/cube_text_check.h"
#include "formats/files/whole_file.h"
#include "formats/patterns/grid_text.h"
#include "engine/grid/grid_encoding.h"
#include "engine/rules/life_mode.h"
#include "formats/patterns/life_pattern.h"
#include "cli/messages.h"
#include "engine/rules/rule_text.h"
#include "engine/support/text_utils.h"

namespace tevix::cli {

namespace {

double DensityValue(std::string_view aText) {
  double value = -1;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (aText.empty() || error != std::errc() || end != aText.data() + aText.size() || !(value >= 0 && value <= 1))
    throw TUsageError("--random needs a density from 0 to 1 (got \"" + std::string(aText) + "\")");
  return value;
}

std::uint64_t SeedValue(std::string_view aText) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (aText.empty() || error != std::errc() || end != aText.data() + aText.size())
    throw TUsageError("--seed needs a whole number from 0 to 18446744073709551615 (got \"" + std::string(aText) +
                      "\")");
  return value;
}

// The options that give cells of the cube of size 4 only.
constexpr std::string_view SizeFourCells[] = {"--pattern", "--pattern-file", "--state"};

// At most one option gives the start's cells (the options of size 4 count
// as one); TUsageError otherwise.
void CheckOneCellSource(const TStartOptions& anOptions) {
  std::vector<std::string> sources;
  for (const std::string_view option : SizeFourCells)
    if (anOptions.Given.contains(option)) {
      sources.emplace_back(option);
      break;
    }
  if (anOptions.GridFile) sources.emplace_back("--grid-file");
  if (anOptions.Density) sources.emplace_back("--random");
  if (sources.size() > 1)
    throw TUsageError(sources[0] + " and " + sources[1] + " both give the start's cells: give one of them");
  if (!anOptions.Density && anOptions.Given.contains("--seed")) throw TUsageError("--seed needs --random");
}

// The cells of size 4 only at size 4; TUsageError otherwise.
void CheckCellsFitSize(const TStartOptions& anOptions, int aSize) {
  if (aSize == DefaultCubeSize) return;
  for (const std::string_view option : SizeFourCells)
    if (anOptions.Given.contains(option))
      throw TUsageError(std::string(option) + " gives cells of the cube of size 4; at size " +
                        std::to_string(aSize) + " give --grid-file or --random");
}

// Life mode's rules over what the options and a settings file give. An
// option that gives a rule beside --life would be lost or change nothing,
// so it is refused; --no-red and --count8 say what Life mode says.
void ApplyLifeMode(TStartOptions& anOptions) {
  if (anOptions.Given.contains("--green"))
    throw TUsageError("--life and --green both give the green rule: give one of them");
  if (anOptions.Given.contains("--red"))
    throw TUsageError("--life switches the red rule off, so --red would change nothing: give one of them");
  anOptions.RuleStrGreen = CanonicalRuleString(LifeRuleNumber);
  anOptions.UseRedRule = false;
  anOptions.UseCount8 = true;
  anOptions.Life = false;
}

// Each start option notes that it was given: a settings file leaves those alone.
TOption Noted(TOption anOption, TStartOptions& anOptions) {
  anOption.Take = [take = std::move(anOption.Take), name = anOption.Name, &anOptions](std::string_view aValue) {
    take(aValue);
    anOptions.Given.emplace(name);
  };
  return anOption;
}

// A text option whose value must pass aCheck, which gives the one line
// naming the bad part, or nothing when the text is fine.
TOption Checked(TOption anOption, std::string (*aCheck)(std::string_view aText)) {
  anOption.Take = [take = std::move(anOption.Take), name = anOption.Name, aCheck](std::string_view aValue) {
    if (const std::string error = aCheck(aValue); !error.empty()) throw TUsageError(std::string(name) + ": " + error);
    take(aValue);
  };
  return anOption;
}

// A rule in either notation, as a rule field takes it: a rule string as it
// is, "B…/S…" as its rule string, switching count 8 on when the rule needs it.
TOption RuleOption(std::string_view aName, std::string aHelp, std::string& aTarget, TStartOptions& anOptions) {
  return {aName, "RULESTRING", std::move(aHelp), [aName, &aTarget, &anOptions](std::string_view aValue) {
            TRuleChoice rule;
            try {
              rule = RuleChoiceOf(aValue);
            } catch (const std::invalid_argument& error) {
              throw TUsageError(std::string(aName) + ": " + error.what());
            }
            aTarget = std::move(rule.RuleString);
            if (!rule.NeedsCount8) return;
            anOptions.UseCount8 = true;
            anOptions.Given.emplace("--count8");  // over a settings file's
          }};
}

// F,R,C: three whole numbers; TUsageError otherwise.
TCellAddress CellValue(std::string_view aText) {
  const std::vector<std::string_view> parts = SplitByDelimiter(aText, ",");
  std::array<int, 3> values{};
  bool good = parts.size() == 3;
  for (std::size_t i = 0; good && i < 3; ++i) {
    const std::string_view part = Trim(parts[i]);
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), values[i]);
    good = !part.empty() && error == std::errc() && end == part.data() + part.size();
  }
  if (!good) throw TUsageError("--at needs a cell F,R,C: face, row, column (got \"" + std::string(aText) + "\")");
  return {values[0], values[1], values[2]};
}

// The Life pattern of --paste set green onto aGrid, with warnings for what
// is left out and for a rule that is not the green one.
void PastePatternFile(const TStartOptions& anOptions, const TCubeRules& aRules, TCubeGrid& aGrid) {
  const std::string& fileName = *anOptions.PasteFile;
  const TCellAddress at = anOptions.PasteAt;
  if (!IsInCube(aGrid.Size(), at))
    throw TUsageError("--at " + std::to_string(at.Face) + ',' + std::to_string(at.Row) + ',' +
                      std::to_string(at.Column) + " is no cell of the cube of size " + std::to_string(aGrid.Size()) +
                      " (faces 0 to 5, rows and columns 0 to " + std::to_string(aGrid.Size() - 1) + ")");
  TLifePattern pattern;
  try {
    pattern = ParseLifePattern(ReadWholeFile(fileName, "pattern file"));
  } catch (const TLifePatternError& error) {
    throw std::runtime_error("Cannot paste \"" + fileName + "\": " + error.what());
  }
  const TPasteOutcome outcome = PasteLifePattern(aGrid, pattern, at);
  if (outcome.Clipped > 0)
    Warn("--paste " + fileName + ": " + Counted(outcome.Clipped, "living cell") + " of " +
         GroupedNumber(pattern.LiveCount()) + " fell beyond the edge of face " + std::to_string(at.Face) +
         (outcome.Clipped == 1 ? " and was left out" : " and were left out"));
  if (!pattern.Rule.empty()) {
    const TRuleText rule = ParseRuleText(BirthSurvivalForm(pattern.Rule), aRules.UseCount8);
    if (!rule.Parses() ||
        RuleThatRuns(rule.Number, aRules.UseCount8) != RuleThatRuns(aRules.Green, aRules.UseCount8)) {
      const bool life = rule.Parses() && rule.IsBirthSurvival &&
                        rule.Number == LifeRuleNumber;
      Warn("--paste " + fileName + ": the pattern's rule " + pattern.Rule + " is not applied; the green rule runs (" +
           (life ? "--life runs Life" : "--green sets it") + ")");
    }
  }
}

}  // namespace

TOptionGroup StartOptionGroup(TStartOptions& anOptions, int aMaxGenerations) {
  const bool limited = aMaxGenerations < std::numeric_limits<int>::max();
  std::vector<TOption> options{
      TextOption("--settings", "FILE",
                 "size, rules, cells and \"1 for missing\" from a\n"
                 "settings file as the window loads it; any option\n"
                 "below given beside it overrides the file",
                 anOptions.SettingsFile),
      CubeSizeOption(anOptions.CubeSize, "default 4, or the size of the settings file or\nof the grid file"),
      RuleOption("--green",
                 "green rule, entries from,count,to joined by \";\"\n(default \"" +
                     std::string(StartUpRuleGreen) +
                     "\"),\n"
                     "or births/survivals for 0 to 8 as Life writes\n"
                     "them (B3/S23); one that needs it switches\n"
                     "count 8 on",
                 anOptions.RuleStrGreen, anOptions),
      RuleOption("--red", "red rule (default \"" + std::string(StartUpRuleRed) + "\")", anOptions.RuleStrRed,
                 anOptions),
      {"--no-red", {}, "switch the red rule off", [&anOptions](std::string_view) { anOptions.UseRedRule = false; }},
      FlagOption("--use1", "corner cells count their missing neighbour as living", anOptions.Use1ForMissing),
      FlagOption("--count8",
                 "rule entries with a count of 8 take effect, in\n"
                 "both rules (0,8,1 a birth, 1,8,0 a death); off,\n"
                 "8 living neighbours keep a layer as it is",
                 anOptions.UseCount8),
      FlagOption("--life",
                 "run Life: green rule " + std::string(LifeRuleText) +
                     ", red rule off, count 8 on,\n"
                     "over a settings file's rules; a green or red\n"
                     "rule given beside it is refused",
                 anOptions.Life),
      Checked(TextOption("--pattern", "TEXT",
                         "living cells as f,p,c items joined by \";\"\n(default: the start-up pattern at size 4)",
                         anOptions.Pattern),
              PatternTextError),
      TextOption("--pattern-file", "FILE",
                 "take the pattern from the first line of FILE;\n"
                 "a missing file changes nothing, anything else\n"
                 "that is no readable file (up to 16 MB) is an error",
                 anOptions.PatternFile),
      Checked(TextOption("--state", "TEXT",
                         "both layers of every cell, set after the pattern:\n"
                         "6 faces (\":\") of 4 panels (\";\") of 4 values\n"
                         "(\",\"), 0 none, 1 green, 2 red, 3 both",
                         anOptions.State),
              StateTextError),
      TextOption("--grid-file", "FILE",
                 "both layers of every cell from a grid text: per\n"
                 "face N lines of N cells . G R Y and an empty line",
                 anOptions.GridFile),
      {"--random", "D", "a random soup: green cells at density D (0 to 1),\nsoup 0 of --seed",
       [&anOptions](std::string_view aValue) { anOptions.Density = DensityValue(aValue); }},
      {"--seed", "S", "the random soup's seed (default 1)",
       [&anOptions](std::string_view aValue) { anOptions.Seed = SeedValue(aValue); }},
      TextOption("--paste", "FILE",
                 "set green the living cells of a Life pattern\n"
                 "(RLE or plaintext .cells; its rule is not applied)\n"
                 "after the cells above, clipped at the face's edge",
                 anOptions.PasteFile),
      {"--at", "F,R,C", "where --paste puts the pattern's top-left cell:\nface, row, column (default 0,0,0)",
       [&anOptions](std::string_view aValue) { anOptions.PasteAt = CellValue(aValue); }},
      // A ring needs one slot.
      CountOption("--history", "N",
                  "steps the undo history keeps, 1 to " + std::to_string(MaxHistorySize) + " (default 2)",
                  anOptions.HistorySize, 1, MaxHistorySize),
      CountOption("--generations", "N",
                  "generations to run (default " + std::to_string(anOptions.Generations) +
                      (limited ? ", at most " + GroupedNumber(aMaxGenerations) : std::string()) + ")",
                  anOptions.Generations, 0, aMaxGenerations),
      CountOption("--undo", "K", "steps to undo after the generations (default 0)", anOptions.Undo),
  };
  for (TOption& option : options) option = Noted(std::move(option), anOptions);
  return {"Start options (applied in this order, wherever they stand):", std::move(options)};
}

TStartCube MakeStartCube(const TStartOptions& anOptions) {
  if (anOptions.SettingsFile) {
    TStartOptions options = anOptions;
    ApplySettingsFile(options);
    options.SettingsFile.reset();
    return MakeStartCube(options);
  }
  if (anOptions.Life) {
    TStartOptions options = anOptions;
    ApplyLifeMode(options);
    return MakeStartCube(options);
  }
  CheckOneCellSource(anOptions);
  if (anOptions.Given.contains("--at") && !anOptions.PasteFile) throw TUsageError("--at needs --paste");
  if (anOptions.CubeSize) CheckCellsFitSize(anOptions, *anOptions.CubeSize);
  std::optional<std::string> gridText;
  if (anOptions.GridFile) gridText = ReadWholeFile(*anOptions.GridFile, "grid file");
  int size = DefaultCubeSize;
  if (anOptions.CubeSize) {
    size = *anOptions.CubeSize;
  } else if (gridText) {
    const auto textSize = GridTextSize(*gridText);
    if (!textSize)
      throw std::runtime_error("Cannot load grid file \"" + *anOptions.GridFile +
                               "\": line 1 is no row of a cube (an even number of cells from " +
                               std::to_string(MinCubeSize) + " to " + std::to_string(MaxCubeSize) + ")");
    size = *textSize;
  } else if (anOptions.Grid) {
    size = anOptions.Grid->Size();
  }
  CheckCellsFitSize(anOptions, size);

  auto cube = std::make_unique<TCubeLife>(anOptions.HistorySize);
  cube->SetRuleStrGreen(anOptions.RuleStrGreen);
  cube->SetRuleStrRed(anOptions.RuleStrRed);
  cube->SetUseRedRule(anOptions.UseRedRule);
  cube->SetUse1ForMissing(anOptions.Use1ForMissing);
  cube->SetUseCount8(anOptions.UseCount8);
  cube->SetPattern(size == DefaultCubeSize ? anOptions.Pattern : std::string());
  if (anOptions.PatternFile) cube->LoadPattern(*anOptions.PatternFile);
  if (anOptions.State) cube->SetState(*anOptions.State);

  std::optional<TCubeGrid> grid = anOptions.Grid;
  if (gridText) {
    try {
      grid = GridFromText(*gridText, size);
    } catch (const TGridTextError& error) {
      throw std::runtime_error("Cannot load grid file \"" + *anOptions.GridFile + "\": " + error.what());
    }
  } else if (anOptions.Density) {
    grid = RandomSoup(size, anOptions.Seed, 0, *anOptions.Density);
  }
  if (anOptions.PasteFile) {
    if (!grid) grid = size == DefaultCubeSize ? GridFromState(StateOf(*cube)) : TCubeGrid(size);
    PastePatternFile(anOptions, RulesOf(*cube), *grid);
  }
  if (size == DefaultCubeSize) {
    if (grid) ApplyState(*cube, StateFromGrid(*grid));
    return TStartCube(std::move(cube));
  }
  TCubeWorldOptions options;
  options.HistorySize = anOptions.HistorySize;
  auto world = std::make_unique<TCubeWorld>(size, options);
  world->SetRules(RulesOf(*cube));
  if (grid) world->SetGrid(*grid);
  return TStartCube(std::move(cube), std::move(world));
}

void RunCube(TStartCube& aCube, const TStartOptions& anOptions,
             const std::function<void(const TStartCube&)>& anAfterStep) {
  for (int i = 0; i < anOptions.Generations; ++i) {
    aCube.Process();
    if (anAfterStep) anAfterStep(aCube);
  }
  int undone = 0;
  for (int i = 0; i < anOptions.Undo; ++i) {
    undone += aCube.HistoryCount() > 0 ? 1 : 0;
    aCube.Unprocess();
    if (anAfterStep) anAfterStep(aCube);
  }
  if (undone < anOptions.Undo)
    Warn("--undo " + std::to_string(anOptions.Undo) + ": the history held " + Counted(undone, "step") + ", so " +
         Counted(anOptions.Undo - undone, "undo") + " changed nothing (--history sets its size)");
}

TStartCube BuildCube(const TStartOptions& anOptions) {
  TStartCube cube = MakeStartCube(anOptions);
  RunCube(cube, anOptions);
  return cube;
}

TOption CubeSizeOption(std::optional<int>& aTarget, std::string_view aDefault) {
  return {"--cube-size", "N",
          "cells along a face's edge, an even number from " + std::to_string(MinCubeSize) + " to " +
              std::to_string(MaxCubeSize) + "\n(" + std::string(aDefault) + ")",
          [&aTarget](std::string_view aValue) {
            int value = 0;
            const auto [end, error] = std::from_chars(aValue.data(), aValue.data() + aValue.size(), value);
            if (aValue.empty() || error != std::errc() || end != aValue.data() + aValue.size() ||
                !IsValidCubeSize(value))
              throw TUsageError("--cube-size needs an even number from " + std::to_string(MinCubeSize) + " to " +
                                std::to_string(MaxCubeSize) + " (got \"" + std::string(aValue) + "\")");
            aTarget = value;
          }};
}

}  // namespace tevix::cli
