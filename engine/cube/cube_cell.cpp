#include "engine/cube/cube_cell.h"

#include "engine/rules/cube_rules.h"
#include "engine/rules/rule_number.h"

namespace tevix {

namespace {

std::uint32_t TableOf(const TRule& aRule, TRuleNumber aCount8, bool aUseCount8) {
  return NextValueTable(RuleNumberOf(aRule) | aCount8, aUseCount8);
}

// A list lengthened by hand may count more than 8, which no entry covers.
bool NextValueOf(std::uint32_t aTable, bool aCurrent, int aCount) {
  return aCount <= 8 ? NextValue(aTable, aCurrent, aCount) : aCurrent;
}

}  // namespace

TCubeCell::TCubeCell(int aFace, int aPanel, int aCell)
    : FFace(aFace),
      FPanel(aPanel),
      FCell(aCell),
      FGreenTable(TableOf(FRuleGreen, FCount8Green, FUseCount8)),
      FRedTable(TableOf(FRuleRed, FCount8Red, FUseCount8)) {}

void TCubeCell::SetRuleGreen(const TRule& aValue) {
  FRuleGreen = aValue;
  FGreenTable = TableOf(FRuleGreen, FCount8Green, FUseCount8);
}

void TCubeCell::SetRuleRed(const TRule& aValue) {
  FRuleRed = aValue;
  FRedTable = TableOf(FRuleRed, FCount8Red, FUseCount8);
}

void TCubeCell::SetCount8Green(TRuleNumber aValue) {
  FCount8Green = aValue & Count8Bits;
  FGreenTable = TableOf(FRuleGreen, FCount8Green, FUseCount8);
}

void TCubeCell::SetCount8Red(TRuleNumber aValue) {
  FCount8Red = aValue & Count8Bits;
  FRedTable = TableOf(FRuleRed, FCount8Red, FUseCount8);
}

void TCubeCell::SetUseCount8(bool aValue) {
  FUseCount8 = aValue;
  FGreenTable = TableOf(FRuleGreen, FCount8Green, FUseCount8);
  FRedTable = TableOf(FRuleRed, FCount8Red, FUseCount8);
}

int TCubeCell::CountLivingNeighbours() const {
  int count = 0;
  for (const TCubeCell* neighbour : FNeighbours)
    if (neighbour->FAlive) ++count;
  if (FNeighbours.size() == 7 && FUse1ForMissing) ++count;
  return count;
}

void TCubeCell::Process(bool UseRed) {
  const int count = CountLivingNeighbours();
  FNewAlive = NextValueOf(FGreenTable, FAlive, count);
  FNewRed = UseRed && NextValueOf(FRedTable, FRed, count);
}

std::string TCubeCell::NeighboursText() const {
  std::string text;
  for (const TCubeCell* neighbour : FNeighbours) {
    if (!text.empty()) text += ' ';
    text += '[' + std::to_string(neighbour->FFace) + ',' + std::to_string(neighbour->FPanel) + ',' +
            std::to_string(neighbour->FCell) + ']';
  }
  return text;
}

std::string TCubeCell::Dump() const {
  return '[' + std::to_string(FFace) + ' ' + std::to_string(FPanel) + ' ' + std::to_string(FCell) +
         ": " + NeighboursText() + ']';
}

}  // namespace tevix
