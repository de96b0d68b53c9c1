#include "python/py_cube.h"

#include <QFileInfo>
#include <QString>

#include <array>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "engine/cube/cube_state.h"
#include "engine/cube/start_up.h"
#include "engine/cycles/cycle_finder.h"
#include "engine/cycles/grid_cycles.h"
#include "engine/cycles/symmetry.h"
#include "engine/cube/cube_step.h"
#include "engine/grid/grid_encoding.h"
#include "engine/rules/life_mode.h"
#include "engine/rules/rule_text.h"
#include "engine/support/text_utils.h"
#include "engine/surveys/objects.h"
#include "formats/patterns/grid_text.h"
#include "formats/patterns/life_pattern.h"
#include "formats/settings/settings_file.h"

namespace tevix::python {

namespace {

// The history a script's cube keeps: none, as scripts do not undo.
constexpr int HistorySize = 1;

TRuleChoice RuleOf(const char* anOption, const std::string& aText) {
  try {
    return RuleChoiceOf(aText);
  } catch (const std::invalid_argument& error) {
    throw std::invalid_argument(std::string(anOption) + ": " + error.what());
  }
}

// Eight bytes of 0 or 1 for each byte of a plane.
const std::array<std::uint64_t, 256>& ByteSpread() {
  static const std::array<std::uint64_t, 256> table = [] {
    std::array<std::uint64_t, 256> spread{};
    for (unsigned byte = 0; byte < 256; ++byte) {
      std::array<std::uint8_t, 8> cells{};
      for (unsigned bit = 0; bit < 8; ++bit) cells[bit] = static_cast<std::uint8_t>((byte >> bit) & 1U);
      std::memcpy(&spread[byte], cells.data(), 8);
    }
    return spread;
  }();
  return table;
}

}  // namespace

void CheckCubeSize(int aSize) {
  if (!IsValidCubeSize(aSize))
    throw std::invalid_argument("--cube-size needs an even number from " + std::to_string(MinCubeSize) + " to " +
                                std::to_string(MaxCubeSize) + " (got \"" + std::to_string(aSize) + "\")");
}

TPyCube::TPyCube(int aSize) : FSize(aSize), FTree(std::make_unique<TCubeLife>(HistorySize)) {
  CheckCubeSize(aSize);
  TCubeWorldOptions options;
  options.HistorySize = 0;
  FWorld = std::make_unique<TCubeWorld>(aSize, options);
}

TPyCube::TPyCube(int aSize, const std::string& aGreenRule, const std::optional<std::string>& aRedRule,
                 std::optional<bool> aCount8, bool aUse1)
    : TPyCube(aSize) {
  const TRuleChoice green = RuleOf("--green", aGreenRule);
  const TRuleChoice red = RuleOf("--red", aRedRule.value_or(std::string()));
  FTree->SetRuleStrGreen(green.RuleString);
  FTree->SetRuleStrRed(red.RuleString);
  FTree->SetUseRedRule(aRedRule.has_value());
  FTree->SetUse1ForMissing(aUse1);
  FTree->SetUseCount8(aCount8.value_or(green.NeedsCount8 || (aRedRule && red.NeedsCount8)));
  FWorld->SetRules(RulesOf(*FTree));
}

std::unique_ptr<TPyCube> TPyCube::Life(int aSize) {
  return std::make_unique<TPyCube>(aSize, CanonicalRuleString(LifeRuleNumber), std::nullopt, true, false);
}

std::unique_ptr<TPyCube> TPyCube::StartUp() {
  auto cube = std::make_unique<TPyCube>(DefaultCubeSize, std::string(StartUpRuleGreen), std::string(StartUpRuleRed),
                                        std::nullopt, false);
  TCubeLife tree(HistorySize);
  tree.SetPattern(StartUpPattern);
  cube->FWorld->SetGrid(GridFromState(StateOf(tree)));
  return cube;
}

std::unique_ptr<TPyCube> TPyCube::FromGridText(const std::string& aText) {
  const std::optional<int> size = GridTextSize(aText);
  if (!size)
    throw std::invalid_argument("line 1 is no row of a cube (an even number of cells from " +
                                std::to_string(MinCubeSize) + " to " + std::to_string(MaxCubeSize) + ")");
  const TCubeLife defaults(HistorySize);
  auto cube = std::make_unique<TPyCube>(*size, defaults.RuleStrGreen(), defaults.RuleStrRed(), std::nullopt, false);
  try {
    cube->FWorld->SetGrid(GridFromText(aText, *size));
  } catch (const TGridTextError& error) {
    throw std::invalid_argument(error.what());
  }
  return cube;
}

std::unique_ptr<TPyCube> TPyCube::Load(const std::string& aFileName, std::vector<std::string>& aWarnings) {
  const QString name = QString::fromStdString(aFileName);
  if (!QFileInfo::exists(name))
    throw std::system_error(ENOENT, std::generic_category(), "cannot read settings file \"" + aFileName + '"');
  const TCubeLife defaults(HistorySize);
  const TCubeSettings current{QString::fromStdString(defaults.RuleStrGreen()),
                              QString::fromStdString(defaults.RuleStrRed()), QString(), QString(), false};
  const TCubeSettings settings = ReadSettingsFile(name, current);
  for (const QString& warning : settings.Warnings) aWarnings.push_back(warning.toStdString());
  auto cube = std::unique_ptr<TPyCube>(new TPyCube(settings.CubeSize));
  TCubeLife& tree = *cube->FTree;
  tree.SetRuleStrGreen(settings.RuleStrGreen.toStdString());
  tree.SetRuleStrRed(settings.RuleStrRed.toStdString());
  // Settings files do not hold the red rule's switch; the runner's is on.
  tree.SetUseRedRule(true);
  tree.SetUse1ForMissing(settings.Use1ForMissing);
  tree.SetUseCount8(settings.UseCount8);
  cube->FWorld->SetRules(RulesOf(tree));
  if (settings.Grid) {
    cube->FWorld->SetGrid(*settings.Grid);
  } else {
    tree.SetPattern(settings.Pattern.toStdString());
    if (!settings.State.isEmpty()) tree.SetState(settings.State.toStdString());
    cube->FWorld->SetGrid(GridFromState(StateOf(tree)));
  }
  return cube;
}

std::int64_t TPyCube::Generation() const {
  const std::lock_guard lock(FLock);
  return FGeneration;
}

std::pair<std::int64_t, std::int64_t> TPyCube::Population() const {
  const std::lock_guard lock(FLock);
  return {FWorld->GreenCount(), FWorld->RedCount()};
}

std::string TPyCube::GreenRule() const { return FTree->RuleStrGreen(); }

std::optional<std::string> TPyCube::RedRule() const {
  if (!FTree->UseRedRule()) return std::nullopt;
  return FTree->RuleStrRed();
}

bool TPyCube::Count8() const { return FTree->UseCount8(); }
bool TPyCube::Use1() const { return FTree->Use1ForMissing(); }

void TPyCube::Randomize(double aDensity, std::uint64_t aSeed, std::uint64_t anIndex) {
  if (!(aDensity >= 0 && aDensity <= 1))
    throw std::invalid_argument("--random needs a density from 0 to 1 (got \"" + std::to_string(aDensity) + "\")");
  const std::lock_guard lock(FLock);
  FWorld->SetGrid(RandomSoup(FSize, aSeed, anIndex, aDensity));
}

TPyPaste TPyCube::Paste(const std::string& aText, int aFace, int aRow, int aColumn) {
  const TCellAddress at{aFace, aRow, aColumn};
  if (!IsInCube(FSize, at))
    throw std::invalid_argument("--at " + std::to_string(aFace) + ',' + std::to_string(aRow) + ',' +
                                std::to_string(aColumn) + " is no cell of the cube of size " + std::to_string(FSize) +
                                " (faces 0 to 5, rows and columns 0 to " + std::to_string(FSize - 1) + ")");
  TLifePattern pattern;
  try {
    pattern = ParseLifePattern(aText);
  } catch (const TLifePatternError& error) {
    throw std::invalid_argument(std::string("Cannot paste: ") + error.what());
  }
  const std::lock_guard lock(FLock);
  TCubeGrid grid = FWorld->Grid();
  const TPasteOutcome outcome = PasteLifePattern(grid, pattern, at);
  FWorld->SetGrid(grid);
  TPyPaste result{outcome.Placed, outcome.Clipped, {}};
  if (outcome.Clipped > 0)
    result.Warnings.push_back(Counted(outcome.Clipped, "living cell") + " of " + GroupedNumber(pattern.LiveCount()) +
                              " fell beyond the edge of face " + std::to_string(aFace) +
                              (outcome.Clipped == 1 ? " and was left out" : " and were left out"));
  return result;
}

void TPyCube::Advance(std::uint64_t aCount) {
  const std::lock_guard lock(FLock);
  FWorld->Advance(aCount);
  FGeneration += static_cast<std::int64_t>(aCount);
}

double TPyCube::EngineSeconds(std::uint64_t aCount) const {
  TCubeWorldOptions options;
  options.HistorySize = 0;
  TCubeWorld world(FSize, options);
  world.SetRules(Rules());
  world.SetGrid(Grid());
  const auto begin = std::chrono::steady_clock::now();
  world.Advance(aCount);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void TPyCube::ReadLayer(bool aGreen, std::uint8_t* anOut) const {
  const std::lock_guard lock(FLock);
  const TCubeGrid& grid = FWorld->Grid();
  const std::span<const std::uint64_t> plane = aGreen ? grid.GreenWords() : grid.RedWords();
  const auto& spread = ByteSpread();
  const std::size_t size = static_cast<std::size_t>(FSize);
  for (int face = 0; face < 6; ++face)
    for (int row = 0; row < FSize; ++row) {
      const std::uint64_t* words = plane.data() + grid.RowStart(face, row);
      std::uint8_t* out = anOut + (static_cast<std::size_t>(face) * size + static_cast<std::size_t>(row)) * size;
      // Sizes are even, so a row is whole bytes of cells but a word may hang over.
      for (std::size_t column = 0; column < size; column += 8) {
        const auto byte = static_cast<unsigned>((words[column / 64] >> (column % 64)) & 0xFFU);
        const std::size_t count = std::min<std::size_t>(8, size - column);
        std::memcpy(out + column, &spread[byte], count);
      }
    }
}

void TPyCube::WriteLayer(bool aGreen, const std::uint8_t* anIn) {
  const std::lock_guard lock(FLock);
  TCubeGrid grid = FWorld->Grid();
  const std::span<std::uint64_t> plane = aGreen ? grid.GreenWords() : grid.RedWords();
  const std::size_t size = static_cast<std::size_t>(FSize);
  for (int face = 0; face < 6; ++face)
    for (int row = 0; row < FSize; ++row) {
      std::uint64_t* words = plane.data() + grid.RowStart(face, row);
      const std::uint8_t* in = anIn + (static_cast<std::size_t>(face) * size + static_cast<std::size_t>(row)) * size;
      for (int word = 0; word < grid.WordsPerRow(); ++word) words[word] = 0;
      for (std::size_t column = 0; column < size; ++column)
        if (in[column] != 0) words[column / 64] |= std::uint64_t{1} << (column % 64);
    }
  FWorld->SetGrid(grid);
}

std::string TPyCube::GridText() const { return tevix::GridText(Grid()); }

TCubeGrid TPyCube::Grid() const {
  const std::lock_guard lock(FLock);
  return FWorld->Grid();
}

TCubeRules TPyCube::Rules() const { return FWorld->Rules(); }

std::unique_ptr<TCubeLife> TPyCube::Tree() const {
  auto tree = std::make_unique<TCubeLife>(HistorySize);
  tree->SetRuleStrGreen(FTree->RuleStrGreen());
  tree->SetRuleStrRed(FTree->RuleStrRed());
  tree->SetUseRedRule(FTree->UseRedRule());
  tree->SetUse1ForMissing(FTree->Use1ForMissing());
  tree->SetUseCount8(FTree->UseCount8());
  if (FSize == DefaultCubeSize) ApplyState(*tree, StateFromGrid(Grid()));
  return tree;
}

void TPyCube::Save(const std::string& aFileName) const {
  const TCubeGrid grid = Grid();
  TCubeSettings settings{QString::fromStdString(FTree->RuleStrGreen()), QString::fromStdString(FTree->RuleStrRed()),
                         QString(), QString(), FTree->Use1ForMissing(), FTree->UseCount8()};
  settings.CubeSize = FSize;
  if (FSize == DefaultCubeSize) {
    TCubeLife tree(HistorySize);
    ApplyState(tree, StateFromGrid(grid));
    settings.Pattern = QString::fromStdString(tree.Pattern());
    settings.State = QString::fromStdString(tree.State());
  } else {
    settings.Grid = grid;
  }
  WriteSettingsFile(QString::fromStdString(aFileName), settings);
}

std::optional<TPyCycle> TPyCube::FindCycle(std::uint64_t aMaxGenerations) const {
  const TCycleLimits limits{aMaxGenerations};
  TGridCycles cycles;
  // At size 4 the runner asks the cell tree, as here.
  if (FSize == DefaultCubeSize) {
    const TCubeSetup setup = SetupOf(*Tree());
    cycles = {tevix::FindCycle(setup, limits), FindSymmetricCycle(setup, limits)};
  } else {
    cycles = FindCycles({Rules(), Grid()}, limits);
  }
  if (!cycles.Exact) return std::nullopt;
  TPyCycle result{cycles.Exact->Start, cycles.Exact->Period, {}, {}, {}};
  if (const auto& symmetric = cycles.Symmetric) {
    result.SymmetricStart = symmetric->Start;
    result.SymmetricPeriod = symmetric->Period;
    result.Symmetry = CubeSymmetries()[static_cast<std::size_t>(symmetric->Symmetry)].Name;
  }
  return result;
}

TPyObjects TPyCube::Objects() const {
  const TCubeGrid grid = Grid();
  const TObjectLimits limits;
  const TObjectSeparation found = FindObjects(grid, Rules(), 0, limits);
  TPyObjects result;
  if (!found.Separable) {
    result.Warnings.push_back("the green rule brings cells to life in empty space, so its " +
                              Counted(grid.GreenCount(), "living cell") + " fall into no objects");
    return result;
  }
  for (const TObjectCount& count : CountObjects(found)) result.Counts.emplace_back(count.Code, count.Count);
  std::int64_t unsettled = 0;
  std::int64_t cells = 0;
  for (const TLifeObject& object : found.Objects)
    if (object.Class == TObjectClass::Unsettled) {
      ++unsettled;
      cells += static_cast<std::int64_t>(object.Cells.size());
    }
  if (unsettled > 0)
    result.Warnings.push_back(Counted(unsettled, "object") + " of " + Counted(cells, "cell") +
                              " unsettled: not back, nor moved, within " + Counted(limits.MaxPeriod, "generation"));
  return result;
}

void FillNeighbours(int aSize, std::int64_t* anOut) {
  CheckCubeSize(aSize);
  const std::int64_t cells = CellCount(aSize);
  for (std::int64_t flat = 0; flat < cells; ++flat) {
    const TNeighbours neighbours = NeighboursOf(aSize, AddressOf(aSize, flat));
    for (int i = 0; i < 8; ++i) anOut[flat * 8 + i] = i < neighbours.Count ? FlatIndex(aSize, neighbours.Cells[static_cast<std::size_t>(i)]) : -1;
  }
}

}  // namespace tevix::python
