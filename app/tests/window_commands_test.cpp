// The window as a user drives it, without a display: every key and mouse
// action sent as events, undo and redo across a mixed sequence, the rule
// fields, the status line and the help panel (rule_field_test.cpp has the
// rule field on its own).

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <bit>
#include <functional>

#include "atlas_window.h"
#include "cube_state.h"
#include "cycle_finder.h"
#include "cycle_watch.h"
#include "float_track_bar.h"
#include "folder_test.h"
#include "help_overlay.h"
#include "rule_field.h"
#include "main_window.h"
#include "window_probe.h"
#include "net_view.h"
#include "rule_number.h"
#include "scene_math.h"
#include "status_overlay.h"
#include "undo_history.h"
#include "viewport3d.h"

namespace tevix {
namespace {

int CellsChanged(const TCubeState& a, const TCubeState& b) {
  return std::popcount(a.GreenLow ^ b.GreenLow) + std::popcount(a.GreenHigh ^ b.GreenHigh) +
         std::popcount(a.RedLow ^ b.RedLow) + std::popcount(a.RedHigh ^ b.RedHigh);
}

class WindowCommandsTest : public TFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FWindow = std::make_unique<TForm3DMain>(FDir.filePath(QStringLiteral("tevix3d")));
    FWindow->OnReportError = [this](const QString& aMessage) { FErrors << aMessage; };
    FWindow->show();
    FWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
    ShownView()->setFocus();
  }
  void TearDown() override { EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString(); }

  [[nodiscard]] TForm3DMain& W() const { return *FWindow; }
  // The 3D view, or the net that stands in for it where there is no GL.
  [[nodiscard]] QWidget* ShownView() const {
    return Probe(W()).Viewport3D()->isVisible() ? static_cast<QWidget*>(Probe(W()).Viewport3D()) : &Probe(W()).NetView();
  }
  [[nodiscard]] TCubeState State() const { return StateOf(*Probe(*FWindow).Cube()); }
  // The status line's verdict, after the generation and the two counts.
  [[nodiscard]] QString Verdict() const {
    const QStringList parts = Probe(W()).StatusOverlay().Text().split(QStringLiteral(" \u00B7 "));
    return parts.size() > 3 ? parts.mid(3).join(QStringLiteral(" \u00B7 ")) : QString();
  }
  // A few living cells on one face that settle within some dozens of
  // generations under the start-up rules, put on the cube as an edit.
  void PlaceSmallPattern() {
    TCubeState state;
    for (const int cell : {0, 1, 4, 6, 7}) state.SetGreen(cell, true);
    ApplyState(*Probe(W()).Cube(), state);
    W().PaintCube();
  }
  [[nodiscard]] QPointF Centre() const { return QRectF(Probe(W()).Viewport3D()->rect()).center(); }

  void Key(Qt::Key aKey, Qt::KeyboardModifiers aModifiers = Qt::NoModifier) {
    // Keys of the window's actions reach only the active window (a dialog may just have closed).
    FWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : FWindow.get();
    QTest::keyClick(target, aKey, aModifiers);
  }

  void Mouse(QEvent::Type aType, QPointF aPoint, Qt::MouseButton aButton, Qt::KeyboardModifiers aModifiers) {
    TViewport3D* view = Probe(W()).Viewport3D();
    const Qt::MouseButtons held = aType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(aButton);
    QMouseEvent event(aType, aPoint, view->mapToGlobal(aPoint), aType == QEvent::MouseMove ? Qt::NoButton : aButton,
                      held, aModifiers);
    QCoreApplication::sendEvent(view, &event);
  }

  // Press at the viewport's centre, move in steps to anOffset from it, release.
  void PressMoveRelease(QPointF anOffset, Qt::MouseButton aButton = Qt::LeftButton,
                        Qt::KeyboardModifiers aModifiers = Qt::NoModifier) {
    const QPointF start = Centre();
    Mouse(QEvent::MouseButtonPress, start, aButton, aModifiers);
    for (int step = 1; step <= 4; ++step) Mouse(QEvent::MouseMove, start + anOffset * step / 4, aButton, aModifiers);
    Mouse(QEvent::MouseButtonRelease, start + anOffset, aButton, aModifiers);
  }

  void Wheel(int aDelta) {
    TViewport3D* view = Probe(W()).Viewport3D();
    QWheelEvent event(Centre(), view->mapToGlobal(Centre()), QPoint(), QPoint(0, aDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &event);
  }

  // Runs aStep while a modal dialog opens; aWithDialog gets the dialog and must close it.
  static void WithModalDialog(const std::function<void()>& aStep,
                              const std::function<void(QFileDialog&)>& aWithDialog) {
    bool seen = false;
    QTimer timer;  // looks for the dialog until it comes; gone with this call
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || seen) return;
      seen = true;
      aWithDialog(*dialog);
    });
    timer.start(10);
    aStep();
    EXPECT_TRUE(seen);
  }

  std::unique_ptr<TForm3DMain> FWindow;
  QStringList FErrors;
};

