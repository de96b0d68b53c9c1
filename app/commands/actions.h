#pragma once
// The window's commands as QActions, each with its keys (Qt's standard keys
// where it has them, so each platform gets its own), added to the window so
// the keys work wherever the focus is in it. A text field that has the focus
// keeps the keys it types with (letters, Space, Delete, Home, +, -, its own
// undo). The help panel lists the window's actions, so a command added later
// shows up there by itself.

#include <QList>
#include <QString>

#include <initializer_list>

class QAction;
class QWidget;

namespace tevix {

struct TWindowActions {
  QAction* NextGeneration = nullptr;
  QAction* RunStop = nullptr;
  QAction* Load = nullptr;
  QAction* Save = nullptr;
  QAction* Exit = nullptr;
  QAction* Clear = nullptr;
  QAction* Faster = nullptr;
  QAction* Slower = nullptr;
  QAction* StartUpView = nullptr;
  QAction* Undo = nullptr;
  QAction* Redo = nullptr;
  QAction* Help = nullptr;
  QAction* AtlasGreen = nullptr;
  QAction* AtlasRed = nullptr;
  QAction* Census = nullptr;
  QAction* SmallerCube = nullptr;
  QAction* LargerCube = nullptr;
  QAction* RandomFill = nullptr;
  QAction* RandomFillAsk = nullptr;
  QAction* Count8 = nullptr;  // checked while "count 8" is on
  QAction* PastePattern = nullptr;
  QAction* CopyCells = nullptr;
  // The pattern's own run, apart from the turning: start and stop, the rate
  // in generations a second, the step of 2^k generations a frame.
  QAction* RunPattern = nullptr;
  QAction* FasterGenerations = nullptr;
  QAction* SlowerGenerations = nullptr;
  QAction* LargerStep = nullptr;
  QAction* SmallerStep = nullptr;
  // Life mode (life_mode.h), and the rule a pasted pattern named in it.
  QAction* Life = nullptr;
  QAction* OfferedRule = nullptr;
};

// Creates the actions as children of aWindow and adds them to it; the window
// connects their triggered() signals.
[[nodiscard]] TWindowActions CreateWindowActions(QWidget* aWindow);

// The first key of anAction as the platform writes it ("Shift+L"), for
// notes that name it.
[[nodiscard]] QString KeyOf(const QAction* anAction);

// The size keys name the cube's size, so the help panel shows it.
// Commands that go together (faster and slower, the four turns of a paste)
// take one line of the help panel: aText, as the icon text of each, beside
// their keys.
void ShareHelpLine(const QString& aText, std::initializer_list<QAction*> anActions);

void ShowCubeSize(const TWindowActions& anActions, int aSize);

// The sizes the size keys step through: the powers of two from 4 to 1024.
// The next one below aSize, or above it; aSize where there is none.
[[nodiscard]] int SmallerCubeSize(int aSize);
[[nodiscard]] int LargerCubeSize(int aSize);

}  // namespace tevix
