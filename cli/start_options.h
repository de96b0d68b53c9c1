#pragma once
// What every subcommand of the runner shares: the start options (cube size,
// rules, flags, pattern, state, grid file, random soup, history size,
// generations, undos) as a group of its options table, and the building and
// running of a cube from them.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/grid/cube_grid.h"
#include "engine/cube/cube_life.h"
#include "cli/options.h"
#include "cli/start_cube.h"
#include "engine/cube/start_up.h"

namespace tevix::cli {

// The most steps --history keeps: the ring takes its room up front (a few
// bytes a step, up to 600 a step once filled), so an absurd size must be
// refused before it is allocated.
inline constexpr int MaxHistorySize = 100'000;

struct TStartOptions {
  // --cube-size, or the size of the settings file; else the grid file's, or 4.
  std::optional<int> CubeSize;
  std::string RuleStrGreen{StartUpRuleGreen};
  std::string RuleStrRed{StartUpRuleRed};
  bool UseRedRule = true;
  bool Use1ForMissing = false;
  bool UseCount8 = false;
  // --life: Life mode's rules (life_mode.h) over those of the options and a
  // settings file; refused beside --green or --red.
  bool Life = false;
  std::string Pattern{StartUpPattern};
  std::optional<std::string> PatternFile;
  std::optional<std::string> State;
  std::optional<std::string> GridFile;
  // --random: the density of soup 0 of Seed.
  std::optional<double> Density;
  std::uint64_t Seed = 1;
  // The cells a settings file gives a cube of another size than 4.
  std::optional<TCubeGrid> Grid;
  // --paste: an RLE or plaintext Life pattern set green onto the built cube
  // with its top-left cell at --at (face 0's top-left when not given).
  std::optional<std::string> PasteFile;
  TCellAddress PasteAt;
  int HistorySize = 2;
  int Generations = 0;
  int Undo = 0;
  // Read first, as the window loads it: any start option given beside it
  // overrides what the file says.
  std::optional<std::string> SettingsFile;
  // The start options given, by name ("--green"): what a settings file leaves alone.
  std::set<std::string, std::less<>> Given;
};

// The start options, storing into anOptions (and naming each one given in
// anOptions.Given). --generations takes at most aMaxGenerations.
[[nodiscard]] TOptionGroup StartOptionGroup(TStartOptions& anOptions,
                                            int aMaxGenerations = std::numeric_limits<int>::max());

// Takes the size, the rules, the cells (pattern, full state, or the grid of
// another size), "1 for missing" and "count 8" of anOptions.SettingsFile into
// anOptions, except what an option given beside it sets (any option that
// gives cells replaces the file's cells; a grid file gives the size too),
// and warns (messages.h) of each key that does not read. Throws
// std::system_error naming the file when it is missing, std::runtime_error
// when it cannot be read or its cells do not fit its size, TUsageError when
// --cube-size asks for another size than the file's cells have or in a
// runner built without Qt.
void ApplySettingsFile(TStartOptions& anOptions);

// A cube made as the options say, in this order: settings file; Life mode;
// size; history size; rules and flags; pattern; pattern file (LoadPattern: a
// missing file changes nothing); state; grid file or random soup; the
// pasted Life pattern, clipped at its face's edge, with a warning when it
// is clipped or names a rule other than the green one. Runs no
// generation. The std::system_error of LoadPattern and ApplySettingsFile
// passes through; a grid file that cannot be read, or does not read as the
// grid text of the cube, and a pasted file that is no Life pattern throw
// std::runtime_error naming the file (and the line); options that do not go
// together (cells of size 4 at another size, two sources of every cell,
// --at outside the cube or without --paste, --life beside --green or
// --red) throw TUsageError.
[[nodiscard]] TStartCube MakeStartCube(const TStartOptions& anOptions);

// Runs anOptions.Generations steps, then anOptions.Undo undos, warning when
// the history holds fewer steps than that. anAfterStep, when given, is
// called after each step and each undo.
void RunCube(TStartCube& aCube, const TStartOptions& anOptions,
             const std::function<void(const TStartCube&)>& anAfterStep = nullptr);

// MakeStartCube followed by RunCube without a callback.
[[nodiscard]] TStartCube BuildCube(const TStartOptions& anOptions);

// --cube-size, into aTarget; aDefault ends its help ("default 4").
[[nodiscard]] TOption CubeSizeOption(std::optional<int>& aTarget, std::string_view aDefault);

}  // namespace tevix::cli