TEST_F(WindowCommandsTest, EveryKeyDoesItsCommand) {
  const TCubeState start = State();
  struct TCase {
    const char* Name;
    std::function<void(TForm3DMain&)> Before;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    std::function<void(TForm3DMain&)> Check;
  };
  const auto none = [](TForm3DMain&) {};
  const TCase cases[] = {
      {"N steps one generation", none, Qt::Key_N, Qt::NoModifier,
       [&](TForm3DMain& w) {
         EXPECT_EQ(w.Generations(), 1u);
         EXPECT_NE(StateOf(*Probe(w).Cube()), start);
         EXPECT_FALSE(w.Running());
       }},
      {"N steps while the cube turns", [](TForm3DMain& w) { w.SetRunning(true); }, Qt::Key_N, Qt::NoModifier,
       [](TForm3DMain& w) {
         EXPECT_EQ(w.Generations(), 1u);
         EXPECT_TRUE(w.Running());
       }},
      {"Space starts turning", none, Qt::Key_Space, Qt::NoModifier,
       [](TForm3DMain& w) { EXPECT_EQ(Probe(w).ButtonRunStop()->text(), "Stop (&R)"); }},
      {"Space stops turning", [](TForm3DMain& w) { w.SetRunning(true); }, Qt::Key_Space, Qt::NoModifier,
       [](TForm3DMain& w) { EXPECT_FALSE(w.Running()); }},
      {"Delete clears", [](TForm3DMain& w) { w.SetGenerations(5); }, Qt::Key_Delete, Qt::NoModifier,
       [](TForm3DMain& w) {
         EXPECT_TRUE(StateOf(*Probe(w).Cube()).Empty());
         EXPECT_EQ(Probe(w).LabelGenerations()->text(), "0");
       }},
      {"+ speeds up by 1", none, Qt::Key_Plus, Qt::NoModifier,
       [](TForm3DMain& w) { EXPECT_FLOAT_EQ(Probe(w).TrackBarSpeed()->Value(), 1.1f); }},
      {"= is + without Shift", none, Qt::Key_Equal, Qt::NoModifier,
       [](TForm3DMain& w) { EXPECT_FLOAT_EQ(w.Speed(), 1.1f); }},
      {"- slows down by 1", none, Qt::Key_Minus, Qt::NoModifier,
       [](TForm3DMain& w) { EXPECT_FLOAT_EQ(w.Speed(), -0.9f); }},
      {"+ stops at the speed bar's end", [](TForm3DMain& w) { w.SetSpeed(9.5f); }, Qt::Key_Plus, Qt::NoModifier,
       [](TForm3DMain& w) { EXPECT_EQ(w.Speed(), 10.0f); }},
      {"Home turns back to the start-up view",
       [](TForm3DMain& w) {
         w.RotateX(30.0f);
         w.RotateY(-50.0f);
       },
       Qt::Key_Home, Qt::NoModifier,
       [](TForm3DMain& w) {
         EXPECT_EQ(Probe(w).CubeView().Orientation(), TCubeView().Orientation());
         EXPECT_EQ(w.RotX(), 90.0f);
         EXPECT_EQ(w.RotY(), 90.0f);
         EXPECT_EQ(Probe(w).TrackBarY()->Value(), 90.0f);
       }},
      {"Ctrl+Z undoes", [](TForm3DMain& w) { Probe(w).StepGeneration(); }, Qt::Key_Z, Qt::ControlModifier,
       [&](TForm3DMain& w) {
         EXPECT_EQ(w.Generations(), 0u);
         EXPECT_EQ(StateOf(*Probe(w).Cube()), start);
       }},
      {"Ctrl+Shift+Z redoes",
       [](TForm3DMain& w) {
         Probe(w).StepGeneration();
         Probe(w).Undo();
       },
       Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, [](TForm3DMain& w) { EXPECT_EQ(w.Generations(), 1u); }},
      {"Ctrl+Y redoes",
       [](TForm3DMain& w) {
         Probe(w).StepGeneration();
         Probe(w).Undo();
       },
       Qt::Key_Y, Qt::ControlModifier, [](TForm3DMain& w) { EXPECT_EQ(w.Generations(), 1u); }},
      {"8 switches count 8 on", none, Qt::Key_8, Qt::NoModifier,
       [](TForm3DMain& w) {
         EXPECT_TRUE(w.UseCount8());
         EXPECT_TRUE(Probe(w).Cube()->UseCount8());
         EXPECT_TRUE(Probe(w).Actions().Count8->isChecked());
       }},
      {"8 switches count 8 off", [](TForm3DMain& w) { w.SetUseCount8(true); }, Qt::Key_8, Qt::NoModifier,
       [](TForm3DMain& w) {
         EXPECT_FALSE(w.UseCount8());
         EXPECT_FALSE(Probe(w).Cube()->UseCount8());
         EXPECT_FALSE(Probe(w).Actions().Count8->isChecked());
       }},
      {"F1 opens the help panel", none, Qt::Key_F1, Qt::NoModifier,
       [](TForm3DMain& w) { EXPECT_TRUE(Probe(w).HelpOverlay().isVisible()); }},
      {"Ctrl+Q closes the window", none, Qt::Key_Q, Qt::ControlModifier,
       [](TForm3DMain& w) { EXPECT_FALSE(w.isVisible()); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    c.Before(W());
    Key(c.Key, c.Modifiers);
    c.Check(W());
  }
}

TEST_F(WindowCommandsTest, CtrlOAndCtrlSOpenTheirDialogs) {
  const std::pair<Qt::Key, const char*> cases[] = {{Qt::Key_O, "Load settings"}, {Qt::Key_S, "Save settings"}};
  for (const auto& [key, title] : cases) {
    SCOPED_TRACE(title);
    WithModalDialog([&] { Key(key, Qt::ControlModifier); },
                    [title = title](QFileDialog& aDialog) {
                      EXPECT_EQ(aDialog.windowTitle(), title);
                      aDialog.reject();
                    });
  }
}

TEST_F(WindowCommandsTest, TextFieldsKeepTheirKeys) {
  Probe(W()).EditRuleStrRed()->setFocus();
  Probe(W()).EditRuleStrRed()->selectAll();
  QTest::keyClicks(Probe(W()).EditRuleStrRed(), QStringLiteral("n +-"));
  Key(Qt::Key_Home);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Probe(W()).EditRuleStrRed()->text(), " +-");
  EXPECT_EQ(W().Generations(), 0u);
  EXPECT_FALSE(W().Running());
  EXPECT_FLOAT_EQ(W().Speed(), 0.1f);
  EXPECT_FALSE(StateOf(*Probe(W()).Cube()).Empty());
  Probe(W()).SpinBoxDecimation()->setFocus();
  Key(Qt::Key_Plus);
  Key(Qt::Key_Minus);
  Key(Qt::Key_N);
  EXPECT_FLOAT_EQ(W().Speed(), 0.1f) << "the spin box's text field keeps + and -";
  EXPECT_EQ(W().Generations(), 0u);
  Key(Qt::Key_F1);
  EXPECT_TRUE(Probe(W()).HelpOverlay().isVisible()) << "keys that type nothing still work";
}

TEST_F(WindowCommandsTest, TheHelpPanelClosesOnAnyKeyOrClickAndDoesNothingElse) {
  Key(Qt::Key_F1);
  ASSERT_TRUE(Probe(W()).HelpOverlay().isVisible());
  Key(Qt::Key_N);
  EXPECT_FALSE(Probe(W()).HelpOverlay().isVisible());
  EXPECT_EQ(W().Generations(), 0u) << "the key only closed the panel";
  EXPECT_EQ(QApplication::focusWidget(), ShownView());

  Key(Qt::Key_F1);
  const TCubeState before = State();
  QTest::mouseClick(&Probe(W()).HelpOverlay(), Qt::LeftButton, Qt::NoModifier, Centre().toPoint());
  EXPECT_FALSE(Probe(W()).HelpOverlay().isVisible());
  EXPECT_EQ(State(), before) << "the click only closed the panel";
}

TEST_F(WindowCommandsTest, TheHelpListsEveryActionWithItsKeysAndTheMouse) {
  auto* later = new QAction(QStringLiteral("&View the net"), &W());
  later->setShortcut(Qt::Key_V);
  W().addAction(later);
  Probe(W()).HelpOverlay().SetAbout(QStringLiteral("tevix3d 9.9, a licence"));
  Key(Qt::Key_F1);
  const QString shown = Probe(W()).HelpOverlay().findChild<QLabel*>()->text();
  for (QAction* action : W().actions()) {
    EXPECT_TRUE(shown.contains(action->shortcut().toString(QKeySequence::NativeText).toHtmlEscaped()))
        << action->text().toStdString();
    EXPECT_TRUE(shown.contains(action->iconText().toHtmlEscaped())) << action->text().toStdString();
  }
  for (const char* mouse : {"Click a face", "Ctrl+click a face", "Drag, any button", "Wheel"})
    EXPECT_TRUE(shown.contains(QLatin1String(mouse))) << mouse;
  EXPECT_TRUE(shown.contains("tevix3d 9.9, a licence"));
}

// Every line shows whole at the window's built size, also when the list has
// grown; in a window too small for that, every line can be scrolled to.
TEST_F(WindowCommandsTest, TheHelpShowsEveryLineAtTheBuiltSize) {
  for (int i = 0; i < 10; ++i) {
    auto* later = new QAction(QStringLiteral("A command added later, number %1").arg(i), &W());
    later->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | static_cast<Qt::Key>(Qt::Key_A + i)));
    W().addAction(later);
  }
  THelpOverlay& help = Probe(W()).HelpOverlay();
  const auto* label = help.findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  struct TCase {
    const char* Name;
    QSize Size;
    bool Whole;  // every line at once, without scrolling
  };
  const TCase cases[] = {{"built size", {TForm3DMain::ClientWidth, TForm3DMain::ClientHeight}, true},
                         {"smallest window", {1, 1}, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    W().resize(c.Size);
    QCoreApplication::processEvents();
    Key(Qt::Key_F1);
    ASSERT_TRUE(help.isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(label->text().contains(QStringLiteral("number 9")));
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "the label is cut";
    const QRect labelArea(label->mapTo(&help, QPoint(0, 0)), label->size());
    if (c.Whole) {
      EXPECT_TRUE(help.rect().contains(labelArea))
          << "label " << labelArea.width() << "x" << labelArea.height() << " at " << labelArea.x() << ", "
          << labelArea.y() << " in " << help.width() << "x" << help.height();
    } else {
      auto* scroll = help.findChild<QScrollArea*>();
      ASSERT_NE(scroll, nullptr);
      EXPECT_GE(scroll->verticalScrollBar()->maximum() + scroll->viewport()->height(), label->height());
      EXPECT_LE(label->width(), scroll->viewport()->width()) << "no scrolling sideways";
    }
    Key(Qt::Key_Escape);
    ASSERT_FALSE(help.isVisible());
  }
}

TEST_F(WindowCommandsTest, TheMouseFlipsOnAClickTurnsOnADragAndZoomsWithTheWheel) {
  struct TCase {
    const char* Name;
    QPointF Offset;
    Qt::MouseButton Button;
    Qt::KeyboardModifiers Modifiers;
    int CellsFlipped;
    bool Turns;
  };
  const TCase cases[] = {
      {"a click 2 px apart flips the cell", {2, 0}, Qt::LeftButton, Qt::NoModifier, 1, false},
      {"a middle click flips too", {0, 2}, Qt::MiddleButton, Qt::NoModifier, 1, false},
      {"a right click opens the menu and flips nothing", {0, 2}, Qt::RightButton, Qt::NoModifier, 0, false},
      {"a right drag turns", {0, -20}, Qt::RightButton, Qt::NoModifier, 0, true},
      {"a Ctrl-click flips the 8 neighbours", {1, 1}, Qt::LeftButton, Qt::ControlModifier, 8, false},
      {"a drag 20 px to the right turns and flips nothing", {20, 0}, Qt::LeftButton, Qt::NoModifier, 0, true},
      {"a drag 20 px down turns", {0, 20}, Qt::LeftButton, Qt::NoModifier, 0, true},
      {"a Ctrl-drag with the middle button turns", {-20, 0}, Qt::MiddleButton, Qt::ControlModifier, 0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    const TCubeState before = State();
    const QQuaternion orientation = Probe(W()).CubeView().Orientation();
    const QPointF frontBefore = *SurfaceToViewport(Probe(W()).CubeView(), 2, {200, 200}, Probe(W()).Viewport3D()->size());
    PressMoveRelease(c.Offset, c.Button, c.Modifiers);
    EXPECT_EQ(CellsChanged(before, State()), c.CellsFlipped);
    EXPECT_EQ(W().Generations(), 0u);
    EXPECT_EQ(Probe(W()).CubeView().Orientation() != orientation, c.Turns);
    if (!c.Turns) continue;
    // The front face follows the pointer, and the angles went through the setters.
    const QPointF frontAfter = *SurfaceToViewport(Probe(W()).CubeView(), 2, {200, 200}, Probe(W()).Viewport3D()->size());
    const QPointF moved = frontAfter - frontBefore;
    EXPECT_GT(QPointF::dotProduct(moved, c.Offset), 0.0) << moved.x() << ", " << moved.y();
    EXPECT_EQ(Probe(W()).TrackBarX()->Value(), Probe(W()).CubeView().RotationAngleX());
    EXPECT_EQ(W().RotY(), Probe(W()).CubeView().RotationAngleY());
    EXPECT_EQ(W().RotZ(), Probe(W()).CubeView().RotationAngleZ());
  }

  EXPECT_EQ(Probe(W()).Viewport3D()->CameraDistance(), 20.0f);
  Wheel(120);
  EXPECT_LT(Probe(W()).Viewport3D()->CameraDistance(), 20.0f);
  for (int i = 0; i < 30; ++i) Wheel(120);
  EXPECT_EQ(Probe(W()).Viewport3D()->CameraDistance(), NearestCameraDistance);
  for (int i = 0; i < 40; ++i) Wheel(-120);
  EXPECT_EQ(Probe(W()).Viewport3D()->CameraDistance(), FarthestCameraDistance);
  const TCubeState before = State();
  PressMoveRelease({0, 0});
  EXPECT_EQ(CellsChanged(before, State()), 1) << "picking follows the camera";
}

TEST_F(WindowCommandsTest, TabThenSpaceCanBeUndone) {
  const std::string start = Probe(W()).Cube()->State();
  Probe(W()).ButtonClear()->setFocus();
  Probe(W()).ButtonClear()->click();  // what Space on the focused button does
  EXPECT_TRUE(State().Empty());
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Probe(W()).Cube()->State(), start);
}

// Undo goes back through every kind of change, one step each, restoring both
// layers of every cell, the counter and the rules; redo goes forward again.
TEST_F(WindowCommandsTest, UndoAndRedoWalkAMixedSequenceExactly) {
  TForm3DMain& w = W();
  const QString settings = Path("other.cubesettings");
  WriteBytes(settings, "[settings]\r\nRuleStrGreen=0,2,1\r\nLatestPattern=4,1,2;4,1,3\r\n");

  struct TStep {
    std::string State;
    std::uint64_t Generations;
    QString Green;
    bool Use1;
    bool Count8;
  };
  std::vector<TStep> steps;
  const auto note = [&] {
    steps.push_back(
        {Probe(w).Cube()->State(), w.Generations(), w.RuleStrGreen(), w.Use1ForMissing(), w.UseCount8()});
  };
  const auto expectStep = [&](const TStep& aStep, std::size_t anIndex) {
    EXPECT_EQ(Probe(w).Cube()->State(), aStep.State) << "step " << anIndex;
    EXPECT_EQ(w.Generations(), aStep.Generations) << "step " << anIndex;
    EXPECT_EQ(Probe(w).LabelGenerations()->text(), QString::number(aStep.Generations)) << "step " << anIndex;
    EXPECT_EQ(w.RuleStrGreen(), aStep.Green) << "step " << anIndex;
    EXPECT_EQ(Probe(w).Cube()->RuleStrGreen(), aStep.Green.toStdString()) << "step " << anIndex;
    EXPECT_EQ(w.Use1ForMissing(), aStep.Use1) << "step " << anIndex;
    EXPECT_EQ(w.UseCount8(), aStep.Count8) << "step " << anIndex;
    EXPECT_EQ(Probe(w).Cube()->UseCount8(), aStep.Count8) << "step " << anIndex;
    EXPECT_EQ(Probe(w).Actions().Count8->isChecked(), aStep.Count8) << "step " << anIndex;
  };

  note();
  Key(Qt::Key_N);
  note();
  Key(Qt::Key_N);
  note();
  PressMoveRelease({1, 0});
  note();
  PressMoveRelease({0, 1}, Qt::LeftButton, Qt::ControlModifier);
  note();
  w.SetRunning(true);
  w.Animate();
  note();
  w.Animate();
  note();
  w.SetRunning(false);
  Probe(w).ChangeRuleString(false, QStringLiteral("B36/S23"));
  note();
  ASSERT_TRUE(w.UseCount8()) << "B36/S23 has no survival at 8";
  Key(Qt::Key_8);
  note();
  Probe(w).CheckBoxUse1()->click();
  note();
  WithModalDialog([&] { Probe(w).ButtonLoad()->click(); },
                  [&](QFileDialog& aDialog) {
                    aDialog.selectFile(settings);
                    QMetaObject::invokeMethod(&aDialog, "accept");
                  });
  note();
  Key(Qt::Key_N);
  note();
  Probe(w).ButtonReset()->click();
  note();
  Key(Qt::Key_Delete);
  note();
  ASSERT_EQ(w.RuleStrGreen(), "0,2,1");
  ASSERT_EQ(Probe(w).UndoHistory().Count(), static_cast<int>(steps.size()) - 1);

  for (std::size_t i = steps.size() - 1; i > 0; --i) {
    Key(Qt::Key_Z, Qt::ControlModifier);
    expectStep(steps[i - 1], i - 1);
  }
  EXPECT_FALSE(Probe(w).Actions().Undo->isEnabled());
  for (std::size_t i = 1; i < steps.size(); ++i) {
    Key(Qt::Key_Y, Qt::ControlModifier);
    expectStep(steps[i], i);
  }
  EXPECT_FALSE(Probe(w).Actions().Redo->isEnabled());
  EXPECT_EQ(Probe(w).Cube()->HistoryCount(), 2) << "the engine's own history is left as it is";
}

// The pieces read the model, never the window: after every kind of change
// it must show the automaton as it is.
TEST_F(WindowCommandsTest, TheModelShowsTheAutomatonAfterEveryKindOfChange) {
  TForm3DMain& w = W();
  const QString settings = Path("model.cubesettings");
  WriteBytes(settings, "[settings]\r\nRuleStrRed=0,1,1\r\nLatestPattern=3,1,2;3,2,2\r\nUse1ForMissing=1\r\n");
  struct TChange {
    const char* Name;
    std::function<void()> Do;
  };
  const TChange changes[] = {
      {"start-up", [] {}},
      {"key N", [this] { Key(Qt::Key_N); }},
      {"a click", [this] { PressMoveRelease({1, 0}); }},
      {"a Ctrl-click", [this] { PressMoveRelease({0, 1}, Qt::LeftButton, Qt::ControlModifier); }},
      {"a tick", [&w] {
         w.SetRunning(true);
         w.Animate();
         w.SetRunning(false);
       }},
      {"a green rule", [&w] { Probe(w).ChangeRuleString(false, QStringLiteral("B36/S23")); }},
      {"use red rule", [&w] { Probe(w).CheckBoxUseRedRule()->click(); }},
      {"1 for missing", [&w] { Probe(w).CheckBoxUse1()->click(); }},
      {"count 8", [this] { Key(Qt::Key_8); }},
      {"undo", [this] { Key(Qt::Key_Z, Qt::ControlModifier); }},
      {"redo", [this] { Key(Qt::Key_Y, Qt::ControlModifier); }},
      {"clear", [this] { Key(Qt::Key_Delete); }},
      {"a settings file", [&] { w.LoadSettings(settings); }},
      {"a count", [&w] { w.SetGenerations(7); }},
      {"reset", [&w] { Probe(w).ButtonReset()->click(); }},
  };
  for (const TChange& change : changes) {
    SCOPED_TRACE(change.Name);
    change.Do();
    const TCubeModel& model = Probe(w).Model();
    const TCubeLife& cube = *Probe(w).Cube();
    EXPECT_EQ(model.Grid(), GridOf(cube));
    EXPECT_EQ(model.Generations(), w.Generations());
    EXPECT_EQ(model.RuleStrGreen(), w.RuleStrGreen());
    EXPECT_EQ(model.RuleStrRed(), w.RuleStrRed());
    EXPECT_EQ(model.Rules(), (TCubeRules{RuleNumberOf(cube.RuleGreen()) | cube.Count8Green(),
                                         RuleNumberOf(cube.RuleRed()) | cube.Count8Red(), w.UseRedRule(),
                                         w.Use1ForMissing(), w.UseCount8()}));
    EXPECT_EQ(cube.UseCount8(), w.UseCount8());
    EXPECT_EQ(model.Snapshot().UseCount8, w.UseCount8());
    EXPECT_EQ(model.LatestFile(), w.LatestFile());
  }
  EXPECT_EQ(Probe(w).Model().Grid().GreenCount(), 2) << "the file's pattern";
}

TEST_F(WindowCommandsTest, UndoWhileTurningStopsFirst) {
  TForm3DMain& w = W();
  w.SetRunning(true);
  w.Animate();
  w.Animate();
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(w.Running());
  EXPECT_EQ(w.Generations(), 1u);
  w.Animate();
  EXPECT_EQ(w.Generations(), 1u) << "stopped: the animation does not step on";
}

// B/S as Life means it: Enter sets the rule string with the same effect and
// switches count 8 on where the rule needs it, in one step the user can
// undo, and says so; the keys go back to the view.
TEST_F(WindowCommandsTest, ARuleFieldTakesTheNotationAsLifeMeansItOnEnterAndGivesTheKeysBack) {
  TForm3DMain& w = W();
  QLineEdit* edit = Probe(w).EditRuleStrGreen();
  const int steps = Probe(w).UndoHistory().Count();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("b3/s23"));
  EXPECT_EQ(Probe(w).Cube()->RuleStrGreen(), TForm3DMain::DefaultRuleGreen.toStdString()) << "not applied while typing";
  QTest::keyClick(edit, Qt::Key_Return);
  const QString life = QStringLiteral("0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0");
  EXPECT_EQ(edit->text(), life);
  EXPECT_EQ(w.RuleStrGreen(), life);
  EXPECT_EQ(Probe(w).Cube()->RuleStrGreen(), life.toStdString());
  EXPECT_TRUE(w.UseCount8());
  EXPECT_TRUE(Probe(w).Cube()->UseCount8());
  EXPECT_EQ(Probe(w).UndoHistory().Count(), steps + 1) << "one step";
  EXPECT_EQ(Probe(w).StatusOverlay().RuleText(),
            QStringLiteral("Green rule B3/S23 \u00B7 red rule B2/S245678 \u00B7 count 8 on"));
  EXPECT_EQ(Probe(w).StatusOverlay().Note(), QStringLiteral("Count 8 went on: b3/s23 needs it"));
  EXPECT_EQ(edit->toolTip().split(QLatin1Char('\n')).front(), QStringLiteral("Runs as B3/S23"));
  EXPECT_EQ(QApplication::focusWidget(), ShownView());
  Key(Qt::Key_N);
  EXPECT_EQ(w.Generations(), 1u) << "N steps instead of typing";
  EXPECT_EQ(edit->text(), life);

  Probe(w).Undo();
  Probe(w).Undo();
  EXPECT_EQ(edit->text(), TForm3DMain::DefaultRuleGreen);
  EXPECT_EQ(Probe(w).Cube()->RuleStrGreen(), TForm3DMain::DefaultRuleGreen.toStdString());
  EXPECT_FALSE(w.UseCount8());
  EXPECT_FALSE(Probe(w).Cube()->UseCount8());
  EXPECT_EQ(Probe(w).StatusOverlay().RuleText(),
            QStringLiteral("Green rule B3/S2358 \u00B7 red rule B2/S245678 \u00B7 count 8 off"));
  EXPECT_EQ(Probe(w).StatusOverlay().Note(), QString()) << "the note goes with the change it told of";

  // Leaving the field finishes it too.
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("B2/S"));
  ShownView()->setFocus();
  EXPECT_EQ(w.RuleStrRed(), TForm3DMain::DefaultRuleRed);
  EXPECT_EQ(w.RuleStrGreen(), "0,2,1; 1,0,0; 1,1,0; 1,2,0; 1,3,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0");
  EXPECT_TRUE(w.UseCount8());

  // Count 8 holds for both layers: the note says what it does to the other.
  Probe(w).Undo();
  Probe(w).ChangeRuleString(true, QStringLiteral("B36/S23"));
  EXPECT_EQ(Probe(w).StatusOverlay().Note(),
            QStringLiteral("Count 8 went on: B36/S23 needs it; the green rule now runs as B3/S235 (was B3/S2358)"));
}

