#include "app/commands/actions.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include "engine/geometry/cube_geometry.h"

namespace tevix {

namespace {

// Standard keys first; the keys named in the help follow where the platform's
// standard lacks them (Quit is empty on Windows, Redo differs between systems).
QList<QKeySequence> Keys(std::initializer_list<QKeySequence::StandardKey> aStandard,
                         std::initializer_list<QKeySequence> anOwn) {
  QList<QKeySequence> keys;
  for (const QKeySequence::StandardKey key : aStandard)
    for (const QKeySequence& sequence : QKeySequence::keyBindings(key))
      if (!keys.contains(sequence)) keys << sequence;
  for (const QKeySequence& sequence : anOwn)
    if (!keys.contains(sequence)) keys << sequence;
  return keys;
}

}  // namespace

TWindowActions CreateWindowActions(QWidget* aWindow) {
  const auto make = [aWindow](const QString& aText, const QList<QKeySequence>& aKeys) {
    auto* action = new QAction(aText, aWindow);
    action->setShortcuts(aKeys);
    action->setShortcutContext(Qt::WindowShortcut);
    aWindow->addAction(action);
    return action;
  };
  TWindowActions a;
  a.NextGeneration = make(QObject::tr("One generation"), Keys({}, {Qt::Key_N}));
  a.RunStop = make(QObject::tr("Rotate or stop"), Keys({}, {Qt::Key_Space}));
  a.Load = make(QObject::tr("Open a settings file or a Life pattern (.rle, .cells)"),
                Keys({QKeySequence::Open}, {}));
  a.Save = make(QObject::tr("Save settings"), Keys({QKeySequence::Save}, {}));
  a.Exit = make(QObject::tr("Exit"), Keys({QKeySequence::Quit}, {Qt::CTRL | Qt::Key_Q}));
  a.Clear = make(QObject::tr("Clear the selection, or the whole cube with nothing selected"),
                 Keys({}, {Qt::Key_Delete}));
  a.Faster = make(QObject::tr("Turn faster"),
                  Keys({}, {Qt::Key_Plus, Qt::Key_Equal, Qt::KeypadModifier | Qt::Key_Plus}));
  a.Slower = make(QObject::tr("Turn slower"), Keys({}, {Qt::Key_Minus, Qt::KeypadModifier | Qt::Key_Minus}));
  a.StartUpView = make(QObject::tr("Turn the cube back to the start-up view"), Keys({}, {Qt::Key_Home}));
  a.Undo = make(QObject::tr("Undo"), Keys({QKeySequence::Undo}, {}));
  a.Redo = make(QObject::tr("Redo"), Keys({}, {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}));
  a.Help = make(QObject::tr("Show or hide this list"), Keys({QKeySequence::HelpContents}, {Qt::Key_F1}));
  a.AtlasGreen = make(QObject::tr("Atlas of the green rules for this state"), Keys({}, {Qt::Key_A}));
  a.AtlasRed = make(QObject::tr("Atlas of the red rules for this state"), Keys({}, {Qt::SHIFT | Qt::Key_A}));
  a.Census = make(QObject::tr("Open a census file"), Keys({}, {Qt::CTRL | Qt::SHIFT | Qt::Key_O}));
  a.SmallerCube = make(QString(), Keys({}, {Qt::Key_BracketLeft}));
  a.LargerCube = make(QString(), Keys({}, {Qt::Key_BracketRight}));
  a.RandomFill = make(QObject::tr("Fill the green layer at random, with a new seed"), Keys({}, {Qt::Key_R}));
  a.RandomFillAsk = make(QObject::tr("Fill the green layer at random: choose density and seed"),
                         Keys({}, {Qt::SHIFT | Qt::Key_R}));
  ShowCubeSize(a, DefaultCubeSize);
  ShareHelpLine(QObject::tr("Turn faster / slower"), {a.Faster, a.Slower});
  ShareHelpLine(QObject::tr("Atlas of the green / red rules for this state"), {a.AtlasGreen, a.AtlasRed});
  ShareHelpLine(QObject::tr("Fill the green layer at random: a new seed / choose density and seed"),
                          {a.RandomFill, a.RandomFillAsk});
  a.Count8 = make(QObject::tr("Count 8 on or off: rule entries for 8 living neighbours take effect"),
                  Keys({}, {Qt::Key_8}));
  a.Count8->setCheckable(true);
  a.PastePattern = make(QObject::tr("Paste a Life pattern (RLE or plaintext): it follows the pointer until a "
                                    "click, or Ctrl+V again, lays it down"),
                        Keys({QKeySequence::Paste}, {}));
  a.CopyCells = make(QObject::tr("Copy the selection as RLE, or the whole cube as grid text"),
                     Keys({QKeySequence::Copy}, {}));
  a.RunPattern = make(QObject::tr("Run or stop the pattern, whether the cube turns or not"),
                      Keys({}, {Qt::Key_Return, Qt::KeypadModifier | Qt::Key_Enter}));
  a.FasterGenerations = make(QObject::tr("More generations a second"), Keys({}, {Qt::Key_Period}));
  a.SlowerGenerations = make(QObject::tr("Fewer generations a second"), Keys({}, {Qt::Key_Comma}));
  a.LargerStep = make(QObject::tr("Step twice as many generations a frame"),
                      Keys({}, {Qt::Key_Asterisk, Qt::KeypadModifier | Qt::Key_Asterisk}));
  a.SmallerStep = make(QObject::tr("Step half as many generations a frame"),
                       Keys({}, {Qt::Key_Slash, Qt::KeypadModifier | Qt::Key_Slash}));
  a.Life = make(QObject::tr("Life mode: green rule B3/S23, red rule off, count 8 on"),
                Keys({}, {Qt::SHIFT | Qt::Key_L}));
  a.OfferedRule = make(QObject::tr("Run the rule of the pattern pasted last, in Life mode"), Keys({}, {Qt::Key_U}));
  ShareHelpLine(QObject::tr("More / fewer generations a second"), {a.FasterGenerations, a.SlowerGenerations});
  ShareHelpLine(QObject::tr("Twice / half as many generations a frame"), {a.LargerStep, a.SmallerStep});
  return a;
}

void ShareHelpLine(const QString& aText, std::initializer_list<QAction*> anActions) {
  for (QAction* action : anActions) action->setIconText(aText);
}

QString KeyOf(const QAction* anAction) {
  return anAction->shortcuts().isEmpty() ? QString()
                                         : anAction->shortcuts().front().toString(QKeySequence::NativeText);
}

void ShowCubeSize(const TWindowActions& anActions, int aSize) {
  anActions.SmallerCube->setText(QObject::tr("Halve the cube's size (now %1 cells an edge)").arg(aSize));
  anActions.LargerCube->setText(QObject::tr("Double the cube's size (now %1 cells an edge)").arg(aSize));
}

int SmallerCubeSize(int aSize) {
  int size = MaxCubeSize;
  while (size >= aSize && size > MinCubeSize) size /= 2;
  return size < aSize ? size : aSize;
}

int LargerCubeSize(int aSize) {
  int size = MinCubeSize;
  while (size <= aSize && size < MaxCubeSize) size *= 2;
  return size > aSize ? size : aSize;
}

}  // namespace tevix
