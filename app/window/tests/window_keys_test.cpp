// The window's keys as a user types them: every key does its command, text
// fields keep theirs, and the help panel lists them all and shows every line.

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

#include "app/surveys/atlas_window.h"
#include "engine/cube/cube_state.h"
#include "engine/cycles/cycle_finder.h"
#include "engine/cycles/cycle_watch.h"
#include "app/widgets/float_track_bar.h"
#include "formats/testing/folder_test.h"
#include "app/widgets/help_overlay.h"
#include "app/widgets/rule_field.h"
#include "app/window/main_window.h"
#include "app/testing/window_probe.h"
#include "app/views/net_view.h"
#include "engine/rules/rule_number.h"
#include "app/views/scene_math.h"
#include "app/widgets/status_overlay.h"
#include "app/workbench/undo_history.h"
#include "app/views/viewport3d.h"
#include "app/testing/window_commands_fixture.h"

namespace tevix {
namespace {

// Each case starts again from the start-up window, prepares it in Before, presses one key with its
// modifiers, and then checks what that key did.
TEST_F(WindowCommandsTest, EveryKeyDoesItsCommand) {
  // The start-up cells are taken once, before any case runs. The N and Ctrl+Z cases compare
  // against them, which works because every case begins from the same start-up state.
  const TCubeState start = State();
  struct TCase {
    const char* Name;
    std::function<void(TForm3DMain&)> Before;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    std::function<void(TForm3DMain&)> Check;
  };
  // A Before that leaves the start-up window as it is.
  const auto none = [](TForm3DMain&) {};
  // The speed cases start from the start-up speed of 0.1. So + and = give 1.1 and - gives -0.9.
  // From 9.5, + gives 10.0 rather than 10.5, because the speed bar ends there.
  const TCase cases[] = {
      {"N steps one generation", none, Qt::Key_N, Qt::NoModifier,
       [&](TForm3DMain& w) {
         // N advances exactly one generation and changes the cells, but it does not start the cube
         // turning.
         EXPECT_EQ(w.Generations(), 1u);
         EXPECT_NE(StateOf(*Probe(w).Cube()), start);
         EXPECT_FALSE(w.Running());
       }},
      {"N steps while the cube turns", [](TForm3DMain& w) { w.SetRunning(true); }, Qt::Key_N, Qt::NoModifier,
       [](TForm3DMain& w) {
         // Stepping with N while the cube turns leaves it turning.
         EXPECT_EQ(w.Generations(), 1u);
         EXPECT_TRUE(w.Running());
       }},
      {"Space starts turning", none, Qt::Key_Space, Qt::NoModifier,
       [](TForm3DMain& w) { EXPECT_EQ(Probe(w).ButtonRunStop()->text(), "Stop (&R)"); }},
      {"Space stops turning", [](TForm3DMain& w) { w.SetRunning(true); }, Qt::Key_Space, Qt::NoModifier,
       [](TForm3DMain& w) { EXPECT_FALSE(w.Running()); }},
      {"Delete clears", [](TForm3DMain& w) { w.SetGenerations(5); }, Qt::Key_Delete, Qt::NoModifier,
       [](TForm3DMain& w) {
         // Delete after five generations empties the cube and also resets the counter label to
         // "0", not just the model.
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
         // These move both angles away from the start-up view so Home has something to undo.
         w.RotateX(30.0f);
         w.RotateY(-50.0f);
       },
       Qt::Key_Home, Qt::NoModifier,
       [](TForm3DMain& w) {
         // Home must restore the view's orientation, both angles to 90, and the Y track bar that
         // shows one of them.
         EXPECT_EQ(Probe(w).CubeView().Orientation(), TCubeView().Orientation());
         EXPECT_EQ(w.RotX(), 90.0f);
         EXPECT_EQ(w.RotY(), 90.0f);
         EXPECT_EQ(Probe(w).TrackBarY()->Value(), 90.0f);
       }},
      {"Ctrl+Z undoes", [](TForm3DMain& w) { Probe(w).StepGeneration(); }, Qt::Key_Z, Qt::ControlModifier,
       [&](TForm3DMain& w) {
         // The Before stepped once, so one Ctrl+Z returns to generation 0 and the start-up cells.
         EXPECT_EQ(w.Generations(), 0u);
         EXPECT_EQ(StateOf(*Probe(w).Cube()), start);
       }},
      {"Ctrl+Shift+Z redoes",
       [](TForm3DMain& w) {
         // Step then undo leaves exactly one step to redo. Both Ctrl+Shift+Z and Ctrl+Y must bring
         // generation 1 back.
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
         // The key must reach the window's flag, the cube and its action's check mark alike, so
         // the menu never disagrees with the rule that runs.
         EXPECT_TRUE(w.UseCount8());
         EXPECT_TRUE(Probe(w).Cube()->UseCount8());
         EXPECT_TRUE(Probe(w).Actions().Count8->isChecked());
       }},
      {"8 switches count 8 off", [](TForm3DMain& w) { w.SetUseCount8(true); }, Qt::Key_8, Qt::NoModifier,
       [](TForm3DMain& w) {
         // From count 8 on, the same key switches it off in all three places.
         EXPECT_FALSE(w.UseCount8());
         EXPECT_FALSE(Probe(w).Cube()->UseCount8());
         EXPECT_FALSE(Probe(w).Actions().Count8->isChecked());
       }},
      {"F1 opens the help panel", none, Qt::Key_F1, Qt::NoModifier,
       [](TForm3DMain& w) { EXPECT_TRUE(Probe(w).HelpOverlay().isVisible()); }},
      {"Ctrl+Q closes the window", none, Qt::Key_Q, Qt::ControlModifier,
       [](TForm3DMain& w) { EXPECT_FALSE(w.isVisible()); }},
  };
  // Cases run in order on one fixture; SetUp inside the loop keeps them apart.
  for (const TCase& c : cases) {
    // SCOPED_TRACE puts the case's name on every failure inside this pass.
    SCOPED_TRACE(c.Name);
    // Calling SetUp again gives each case the start-up window, so no case sees what an earlier key
    // left behind.
    SetUp();
    c.Before(W());
    Key(c.Key, c.Modifiers);
    c.Check(W());
  }
}

// Ctrl+O and Ctrl+S each open a file dialog with their own title.
TEST_F(WindowCommandsTest, CtrlOAndCtrlSOpenTheirDialogs) {
  const std::pair<Qt::Key, const char*> cases[] = {{Qt::Key_O, "Open settings or a Life pattern"}, {Qt::Key_S, "Save settings"}};
  for (const auto& [key, title] : cases) {
    SCOPED_TRACE(title);
    // WithModalDialog runs the first function, which opens the modal dialog, and hands that dialog
    // to the second. Rejecting it closes the dialog so the loop can go on to the next key.
    WithModalDialog([&] { Key(key, Qt::ControlModifier); },
                    [title = title](QFileDialog& aDialog) {
                      EXPECT_EQ(aDialog.windowTitle(), title);
                      aDialog.reject();
                    });
  }
}

// Typing in a rule field must type, not run the window's commands.
TEST_F(WindowCommandsTest, TextFieldsKeepTheirKeys) {
  Probe(W()).EditRuleStrRed()->setFocus();
  Probe(W()).EditRuleStrRed()->selectAll();
  // "n +-" replaces the selected text. Each of these characters is also a window key: step, faster
  // and slower.
  QTest::keyClicks(Probe(W()).EditRuleStrRed(), QStringLiteral("n +-"));
  // Home moves the cursor to the field's start and Delete removes the "n", which leaves " +-". In
  // the view, these two keys would reset the view and clear the cube.
  Key(Qt::Key_Home);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Probe(W()).EditRuleStrRed()->text(), " +-");
  // None of the window commands ran: no generation, no turning, speed still 0.1, and cells still
  // there.
  EXPECT_EQ(W().Generations(), 0u);
  EXPECT_FALSE(W().Running());
  EXPECT_FLOAT_EQ(W().Speed(), 0.1f);
  EXPECT_FALSE(StateOf(*Probe(W()).Cube()).Empty());
  // The spin box has a text field inside, so + and - edit its value rather than the speed.
  Probe(W()).SpinBoxDecimation()->setFocus();
  Key(Qt::Key_Plus);
  Key(Qt::Key_Minus);
  Key(Qt::Key_N);
  EXPECT_FLOAT_EQ(W().Speed(), 0.1f) << "the spin box's text field keeps + and -";
  EXPECT_EQ(W().Generations(), 0u);
  // F1 types nothing, so it still reaches the window from inside the spin box.
  Key(Qt::Key_F1);
  EXPECT_TRUE(Probe(W()).HelpOverlay().isVisible()) << "keys that type nothing still work";
}

// The open help panel takes the next key or click only to close itself.
TEST_F(WindowCommandsTest, TheHelpPanelClosesOnAnyKeyOrClickAndDoesNothingElse) {
  Key(Qt::Key_F1);
  ASSERT_TRUE(Probe(W()).HelpOverlay().isVisible());
  // N while the panel is open only closes it.
  Key(Qt::Key_N);
  EXPECT_FALSE(Probe(W()).HelpOverlay().isVisible());
  EXPECT_EQ(W().Generations(), 0u) << "the key only closed the panel";
  // Focus goes back to the shown view, so the next key is a command again.
  EXPECT_EQ(QApplication::focusWidget(), ShownView());

  Key(Qt::Key_F1);
  const TCubeState before = State();
  // The click lands at the centre, where a click on the cube would edit a face.
  QTest::mouseClick(&Probe(W()).HelpOverlay(), Qt::LeftButton, Qt::NoModifier, Centre().toPoint());
  EXPECT_FALSE(Probe(W()).HelpOverlay().isVisible());
  EXPECT_EQ(State(), before) << "the click only closed the panel";
}

TEST_F(WindowCommandsTest, TheHelpListsEveryActionWithItsKeysAndTheMouse) {
  // This action is added after the window is built. It appears in the panel only if the panel
  // reads the window's actions each time it opens.
  auto* later = new QAction(QStringLiteral("&View the net"), &W());
  later->setShortcut(Qt::Key_V);
  W().addAction(later);
  Probe(W()).HelpOverlay().SetAbout(QStringLiteral("tevix3d 9.9, a licence"));
  Key(Qt::Key_F1);
  const QString shown = Probe(W()).HelpOverlay().findChild<QLabel*>()->text();
  // Every action's shortcut, in the platform's spelling, and its icon text must appear. Both are
  // HTML-escaped before the search because the label's text is compared in escaped form.
  for (QAction* action : W().actions()) {
    EXPECT_TRUE(shown.contains(action->shortcut().toString(QKeySequence::NativeText).toHtmlEscaped()))
        << action->text().toStdString();
    EXPECT_TRUE(shown.contains(action->iconText().toHtmlEscaped())) << action->text().toStdString();
  }
  // Mouse gestures have no action behind them, so the panel must list them by itself.
  for (const char* mouse : {"Click a face", "Ctrl+click a face", "Drag, any button", "Wheel"})
    EXPECT_TRUE(shown.contains(QLatin1String(mouse))) << mouse;
  // The text set through SetAbout is shown in the panel too.
  EXPECT_TRUE(shown.contains("tevix3d 9.9, a licence"));
}

// Every line shows whole at the window's built size, also when the list has
// grown; in a window too small for that, every line can be scrolled to.
TEST_F(WindowCommandsTest, TheHelpShowsEveryLineAtTheBuiltSize) {
  // Ten more actions, Ctrl+Alt+A to Ctrl+Alt+J, make the list longer than at start-up.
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
  // The built size must show the whole list. A 1 by 1 request gives a window too small for that,
  // where only scrolling can reach every line.
  const TCase cases[] = {{"built size", {TForm3DMain::ClientWidth, TForm3DMain::ClientHeight}, true},
                         {"smallest window", {1, 1}, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    W().resize(c.Size);
    // Processing events lets the resize take effect before the panel opens.
    QCoreApplication::processEvents();
    Key(Qt::Key_F1);
    ASSERT_TRUE(help.isVisible());
    // Processing again lays out the open panel before its geometry is read.
    QCoreApplication::processEvents();
    // The last added action is in the text, so the list was built after all ten were added.
    EXPECT_TRUE(label->text().contains(QStringLiteral("number 9")));
    // heightForWidth gives the height the wrapped text needs at the label's current width. With
    // any less height, the bottom lines are cut.
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "the label is cut";
    // The label's rectangle in the panel's coordinates, to compare with the panel's own rectangle.
    const QRect labelArea(label->mapTo(&help, QPoint(0, 0)), label->size());
    if (c.Whole) {
      EXPECT_TRUE(help.rect().contains(labelArea))
          << "label " << labelArea.width() << "x" << labelArea.height() << " at " << labelArea.x() << ", "
          << labelArea.y() << " in " << help.width() << "x" << help.height();
    } else {
      auto* scroll = help.findChild<QScrollArea*>();
      ASSERT_NE(scroll, nullptr);
      // The scroll range plus the visible height covers the label's height, so scrolling to the
      // end reaches the label's last line.
      EXPECT_GE(scroll->verticalScrollBar()->maximum() + scroll->viewport()->height(), label->height());
      // The label fits the viewport's width, so long lines wrap instead of needing sideways
      // scrolling.
      EXPECT_LE(label->width(), scroll->viewport()->width()) << "no scrolling sideways";
    }
    // Escape closes the panel, so the next case opens it again at its own size.
    Key(Qt::Key_Escape);
    ASSERT_FALSE(help.isVisible());
  }
}

}  // namespace
}  // namespace tevix
