// The rule fields and the status line: B/S as Life means it, refused rules,
// count 8, the counts, the colours named and the cycle verdict.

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

// B/S as Life means it: Enter sets the rule string with the same effect and
// switches count 8 on where the rule needs it, in one step the user can
// undo, and says so; the keys go back to the view.
TEST_F(WindowCommandsTest, ARuleFieldTakesTheNotationAsLifeMeansItOnEnterAndGivesTheKeysBack) {
  // Typed B/S text is applied only on Enter or on leaving the field. It is written back in the
  // field's own three-number form.
  TForm3DMain& w = W();
  QLineEdit* edit = Probe(w).EditRuleStrGreen();
  // The undo count before the edit, so the rule and count 8 can be shown to be one step.
  const int steps = Probe(w).UndoHistory().Count();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("b3/s23"));
  // Typing alone changes nothing in the cube.
  EXPECT_EQ(Probe(w).Cube()->RuleStrGreen(), TForm3DMain::DefaultRuleGreen.toStdString()) << "not applied while typing";
  QTest::keyClick(edit, Qt::Key_Return);
  // Enter writes 0,3,1 for birth on 3, and 1,k,0 for each neighbour count k outside S23: 0, 1 and
  // 4 to 8.
  const QString life = QStringLiteral("0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0");
  EXPECT_EQ(edit->text(), life);
  EXPECT_EQ(w.RuleStrGreen(), life);
  EXPECT_EQ(Probe(w).Cube()->RuleStrGreen(), life.toStdString());
  // Count 8 goes on with the rule, because the note says b3/s23 needs it.
  EXPECT_TRUE(w.UseCount8());
  EXPECT_TRUE(Probe(w).Cube()->UseCount8());
  // Rule and count 8 together are one undo step.
  EXPECT_EQ(Probe(w).UndoHistory().Count(), steps + 1) << "one step";
  EXPECT_EQ(Probe(w).StatusOverlay().RuleText(),
            QStringLiteral("Green rule B3/S23 \u00B7 red rule B2/S245678 \u00B7 count 8 on"));
  EXPECT_EQ(Probe(w).StatusOverlay().Note(),
            QStringLiteral("Count 8 went on: b3/s23 needs it; the red rule runs too: Shift+L runs Life alone (red "
                           "rule off, count 8 on)"));
  EXPECT_EQ(edit->toolTip().split(QLatin1Char('\n')).front(), QStringLiteral("Runs as B3/S23"));
  // Focus returns to the view, so N steps instead of typing into the field.
  EXPECT_EQ(QApplication::focusWidget(), ShownView());
  Key(Qt::Key_N);
  EXPECT_EQ(w.Generations(), 1u) << "N steps instead of typing";
  EXPECT_EQ(edit->text(), life);

  // Two undos take back first the N generation, then the rule together with its count 8.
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
  // B2/S has no survival counts, so all nine counts 0 to 8 get a 1,k,0 entry. It goes to the green
  // field; the red rule stays.
  QTest::keyClicks(edit, QStringLiteral("B2/S"));
  // Moving focus away applies the text just as Enter does.
  ShownView()->setFocus();
  EXPECT_EQ(w.RuleStrRed(), TForm3DMain::DefaultRuleRed);
  EXPECT_EQ(w.RuleStrGreen(), "0,2,1; 1,0,0; 1,1,0; 1,2,0; 1,3,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0");
  EXPECT_TRUE(w.UseCount8());

  // Count 8 holds for both layers: the note says what it does to the other.
  Probe(w).Undo();
  // After the undo, count 8 is off again. The red rule B36/S23 turns it on, and the note says the
  // green default now runs as B3/S235 instead of B3/S2358.
  Probe(w).ChangeRuleString(true, QStringLiteral("B36/S23"));
  EXPECT_EQ(Probe(w).StatusOverlay().Note(),
            QStringLiteral("Count 8 went on: B36/S23 needs it; the green rule now runs as B3/S235 (was B3/S2358)"));
}

