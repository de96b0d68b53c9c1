#pragma once
// The keys of a pattern being pasted and of the selection, as Life programs
// have them: > and < turn the pattern held for pasting a quarter clockwise
// and anticlockwise, X and Y mirror it left to right and top to bottom
// (enabled while a pattern is held), and Esc drops the pattern held or else
// removes the selection (enabled while either is there). Added to the
// window like its other actions, under Edit in the context menu, so the
// help panel lists them.

class QAction;
class QWidget;

namespace tevix {

struct TPatternActions {
  QAction* TurnClockwise = nullptr;
  QAction* TurnAnticlockwise = nullptr;
  QAction* FlipLeftRight = nullptr;
  QAction* FlipTopBottom = nullptr;
  QAction* Drop = nullptr;
};

[[nodiscard]] TPatternActions CreatePatternActions(QWidget* aWindow);

// The turns work while a pattern is held.
void EnableTurns(const TPatternActions& anActions, bool aHolding);

}  // namespace tevix
