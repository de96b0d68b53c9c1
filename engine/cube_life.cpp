#include "cube_life.h"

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
}

void TCubeLife::SetRuleStrRed(const std::string& aValue) {
  FRuleStrRed = aValue;
  SetRuleRed(RuleFromString(FRuleStrRed));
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

void TCubeLife::Process() {
  FHistory->Push(Pattern());
  for (auto& face : FFaces) face->Process(FUseRedRule);
  for (auto& face : FFaces) face->Proceed();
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