// A text that does not parse changes nothing: it stays red in its field
// with the reason, the status line says why, the keys stay in the field;
// Escape puts back the rule that runs and gives the keys back.
TEST_F(WindowCommandsTest, ARuleThatDoesNotParseIsRefusedAndEscapePutsBackTheRuleThatRuns) {
  TForm3DMain& w = W();
  // The red field's text colour at start-up, to compare with the refusal colour and with what
  // Escape restores.
  const QColor normal = Probe(w).EditRuleStrRed()->palette().color(QPalette::Text);
  for (QLineEdit* edit : {Probe(w).EditRuleStrGreen(), Probe(w).EditRuleStrRed()}) {
    SCOPED_TRACE(edit->objectName().toStdString());
    EXPECT_EQ(edit->palette().color(QPalette::Text), normal) << "no warning colour at start";
    // Without a warning, both fields use the same text colour as Panel1.
    EXPECT_EQ(edit->palette().color(QPalette::Text), Probe(w).Control<QWidget>("Panel1")->palette().color(QPalette::Text));
  }

  QLineEdit* edit = Probe(w).EditRuleStrRed();
  const TCubeSnapshot before = Probe(w).Model().Snapshot();
  const int steps = Probe(w).UndoHistory().Count();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("hello"));
  QTest::keyClick(edit, Qt::Key_Return);
  // A refused rule leaves the model's snapshot and the undo count unchanged.
  EXPECT_EQ(Probe(w).Model().Snapshot(), before) << "nothing changed";
  EXPECT_EQ(Probe(w).Cube()->RuleStrRed(), TForm3DMain::DefaultRuleRed.toStdString());
  EXPECT_EQ(Probe(w).UndoHistory().Count(), steps);
  EXPECT_EQ(edit->text(), "hello");
  // The field shows the refusal colour, and its tooltip gives the entry and the reason.
  EXPECT_EQ(edit->palette().color(QPalette::Text), TRuleField::ErrorColour());
  EXPECT_TRUE(edit->toolTip().contains(QStringLiteral("Not applied: entry 1, \"hello\": not three whole numbers")));
  EXPECT_EQ(Probe(w).StatusOverlay().Note(),
            QStringLiteral("Red rule not applied: entry 1, \"hello\": not three whole numbers"));
  // Focus stays in the field so the text can be corrected.
  EXPECT_EQ(QApplication::focusWidget(), edit);
  Key(Qt::Key_N);
  // N types into the field, so "hello" becomes "hellon", and no generation is stepped.
  EXPECT_EQ(edit->text(), "hellon") << "the field keeps its keys";
  EXPECT_EQ(w.Generations(), 0u);

  // Escape puts back the red rule that runs, clears the note and the colour, and returns focus to
  // the view.
  Key(Qt::Key_Escape);
  EXPECT_EQ(edit->text(), TForm3DMain::DefaultRuleRed);
  EXPECT_EQ(Probe(w).StatusOverlay().Note(), QString()) << "the refusal no longer holds";
  EXPECT_EQ(edit->palette().color(QPalette::Text), normal);
  EXPECT_EQ(Probe(w).Model().Snapshot(), before);
  EXPECT_EQ(Probe(w).UndoHistory().Count(), steps);
  EXPECT_EQ(QApplication::focusWidget(), ShownView());
  // With focus back on the view, N steps again.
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
  // The centre and all 8 of its neighbours are green.
  for (int i = 0; i < neighbours.Count; ++i) state.SetGreen(CellIndex(neighbours.Cells[static_cast<std::size_t>(i)]), true);
  // The state is applied to the cube, then PaintCube shows it.
  ApplyState(*Probe(w).Cube(), state);
  w.PaintCube();

  Key(Qt::Key_8);
  EXPECT_TRUE(w.UseCount8());
  // With count 8 on, the green default reads as B3/S235: its 1,8,0 now kills at 8, so 8 is no
  // longer a survival.
  EXPECT_EQ(Probe(w).StatusOverlay().RuleText(),
            QStringLiteral("Green rule B3/S235 \u00B7 red rule B2/S245678 \u00B7 count 8 on"));
  EXPECT_EQ(Probe(w).EditRuleStrGreen()->toolTip().split(QLatin1Char('\n')).front(), QStringLiteral("Runs as B3/S235"));
  Key(Qt::Key_N);
  // A separate TCubeLife with the same rules and count 8 on, processed once, gives the expected
  // next state.
  TCubeLife expected(1);
  expected.SetRuleStrGreen(TForm3DMain::DefaultRuleGreen.toStdString());
  expected.SetRuleStrRed(TForm3DMain::DefaultRuleRed.toStdString());
  expected.SetUseRedRule(true);
  expected.SetUseCount8(true);
  ApplyState(expected, state);
  expected.Process();
  EXPECT_EQ(State(), StateOf(expected));
  EXPECT_FALSE(State().Green(CellIndex(centre))) << "8 living neighbours: dead with count 8";

  // Two Ctrl+Z: the first takes back the N generation, the second the count 8 switch.
  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(w.UseCount8());
  EXPECT_FALSE(Probe(w).Actions().Count8->isChecked());
  EXPECT_EQ(Probe(w).StatusOverlay().RuleText(), off);
  EXPECT_EQ(State(), state);

  // Switching the red rule off shows as "red rule off" in the rule text.
  w.SetUseRedRule(false);
  EXPECT_EQ(Probe(w).StatusOverlay().RuleText(),
            QStringLiteral("Green rule B3/S2358 \u00B7 red rule off \u00B7 count 8 off"));
  bool listed = false;
  // Lines gives the help panel's key and description pairs for the window's actions. The 8 key
  // must be one of them.
  for (const auto& [keys, what] : Probe(w).HelpOverlay().Lines(w.actions()))
    listed = listed || (keys == QStringLiteral("8") && what.startsWith(QStringLiteral("Count 8")));
  EXPECT_TRUE(listed) << "F1 lists the key";
}

