#include "cube_cell.h"

namespace tevix {

namespace {

// The next value of one layer; a count of 8 has no rule entry and keeps it.
bool NextValue(const TRule& aRule, bool aCurrent, int aCount) {
  if (aCount < 0 || aCount > 7) return aCurrent;
  switch (aRule[static_cast<std::size_t>((aCurrent ? 8 : 0) + aCount)]) {
    case TAction::acDie:
      return false;
    case TAction::acLive:
      return true;
    case TAction::acNothing:
      break;
  }
  return aCurrent;
}

}  // namespace

TCubeCell::TCubeCell(int aFace, int aPanel, int aCell) : FFace(aFace), FPanel(aPanel), FCell(aCell) {}

int TCubeCell::CountLivingNeighbours() const {
  int count = 0;
  for (const TCubeCell* neighbour : FNeighbours)
    if (neighbour->FAlive) ++count;
  if (FNeighbours.size() == 7 && FUse1ForMissing) ++count;
  return count;
}

void TCubeCell::Process(bool UseRed) {
  const int count = CountLivingNeighbours();
  FNewAlive = NextValue(FRuleGreen, FAlive, count);
  FNewRed = UseRed && NextValue(FRuleRed, FRed, count);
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