// A text that does not parse changes nothing: it stays red in its field
// with the reason, the status line says why, the keys stay in the field;
// Escape puts back the rule that runs and gives the keys back.
TEST_F(WindowCommandsTest, ARuleThatDoesNotParseIsRefusedAndEscapePutsBackTheRuleThatRuns) {
  TForm3DMain& w = W();
  const QColor normal = Probe(w).EditRuleStrRed()->palette().color(QPalette::Text);
  for (QLineEdit* edit : {Probe(w).EditRuleStrGreen(), Probe(w).EditRuleStrRed()}) {
    SCOPED_TRACE(edit->objectName().toStdString());
    EXPECT_EQ(edit->palette().color(QPalette::Text), normal) << "no warning colour at start";
    EXPECT_EQ(edit->palette().color(QPalette::Text), Probe(w).Control<QWidget>("Panel1")->palette().color(QPalette::Text));
  }

  QLineEdit* edit = Probe(w).EditRuleStrRed();
  const TCubeSnapshot before = Probe(w).Model().Snapshot();
  const int steps = Probe(w).UndoHistory().Count();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("hello"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(Probe(w).Model().Snapshot(), before) << "nothing changed";
  EXPECT_EQ(Probe(w).Cube()->RuleStrRed(), TForm3DMain::DefaultRuleRed.toStdString());
  EXPECT_EQ(Probe(w).UndoHistory().Count(), steps);
  EXPECT_EQ(edit->text(), "hello");
  EXPECT_EQ(edit->palette().color(QPalette::Text), TRuleField::ErrorColour());
  EXPECT_TRUE(edit->toolTip().contains(QStringLiteral("Not applied: entry 1, \"hello\": not three whole numbers")));
  EXPECT_EQ(Probe(w).StatusOverlay().Note(),
            QStringLiteral("Red rule not applied: entry 1, \"hello\": not three whole numbers"));
  EXPECT_EQ(QApplication::focusWidget(), edit);
  Key(Qt::Key_N);
  EXPECT_EQ(edit->text(), "hellon") << "the field keeps its keys";
  EXPECT_EQ(w.Generations(), 0u);

  Key(Qt::Key_Escape);
  EXPECT_EQ(edit->text(), TForm3DMain::DefaultRuleRed);
  EXPECT_EQ(edit->palette().color(QPalette::Text), normal);
  EXPECT_EQ(Probe(w).Model().Snapshot(), before);
  EXPECT_EQ(Probe(w).UndoHistory().Count(), steps);
  EXPECT_EQ(QApplication::focusWidget(), ShownView());
  Key(Qt::Key_N);
  EXPECT_EQ(w.Generations(), 1u);
}

// Count 8 from its key: one undoable step, shown in the status line's rule
// text and in the fields' tooltips, and the next generation follows it.
TEST_F(WindowCommandsTest, Count8IsAKeyAnUndoStepAndPartOfTheRuleText) {
  TForm3DMain& w = W();
  const QString off = QStringLiteral("Green rule B3/S2358 \u00B7 red rule B2/S245678 \u00B7 count 8 off");
  EXPECT_EQ(Probe(w).StatusOverlay().RuleText(), off);
  EXPECT_EQ(Probe(w).EditRuleStrGreen()->toolTip().split(QLatin1Char('\n')).front(), QStringLiteral("Runs as B3/S2358"));
  // A cell with 8 living neighbours: the start-up green rule's "1,8,0"
  // kills it only with count 8 on.
  const TCellAddress centre{0, 1, 1};
  const TNeighbours neighbours = NeighboursOf(DefaultCubeSize, centre);
  ASSERT_EQ(neighbours.Count, 8);
  TCubeState state;
  state.SetGreen(CellIndex(centre), true);
  for (int i = 0; i < neighbours.Count; ++i) state.SetGreen(CellIndex(neighbours.Cells[static_cast<std::size_t>(i)]), true);
  ApplyState(*Probe(w).Cube(), state);
  w.PaintCube();

  Key(Qt::Key_8);
  EXPECT_TRUE(w.UseCount8());
  EXPECT_EQ(Probe(w).StatusOverlay().RuleText(),
            QStringLiteral("Green rule B3/S235 \u00B7 red rule B2/S245678 \u00B7 count 8 on"));
  EXPECT_EQ(Probe(w).EditRuleStrGreen()->toolTip().split(QLatin1Char('\n')).front(), QStringLiteral("Runs as B3/S235"));
  Key(Qt::Key_N);
  TCubeLife expected(1);
  expected.SetRuleStrGreen(TForm3DMain::DefaultRuleGreen.toStdString());
  expected.SetRuleStrRed(TForm3DMain::DefaultRuleRed.toStdString());
  expected.SetUseRedRule(true);
  expected.SetUseCount8(true);
  ApplyState(expected, state);
  expected.Process();
  EXPECT_EQ(State(), StateOf(expected));
  EXPECT_FALSE(State().Green(CellIndex(centre))) << "8 living neighbours: dead with count 8";

  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(w.UseCount8());
  EXPECT_FALSE(Probe(w).Actions().Count8->isChecked());
  EXPECT_EQ(Probe(w).StatusOverlay().RuleText(), off);
  EXPECT_EQ(State(), state);

  w.SetUseRedRule(false);
  EXPECT_EQ(Probe(w).StatusOverlay().RuleText(),
            QStringLiteral("Green rule B3/S2358 \u00B7 red rule off \u00B7 count 8 off"));
  bool listed = false;
  for (const auto& [keys, what] : Probe(w).HelpOverlay().Lines(w.actions()))
    listed = listed || (keys == QStringLiteral("8") && what.startsWith(QStringLiteral("Count 8")));
  EXPECT_TRUE(listed) << "F1 lists the key";
}

TEST_F(WindowCommandsTest, TheStatusLineCountsAndShowsAVerdict) {
  TForm3DMain& w = W();
  EXPECT_EQ(Probe(w).StatusOverlay().Text(), QStringLiteral("Generation 0 \u00B7 green 18 \u00B7 red 0"));
  Key(Qt::Key_N);
  const TCubeState state = State();
  EXPECT_EQ(Probe(w).StatusOverlay().Text(), QStringLiteral("Generation 1 \u00B7 green %1 \u00B7 red %2")
                                          .arg(state.GreenCount())
                                          .arg(state.RedCount()));
  Probe(w).StatusOverlay().SetVerdict(QStringLiteral("still life since generation 1"));
  EXPECT_TRUE(Probe(w).StatusOverlay().Text().endsWith(QStringLiteral(" \u00B7 still life since generation 1")));
  Key(Qt::Key_Delete);
  EXPECT_TRUE(Probe(w).StatusOverlay().Text().startsWith(QStringLiteral("Generation 0 \u00B7 green 0 \u00B7 red 0")));
  EXPECT_EQ(Probe(w).LabelGenerations()->text(), "0");
  const QRect box = Probe(w).StatusOverlay().geometry();
  EXPECT_LT(box.left(), 20);
  EXPECT_GT(box.bottom(), Probe(w).Viewport3D()->height() - 20) << "over the bottom-left of the view";
}

// With colours other than green and red on the faces, the status line
// names them beside the layers; K switches back and forth.
TEST_F(WindowCommandsTest, TheStatusLineNamesTheColoursShown) {
  Probe(W()).Cube()->Cell(0, 0, 0)->SetRed(true);
  W().PaintCube();
  const QString standard = QStringLiteral("Generation 0 \u00B7 green 18 \u00B7 red 1");
  const QString colourBlind = QStringLiteral("Generation 0 \u00B7 green 18 (blue) \u00B7 red 1 (orange)");
  EXPECT_EQ(Probe(W()).StatusOverlay().Text(), standard);
  for (const QString& expected : {colourBlind, standard, colourBlind}) {
    Key(Qt::Key_K);
    EXPECT_EQ(Probe(W()).StatusOverlay().Text(), expected);
  }
}

TEST_F(WindowCommandsTest, TheVerdictShowsAtTheFirstRepeatWhetherSteppedOrAnimated) {
  TForm3DMain& w = W();
  PlaceSmallPattern();
  const auto cycle = FindSymmetricCycle(SetupOf(*Probe(w).Cube()), {200});
  const auto exact = FindCycle(SetupOf(*Probe(w).Cube()), {1200});
  ASSERT_TRUE(cycle.has_value());
  ASSERT_TRUE(exact.has_value());
  const QString expected = QString::fromStdString(
      VerdictText({cycle->Start, cycle->Period, cycle->Symmetry, cycle->Empty, exact->Period}));
  const std::uint64_t repeat = cycle->Start + cycle->Period;
  for (const bool animated : {false, true}) {
    SCOPED_TRACE(animated ? "animated" : "key N");
    Key(Qt::Key_Delete);
    PlaceSmallPattern();
    w.SetDecimation(1);
    w.SetRunning(animated);
    for (std::uint64_t generation = 1; generation <= repeat; ++generation) {
      EXPECT_EQ(Verdict(), QString()) << "at generation " << w.Generations() << ", before the repeat";
      if (animated) {
        const std::uint64_t before = w.Generations();
        while (w.Generations() == before) w.Animate();
      } else {
        Key(Qt::Key_N);
      }
    }
    EXPECT_EQ(Verdict(), expected);
    Key(Qt::Key_N);
    EXPECT_EQ(Verdict(), expected) << "kept as the cycle goes on";
    w.SetRunning(false);
  }
}

TEST_F(WindowCommandsTest, EveryOtherChangeForgetsTheVerdict) {
  struct TChange {
    const char* Name;
    std::function<void()> Do;
  };
  const TChange changes[] = {
      {"a cell edited", [this] { W().FaceMouseDown(0, Qt::LeftButton, {}, 150.0F, 150.0F); }},
      {"undo", [this] { Key(Qt::Key_Z, Qt::ControlModifier); }},
      {"clear", [this] { Key(Qt::Key_Delete); }},
      {"a green rule", [this] { Probe(W()).ChangeRuleString(false, QStringLiteral("B3/S23")); }},
      {"a red rule", [this] { Probe(W()).ChangeRuleString(true, QStringLiteral("B36/S23")); }},
      {"the red rule switched off", [this] { W().SetUseRedRule(false); }},
      {"1 for missing", [this] { W().SetUse1ForMissing(true); }},
  };
  for (const TChange& change : changes) {
    SCOPED_TRACE(change.Name);
    W().SetUseRedRule(true);
    W().SetUse1ForMissing(false);
    Probe(W()).ChangeRuleString(false, TForm3DMain::DefaultRuleGreen);
    Probe(W()).ChangeRuleString(true, TForm3DMain::DefaultRuleRed);
    PlaceSmallPattern();
    for (int i = 0; i < 200 && Verdict().isEmpty(); ++i) Key(Qt::Key_N);
    ASSERT_FALSE(Verdict().isEmpty());
    change.Do();
    EXPECT_EQ(Verdict(), QString());
  }
}

TEST_F(WindowCommandsTest, KeyAOpensTheAtlasWhoseRuleLoadsUndoably) {
  TForm3DMain& w = W();
  const auto atlases = [&w] { return w.findChildren<TAtlasWindow*>(); };
  w.SetRunning(true);
  Key(Qt::Key_A);
  ASSERT_EQ(atlases().size(), 1);
  QPointer<TAtlasWindow> atlas = atlases().front();
  EXPECT_TRUE(atlas->isVisible());
  EXPECT_TRUE(atlas->Running());
  EXPECT_FALSE(atlas->Setup().RedLayer);
  EXPECT_EQ(atlas->Setup().Start, State());
  EXPECT_EQ(atlas->Setup().OtherRule, RuleNumberOf(RuleFromString(TForm3DMain::DefaultRuleRed.toStdString())));
  EXPECT_TRUE(w.Running()) << "the cube keeps turning";

  Key(Qt::Key_A, Qt::ShiftModifier);
  ASSERT_EQ(atlases().size(), 2);
  EXPECT_TRUE(atlases().back()->Setup().RedLayer);

  const QString chosen = QString::fromStdString(CanonicalRuleString(0x0C08));
  for (const bool red : {false, true}) {
    SCOPED_TRACE(red ? "red" : "green");
    const QString before = red ? w.RuleStrRed() : w.RuleStrGreen();
    emit atlas->RuleChosen(red, chosen);
    EXPECT_EQ(red ? w.RuleStrRed() : w.RuleStrGreen(), chosen);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(red ? w.RuleStrRed() : w.RuleStrGreen(), before);
  }

  atlas->close();
  ASSERT_FALSE(atlas.isNull());
  EXPECT_TRUE(atlas->Cancelled()) << "closing cancels the work";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(atlas.isNull()) << "a closed atlas goes";
}

// The atlas rings the layer's rule as it changes, says when the cube is no
// longer what its map was run from, computes again when asked, and opens
// clear of the window's controls.
TEST_F(WindowCommandsTest, TheAtlasFollowsTheCube) {
  TForm3DMain& w = W();
  Key(Qt::Key_A);
  ASSERT_EQ(w.findChildren<TAtlasWindow*>().size(), 1);
  TAtlasWindow& atlas = *w.findChildren<TAtlasWindow*>().front();
  const QRect strip(Probe(w).Panel1()->mapToGlobal(QPoint(0, 0)), Probe(w).Panel1()->size());
  EXPECT_FALSE(atlas.frameGeometry().intersects(strip));
  auto* recompute = atlas.findChild<QPushButton*>(QStringLiteral("Recompute"));
  const TRuleNumber startUp = atlas.Setup().CurrentRule;
  EXPECT_FALSE(atlas.OutOfDate());

  const TRuleNumber chosen = 0x0C08;
  emit atlas.RuleChosen(false, QString::fromStdString(CanonicalRuleString(chosen)));
  EXPECT_EQ(atlas.MapView()->CurrentRule(), chosen);
  EXPECT_FALSE(atlas.OutOfDate()) << "the map holds every rule of its layer";
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(atlas.MapView()->CurrentRule(), startUp);

  emit atlas.RuleChosen(true, QString::fromStdString(CanonicalRuleString(chosen)));
  EXPECT_TRUE(atlas.OutOfDate());
  EXPECT_TRUE(recompute->isVisibleTo(&atlas));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(atlas.OutOfDate()) << "undone, the cube is what the map was run from";

  Key(Qt::Key_N);
  EXPECT_TRUE(atlas.OutOfDate());
  recompute->click();
  EXPECT_FALSE(atlas.OutOfDate());
  EXPECT_FALSE(recompute->isVisibleTo(&atlas));
  EXPECT_TRUE(atlas.Running());
  EXPECT_EQ(atlas.Setup().Start, State());
  atlas.close();
}

// Every control of the strip, and every label, says what it is for; the
// angle bars say their angle however it was set.
TEST_F(WindowCommandsTest, EveryControlHasATooltip) {
  TForm3DMain& w = W();
  for (QWidget* control : Probe(w).Panel1()->findChildren<QWidget*>()) {
    if (control->objectName().isEmpty() || control->parentWidget() != Probe(w).Panel1()) continue;
    EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
  }
  w.SetRotY(123.4F);
  EXPECT_EQ(Probe(w).TrackBarY()->toolTip(), QStringLiteral("Turn about Y: 123.4\u00B0"));
  QTest::keyClick(Probe(w).TrackBarX(), Qt::Key_Right);
  EXPECT_EQ(Probe(w).TrackBarX()->toolTip(),
            QStringLiteral("Turn about X: %1\u00B0").arg(static_cast<double>(w.RotX()), 0, 'f', 1));
}

}  // namespace
}  // namespace tevix
