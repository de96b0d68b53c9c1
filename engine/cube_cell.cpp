#include "cube_cell.h"

#include "cube_rules.h"
#include "rule_number.h"

namespace tevix {

namespace {

std::uint32_t TableOf(const TRule& aRule) { return NextValueTable(RuleNumberOf(aRule), false); }

// A list lengthened by hand may count more than 8, which no entry covers.
bool NextValueOf(std::uint32_t aTable, bool aCurrent, int aCount) {
  return aCount <= 8 ? NextValue(aTable, aCurrent, aCount) : aCurrent;
}

}  // namespace

TCubeCell::TCubeCell(int aFace, int aPanel, int aCell)
    : FFace(aFace), FPanel(aPanel), FCell(aCell), FGreenTable(TableOf(FRuleGreen)), FRedTable(TableOf(FRuleRed)) {}

void TCubeCell::SetRuleGreen(const TRule& aValue) {
  FRuleGreen = aValue;
  FGreenTable = TableOf(aValue);
}

void TCubeCell::SetRuleRed(const TRule& aValue) {
  FRuleRed = aValue;
  FRedTable = TableOf(aValue);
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
