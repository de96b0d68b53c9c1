#include "engine/cube/cube_life.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/geometry/cube_neighbours.h"
#include "engine/rules/cube_rules.h"

namespace tevix {

// ---- TCubePanel ------------------------------------------------------------

TCubePanel::TCubePanel(TCubeFace* aParent, int aFace, int aPanel)
    : FPArent(aParent), FFace(aFace), FPanel(aPanel) {
  for (int c = 0; c < CellsPerPanel; ++c) {
    FCells[static_cast<std::size_t>(c)] = std::make_unique<TCubeCell>(aFace, aPanel, c);
    FCells[static_cast<std::size_t>(c)]->SetAlive(false);
  }
  ConnectCells();
}

// reset() empties the slot before the child is freed.
TCubePanel::~TCubePanel() {
  for (auto& cell : FCells) cell.reset();
}

TCubeCell* TCubePanel::GetCell(int aCell) const {
  return aCell >= 0 && aCell < CellsPerPanel ? FCells[static_cast<std::size_t>(aCell)].get() : nullptr;
}

void TCubePanel::SetCell(int aCell, const TCubeCell* aValue) {
  if (TCubeCell* cell = GetCell(aCell); cell != nullptr && aValue != nullptr) cell->SetAlive(aValue->Alive());
}

void TCubePanel::SetRuleGreen(const TRule& aValue) {
  for (auto& cell : FCells) cell->SetRuleGreen(aValue);
}

void TCubePanel::SetRuleRed(const TRule& aValue) {
  for (auto& cell : FCells) cell->SetRuleRed(aValue);
}

void TCubePanel::SetUse1ForMissing(bool aValue) {
  for (auto& cell : FCells) cell->SetUse1ForMissing(aValue);
}

void TCubePanel::SetShowNumbers(bool aValue) {
  FShowNumbers = aValue;
  for (auto& cell : FCells) cell->SetShowNumbers(aValue);
}

void TCubePanel::Process(bool UseRed) {
  for (auto& cell : FCells) cell->Process(UseRed);
}

void TCubePanel::Proceed() {
  for (auto& cell : FCells) cell->Proceed();
}

void TCubePanel::Clear() {
  for (auto& cell : FCells) cell->Clear();
}

// ---- TCubeFace -------------------------------------------------------------

TCubeFace::TCubeFace(TCubeLife* aParent, int aFace) : FParent(aParent), FFace(aFace) {
  for (int p = 0; p < PanelsPerFace; ++p)
    FPanels[static_cast<std::size_t>(p)] = std::make_unique<TCubePanel>(this, aFace, p);
  ConnectPanels();
}

TCubeFace::~TCubeFace() {
  for (auto& panel : FPanels) panel.reset();
}

TCubePanel* TCubeFace::GetPanel(int aPanel) const {
  return aPanel >= 0 && aPanel < PanelsPerFace ? FPanels[static_cast<std::size_t>(aPanel)].get() : nullptr;
}

void TCubeFace::SetPanel(int aPanel, const TCubePanel* aValue) {
  TCubePanel* panel = GetPanel(aPanel);
  if (panel == nullptr || aValue == nullptr) return;
  for (int c = 0; c < CellsPerPanel; ++c) panel->SetCell(c, aValue->GetCell(c));
}

TCubeCell* TCubeFace::GetCell(int aPanel, int aCell) const {
  const TCubePanel* panel = GetPanel(aPanel);
  return panel != nullptr ? panel->GetCell(aCell) : nullptr;
}

void TCubeFace::SetCell(int aPanel, int aCell, const TCubeCell* aValue) {
  if (TCubePanel* panel = GetPanel(aPanel); panel != nullptr) panel->SetCell(aCell, aValue);
}

void TCubeFace::SetRuleGreen(const TRule& aValue) {
  for (auto& panel : FPanels) panel->SetRuleGreen(aValue);
}

void TCubeFace::SetRuleRed(const TRule& aValue) {
  for (auto& panel : FPanels) panel->SetRuleRed(aValue);
}

void TCubeFace::SetUse1ForMissing(bool aValue) {
  for (auto& panel : FPanels) panel->SetUse1ForMissing(aValue);
}

void TCubeFace::SetShowNumbers(bool aValue) {
  FShowNumbers = aValue;
  for (auto& panel : FPanels) panel->SetShowNumbers(aValue);
}

void TCubeFace::Process(bool UseRed) {
  for (auto& panel : FPanels) panel->Process(UseRed);
}

void TCubeFace::Proceed() {
  for (auto& panel : FPanels) panel->Proceed();
}

void TCubeFace::Clear() {
  for (auto& panel : FPanels) panel->Clear();
}

// ---- TCubeLife -------------------------------------------------------------

TCubeLife::TCubeLife(int aHistorySize) : FHistory(std::make_unique<TCubeHistory>(aHistorySize)) {
  for (int f = 0; f < FaceCountOfCube; ++f)
    FFaces[static_cast<std::size_t>(f)] = std::make_unique<TCubeFace>(this, f);
  ConnectFaces();
}

TCubeLife::~TCubeLife() {
  for (auto& face : FFaces) face.reset();
  FHistory.reset();
}

TCubeFace* TCubeLife::GetFace(int aFace) const {
  return aFace >= 0 && aFace < FaceCountOfCube ? FFaces[static_cast<std::size_t>(aFace)].get() : nullptr;
}

void TCubeLife::SetFace(int aFace, const TCubeFace* aValue) {
  TCubeFace* face = GetFace(aFace);
  if (face == nullptr || aValue == nullptr) return;
  for (int p = 0; p < PanelsPerFace; ++p) face->SetPanel(p, aValue->GetPanel(p));
}

TCubePanel* TCubeLife::GetPanel(int aFace, int aPanel) const {
  const TCubeFace* face = GetFace(aFace);
  return face != nullptr ? face->GetPanel(aPanel) : nullptr;
}

void TCubeLife::SetPanel(int aFace, int aPanel, const TCubePanel* aValue) {
  if (TCubeFace* face = GetFace(aFace); face != nullptr) face->SetPanel(aPanel, aValue);
}

TCubeCell* TCubeLife::GetCell(int aFace, int aPanel, int aCell) const {
  const TCubePanel* panel = GetPanel(aFace, aPanel);
  return panel != nullptr ? panel->GetCell(aCell) : nullptr;
}

void TCubeLife::SetCell(int aFace, int aPanel, int aCell, const TCubeCell* aValue) {
  if (TCubePanel* panel = GetPanel(aFace, aPanel); panel != nullptr) panel->SetCell(aCell, aValue);
}

void TCubeLife::SetRuleGreen(const TRule& aValue) {
  for (auto& face : FFaces) face->SetRuleGreen(aValue);
}

void TCubeLife::SetRuleRed(const TRule& aValue) {
  for (auto& face : FFaces) face->SetRuleRed(aValue);
}

void TCubeLife::SetRuleStrGreen(const std::string& aValue) {
  FRuleStrGreen = aValue;
  SetRuleGreen(RuleFromString(FRuleStrGreen));
  SetCount8Green(RuleNumberOfString(FRuleStrGreen));
}

void TCubeLife::SetRuleStrRed(const std::string& aValue) {
  FRuleStrRed = aValue;
  SetRuleRed(RuleFromString(FRuleStrRed));
  SetCount8Red(RuleNumberOfString(FRuleStrRed));
}

template <typename Visit>
void TCubeLife::ForEachCell(Visit aVisit) {
  for (auto& face : FFaces)
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c) aVisit(*face->GetCell(p, c));
}

