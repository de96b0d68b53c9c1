#pragma once
// One square of the cube's surface: a green layer (Alive) and a red layer
// (Red), each with a current and a next value, its own copy of both rules and
// flags, its address, and the list of cells that touch it on the folded cube.
//
// A TRule has no entry for a count of 8: the cell keeps each rule's count-8
// entries beside it, as the rule-number bits BirthAt8Bit and DeathAt8Bit
// (cube_rules.h), and they take effect while UseCount8 is on; off, a count
// of 8 keeps the layer's value. Beside each rule the cell also keeps the
// layer's next-value table, remade whenever the rule, its count-8 entries or
// the option are written, so that every step reads a cell's next values the
// one way.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry/rect.h"
#include "engine/rules/rule.h"
#include "engine/rules/rule_number.h"

namespace tevix {

class TCubeCell {
 public:
  TCubeCell(int aFace, int aPanel, int aCell);

  TCubeCell(const TCubeCell&) = delete;
  TCubeCell& operator=(const TCubeCell&) = delete;

  [[nodiscard]] TRule RuleGreen() const { return FRuleGreen; }
  void SetRuleGreen(const TRule& aValue);
  [[nodiscard]] TRule RuleRed() const { return FRuleRed; }
  void SetRuleRed(const TRule& aValue);
  // Only the bits BirthAt8Bit and DeathAt8Bit are kept.
  [[nodiscard]] TRuleNumber Count8Green() const { return FCount8Green; }
  void SetCount8Green(TRuleNumber aValue);
  [[nodiscard]] TRuleNumber Count8Red() const { return FCount8Red; }
  void SetCount8Red(TRuleNumber aValue);
  [[nodiscard]] bool UseCount8() const { return FUseCount8; }
  void SetUseCount8(bool aValue);
  // The layers' next-value tables: bit v * 9 + n, the next value of a layer
  // whose value is v with n living neighbours.
  [[nodiscard]] std::uint32_t GreenTable() const { return FGreenTable; }
  [[nodiscard]] std::uint32_t RedTable() const { return FRedTable; }

  [[nodiscard]] bool Alive() const { return FAlive; }
  void SetAlive(bool aValue) { FAlive = aValue; }
  [[nodiscard]] bool Red() const { return FRed; }
  void SetRed(bool aValue) { FRed = aValue; }

  // Alive + 2 * Red; writing takes bit 0 for Alive and bit 1 for Red.
  [[nodiscard]] int State() const { return (FAlive ? 1 : 0) + (FRed ? 2 : 0); }
  void SetState(int aValue) {
    FAlive = (aValue & 1) != 0;
    FRed = (aValue & 2) != 0;
  }

  [[nodiscard]] bool Use1ForMissing() const { return FUse1ForMissing; }
  void SetUse1ForMissing(bool aValue) { FUse1ForMissing = aValue; }
  [[nodiscard]] bool ShowNumbers() const { return FShowNumbers; }
  void SetShowNumbers(bool aValue) { FShowNumbers = aValue; }

  [[nodiscard]] int Face() const { return FFace; }
  [[nodiscard]] int Panel() const { return FPanel; }
  [[nodiscard]] int Cell() const { return FCell; }

  [[nodiscard]] int NeighbourCount() const { return static_cast<int>(FNeighbours.size()); }
  [[nodiscard]] TCubeCell* Neighbour(int anIndex) const { return GetNeighbour(anIndex); }

  // Appends aCell to the neighbour list without any check; see Connect.
  void ConnectTo(TCubeCell* aCell) { FNeighbours.push_back(aCell); }

  [[nodiscard]] int CountLivingNeighbours() const;
  // Works out the next values from the current ones; Proceed takes them over.
  void Process(bool UseRed);
  void Proceed() {
    FAlive = FNewAlive;
    FRed = FNewRed;
  }
  // Stores a step's result as current and next values at once, so that a
  // later Proceed puts back nothing stale: Process then Proceed in one.
  void SetStepResult(bool anAlive, bool aRed) {
    FAlive = FNewAlive = anAlive;
    FRed = FNewRed = aRed;
  }
  void Clear() {
    FAlive = false;
    FRed = false;
  }

  [[nodiscard]] std::string NeighboursText() const;
  [[nodiscard]] std::string Dump() const;

  // The cell itself when aBounds contains the point, else null.
  [[nodiscard]] TCubeCell* MouseToCell(int anX, int anY, const TRect& aBounds) {
    return aBounds.Contains(anX, anY) ? this : nullptr;
  }

 private:
  [[nodiscard]] TCubeCell* GetNeighbour(int anIndex) const {
    return anIndex >= 0 && anIndex < NeighbourCount() ? FNeighbours[static_cast<std::size_t>(anIndex)]
                                                      : nullptr;
  }

  int FFace;
  int FPanel;
  int FCell;
  bool FAlive = false;
  bool FNewAlive = false;
  bool FRed = false;
  bool FNewRed = false;
  TRule FRuleGreen{};
  TRule FRuleRed{};
  TRuleNumber FCount8Green = 0;
  TRuleNumber FCount8Red = 0;
  bool FUseCount8 = false;
  std::uint32_t FGreenTable;
  std::uint32_t FRedTable;
  bool FUse1ForMissing = false;
  bool FShowNumbers = false;
  std::vector<TCubeCell*> FNeighbours;  // not owned
};

// One-way, null-safe link: appends aTo to the neighbour list of aFrom.
inline void Connect(TCubeCell* aFrom, TCubeCell* aTo) {
  if (aFrom != nullptr && aTo != nullptr) aFrom->ConnectTo(aTo);
}

}  // namespace tevix