TEST_F(WindowCommandsTest, TheStatusLineCountsAndShowsAVerdict) {
  TForm3DMain& w = W();
  // The start-up cube has 18 green cells and no red.
  EXPECT_EQ(Probe(w).StatusOverlay().Text(), QStringLiteral("Generation 0 \u00B7 green 18 \u00B7 red 0"));
  Key(Qt::Key_N);
  const TCubeState state = State();
  // After one step the counts come from the state itself, whatever the rules made of it.
  EXPECT_EQ(Probe(w).StatusOverlay().Text(), QStringLiteral("Generation 1 \u00B7 green %1 \u00B7 red %2")
                                          .arg(state.GreenCount())
                                          .arg(state.RedCount()));
  Probe(w).StatusOverlay().SetVerdict(QStringLiteral("still life since generation 1"));
  // A verdict is appended after the counts.
  EXPECT_TRUE(Probe(w).StatusOverlay().Text().endsWith(QStringLiteral(" \u00B7 still life since generation 1")));
  Key(Qt::Key_Delete);
  EXPECT_TRUE(Probe(w).StatusOverlay().Text().startsWith(QStringLiteral("Generation 0 \u00B7 green 0 \u00B7 red 0")));
  EXPECT_EQ(Probe(w).LabelGenerations()->text(), "0");
  // The overlay sits within 20 pixels of the 3D view's left and bottom edges.
  const QRect box = Probe(w).StatusOverlay().geometry();
  EXPECT_LT(box.left(), 20);
  EXPECT_GT(box.bottom(), Probe(w).Viewport3D()->height() - 20) << "over the bottom-left of the view";
}

// With colours other than green and red on the faces, the status line
// names them beside the layers; K switches back and forth.
TEST_F(WindowCommandsTest, TheStatusLineNamesTheColoursShown) {
  // One red cell gives the red count a colour name to show.
  Probe(W()).Cube()->Cell(0, 0, 0)->SetRed(true);
  W().PaintCube();
  const QString standard = QStringLiteral("Generation 0 \u00B7 green 18 \u00B7 red 1");
  const QString colourBlind = QStringLiteral("Generation 0 \u00B7 green 18 (blue) \u00B7 red 1 (orange)");
  EXPECT_EQ(Probe(W()).StatusOverlay().Text(), standard);
  // Three presses of K show colour-blind names, then the standard names, then colour-blind names
  // again.
  for (const QString& expected : {colourBlind, standard, colourBlind}) {
    Key(Qt::Key_K);
    EXPECT_EQ(Probe(W()).StatusOverlay().Text(), expected);
  }
}

TEST_F(WindowCommandsTest, TheVerdictShowsAtTheFirstRepeatWhetherSteppedOrAnimated) {
  TForm3DMain& w = W();
  PlaceSmallPattern();
  // The expected verdict uses the symmetric cycle found within 200 generations and the exact
  // period found within 1200, formatted by VerdictText.
  const auto cycle = FindSymmetricCycle(SetupOf(*Probe(w).Cube()), {200});
  const auto exact = FindCycle(SetupOf(*Probe(w).Cube()), {1200});
  ASSERT_TRUE(cycle.has_value());
  ASSERT_TRUE(exact.has_value());
  const QString expected = QString::fromStdString(
      VerdictText({cycle->Start, cycle->Period, cycle->Symmetry, cycle->Empty, exact->Period}));
  // The first generation where the state repeats. For example, a cycle starting at 3 with period 2
  // first repeats at generation 5.
  const std::uint64_t repeat = cycle->Start + cycle->Period;
  for (const bool animated : {false, true}) {
    SCOPED_TRACE(animated ? "animated" : "key N");
    // Clearing and placing the pattern again makes both passes start at generation 0.
    Key(Qt::Key_Delete);
    PlaceSmallPattern();
    w.SetDecimation(1);
    w.SetRunning(animated);
    for (std::uint64_t generation = 1; generation <= repeat; ++generation) {
      // No verdict is shown before the repeat generation.
      EXPECT_EQ(Verdict(), QString()) << "at generation " << w.Generations() << ", before the repeat";
      if (animated) {
        const std::uint64_t before = w.Generations();
        while (w.Generations() == before) w.Animate();
      } else {
        Key(Qt::Key_N);
      }
    }
    EXPECT_EQ(Verdict(), expected);
    // One more generation keeps the verdict.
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
  // Each change here is something other than a generation step, and each must clear the verdict.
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
    // Resetting the start-up rules and flags makes every change a real change from the same state.
    // For example, switching the red rule off needs it to be on first.
    W().SetUseRedRule(true);
    W().SetUse1ForMissing(false);
    Probe(W()).ChangeRuleString(false, TForm3DMain::DefaultRuleGreen);
    Probe(W()).ChangeRuleString(true, TForm3DMain::DefaultRuleRed);
    PlaceSmallPattern();
    // Steps until a verdict appears, at most 200 times. The assert stops the case if none appears.
    for (int i = 0; i < 200 && Verdict().isEmpty(); ++i) Key(Qt::Key_N);
    ASSERT_FALSE(Verdict().isEmpty());
    change.Do();
    // After the change, no verdict is left.
    EXPECT_EQ(Verdict(), QString());
  }
}

}  // namespace
}  // namespace tevix