TRuleNumber TCubeLife::Count8Green() const { return GetCell(0, 0, 0)->Count8Green(); }

void TCubeLife::SetCount8Green(TRuleNumber aValue) {
  ForEachCell([aValue](TCubeCell& aCell) { aCell.SetCount8Green(aValue); });
}

TRuleNumber TCubeLife::Count8Red() const { return GetCell(0, 0, 0)->Count8Red(); }

void TCubeLife::SetCount8Red(TRuleNumber aValue) {
  ForEachCell([aValue](TCubeCell& aCell) { aCell.SetCount8Red(aValue); });
}

void TCubeLife::SetUseCount8(bool aValue) {
  if (aValue == FUseCount8) return;
  FUseCount8 = aValue;
  ForEachCell([aValue](TCubeCell& aCell) { aCell.SetUseCount8(aValue); });
}

void TCubeLife::SetUse1ForMissing(bool aValue) {
  if (aValue == FUse1ForMissing) return;
  FUse1ForMissing = aValue;
  for (auto& face : FFaces) face->SetUse1ForMissing(aValue);
}

void TCubeLife::SetShowNumbers(bool aValue) {
  if (aValue == FShowNumbers) return;
  FShowNumbers = aValue;
  for (auto& face : FFaces) face->SetShowNumbers(aValue);
}

namespace {

// The generation step runs on every animation tick, so the cube's step
// counts with the one neighbour table of the cube (cube_neighbours.h): every
// cube is wired alike, and its neighbour lists never change after
// construction. The cells stay the source of every value: the step reads the
// current values, next-value tables and flags from them and writes the new
// values back. A cube whose lists were lengthened after all (ConnectTo is
// public) steps cell by cell.

// The pattern text goes into the history before every step: written here
// from the living cells the step finds (the very text Pattern() gives), into
// a buffer that is reused, so that the push, which copies into the ring's
// slot, allocates nothing once the slots have grown. Each cell's item comes
// ready-made with a leading ";", padded to 8 bytes for a single store.
constexpr std::size_t PatternItemSize = 6;  // ";f,p,c"
using TPatternItem = std::array<char, 8>;

const std::array<TPatternItem, CellCountOfCube>& PatternItems() {
  static const auto items = [] {
    std::array<TPatternItem, CellCountOfCube> all{};
    for (std::size_t k = 0; k < CellCountOfCube; ++k) {
      const int f = static_cast<int>(k) / (PanelsPerFace * CellsPerPanel);
      const int p = static_cast<int>(k) / CellsPerPanel % PanelsPerFace;
      const int c = static_cast<int>(k) % CellsPerPanel;
      all[k] = {';', static_cast<char>('0' + f), ',', static_cast<char>('0' + p), ',', static_cast<char>('0' + c)};
    }
    return all;
  }();
  return items;
}

}  // namespace

void TCubeLife::Process() {
  const TCubeNeighbours& neighbours = CubeNeighbours();
  const TCountTables& tables = CountTables();

  // One walk over the tree: the cells in address order and which are alive.
  std::array<TCubeCell*, CellCountOfCube> cells{};
  std::array<std::uint64_t, 2> living{};  // bit k % 64 of word k / 64: cell k
  bool wiredAsBuilt = true;
  std::size_t k = 0;
  for (const auto& face : FFaces)
    for (int p = 0; p < PanelsPerFace; ++p) {
      const TCubePanel& panel = *face->GetPanel(p);
      for (int c = 0; c < CellsPerPanel; ++c, ++k) {
        TCubeCell* cell = panel.GetCell(c);
        cells[k] = cell;
        wiredAsBuilt &= cell->NeighbourCount() == neighbours.Count[k];
        living[k / 64] |= static_cast<std::uint64_t>(cell->Alive()) << (k % 64);
      }
    }

  // The living cells alone: their pattern items and their increments.
  const auto& items = PatternItems();
  std::array<char, CellCountOfCube * PatternItemSize + sizeof(TPatternItem)> pattern;  // room for every cell
  std::size_t patternLength = 0;
  TNeighbourCounts counts{};
  for (std::size_t word = 0; word < living.size(); ++word)
    for (std::uint64_t bits = living[word]; bits != 0; bits &= bits - 1) {
      const std::size_t cell = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      std::memcpy(pattern.data() + patternLength, items[cell].data(), sizeof(TPatternItem));
      patternLength += PatternItemSize;
      for (std::size_t w = 0; w < CountWords; ++w) counts[w] += tables.Increments[cell][w];
    }
  // Every item came with a leading ";"; the first one's goes.
  thread_local std::string patternText;
  if (patternLength == 0)
    patternText.clear();
  else
    patternText.assign(pattern.data() + 1, patternLength - 1);
  FHistory->Push(patternText);

  if (!wiredAsBuilt) {
    for (auto& face : FFaces) face->Process(FUseRedRule);
    for (auto& face : FFaces) face->Proceed();
    return;
  }

  // The counts hold everything the step needs of the neighbours, so each
  // cell can take its next values over as soon as they are worked out.
  for (k = 0; k < CellCountOfCube; ++k) {
    TCubeCell& cell = *cells[k];
    const bool corner = neighbours.Count[k] == 7 && cell.Use1ForMissing();
    const int count = static_cast<int>(CountOf(counts, k)) + (corner ? 1 : 0);
    const bool green = NextValue(cell.GreenTable(), ((living[k / 64] >> (k % 64)) & 1U) != 0, count);
    const bool red = FUseRedRule && NextValue(cell.RedTable(), cell.Red(), count);
    cell.SetStepResult(green, red);
  }
}

void TCubeLife::Clear() {
  for (auto& face : FFaces) face->Clear();
}

void TCubeLife::Unprocess() {
  if (FHistory->FillCount() > 0) SetPattern(FHistory->Pop());
}

void TCubeLife::ResetHistory() { FHistory->Clear(); }

// ---- background name chain -------------------------------------------------

std::string TCubePanel::GetBackgroundName() const {
  return FPArent != nullptr ? FPArent->GetBackgroundName() : std::string();
}

std::string TCubeFace::GetBackgroundName() const {
  return FParent != nullptr ? FParent->GetBackgroundName() : std::string();
}

std::string TCubeLife::GetBackgroundName() {
  return FOnGetBackgroundName ? FOnGetBackgroundName(this) : std::string();
}

}  // namespace tevix
