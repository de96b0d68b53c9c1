// The window as a Life user runs it: Life mode in one key, a pasted or typed
// rule offered for another; the pattern running at its own pace, in steps of
// 2^k generations, while the cube stands still or turns without it; and the
// cell under the pointer named on the status line at every size.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "app/document/generation_pace.h"
#include "app/testing/window_commands_fixture.h"
#include "app/views/net_view.h"
#include "app/views/viewport3d.h"
#include "app/widgets/status_overlay.h"
#include "app/workbench/undo_history.h"
#include "engine/cube/cube_state.h"
#include "engine/grid/cube_world.h"
#include "engine/rules/life_mode.h"

namespace tevix {
namespace {

// Adds to the commands fixture the readers the Life tests use: the status note, the activity text
// and the undo count.
class WindowLifeTest : public WindowCommandsTest {
 protected:
  // The note is where a command tells what it did or why it did nothing.
  [[nodiscard]] QString Note() const { return Probe(W()).StatusOverlay().Note(); }
  [[nodiscard]] QString Activity() const { return Probe(W()).StatusOverlay().ActivityText(); }
  // Counts undo history entries, so a command that changes something adds exactly one.
  [[nodiscard]] int Steps() const { return Probe(W()).UndoHistory().Count(); }
  // Green cells of the cube of size 4, and nothing else.
  void SetGreenCells(std::initializer_list<TCellAddress> aCells) {
    // Clearing first leaves only the listed cells green. PaintCube then brings the shown cube up
    // to date with the automaton.
    W().ClearCube();
    for (const TCellAddress& cell : aCells) Probe(W()).Automaton().SetGreen(cell, true);
    W().PaintCube();
  }
};

TEST_F(WindowLifeTest, ShiftLRunsLifeAsOneStepAndSaysSo) {
  TForm3DMain& w = W();
  // A blinker in the middle of face 2, with the start-up rules.
  SetGreenCells({{2, 1, 0}, {2, 1, 1}, {2, 1, 2}});
  // Taken before Shift+L so that three undos at the end can be checked against it.
  const TCubeSnapshot before = Probe(w).Model().Snapshot();
  const int steps = Steps();
  Key(Qt::Key_L, Qt::ShiftModifier);
  // Shift+L switches to Life mode in one step: green rule B3/S23, red rule off, count 8 on.
  EXPECT_TRUE(RunsInLifeMode(Probe(w).Model().Rules()));
  EXPECT_FALSE(w.UseRedRule());
  EXPECT_TRUE(w.UseCount8());
  EXPECT_EQ(w.RuleStrRed(), before.RuleStrRed) << "the red rule stays, for when it runs again";
  // The green field shows Life's rule in its canonical rule string.
  EXPECT_EQ(Probe(w).EditRuleStrGreen()->text(), QString::fromStdString(CanonicalRuleString(LifeRuleNumber)));
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(Probe(w).StatusOverlay().RuleText(),
            QStringLiteral("Green rule B3/S23 \u00B7 red rule off \u00B7 count 8 on"));
  EXPECT_EQ(Note(), QStringLiteral("Life mode: green rule B3/S23, red rule off, count 8 on (Ctrl+Z undoes it)"));

  // It runs Life: the blinker turns upright and back.
  const TCubeState lying = State();
  // The lying blinker at row 1, columns 0 to 2 becomes upright at column 1, rows 0 to 2, then lies
  // again after a second N.
  Key(Qt::Key_N);
  TCubeState upright;
  for (const TCellAddress cell : {TCellAddress{2, 0, 1}, TCellAddress{2, 1, 1}, TCellAddress{2, 2, 1}})
    upright.SetGreen(CellIndex(cell), true);
  EXPECT_EQ(State(), upright);
  Key(Qt::Key_N);
  EXPECT_EQ(State(), lying);

  // At this point there are steps + 3 entries: Shift+L plus the two N generations. A second
  // Shift+L finds Life mode already on, so it adds no step and only notes "already".
  Key(Qt::Key_L, Qt::ShiftModifier);
  EXPECT_EQ(Steps(), steps + 3) << "nothing to change, no step";
  EXPECT_TRUE(Note().contains(QStringLiteral("already")));
  // Three undos take back the two generations and the switch into Life mode.
  Probe(w).Undo();
  Probe(w).Undo();
  Probe(w).Undo();
  EXPECT_EQ(Probe(w).Model().Snapshot(), before);
}

TEST_F(WindowLifeTest, ARuleTypedOrPastedIsOfferedAndUTakesItIntoLifeMode) {
  // The rule number of B36/S23, which U must set as the green rule.
  const TRuleNumber highLife = RuleNumberFromBirthSurvival("B36/S23")->Number;
  struct TCase {
    const char* Name;
    std::function<void()> Offer;
    QString NoteEnd;
  };
  // A rule can be offered in two ways, and each note must end by telling how to run it.
  const TCase cases[] = {
      {"pasted",
       [this] {
         QGuiApplication::clipboard()->setText(QStringLiteral("x = 3, y = 1, rule = B36/S23\n3o!\n"));
         // Hovering a net cell first gives the pasted pattern a place under the pointer.
         emit Probe(W()).NetView().CellHovered({2, 1, 0});
         Key(Qt::Key_V, Qt::ControlModifier);  // held under the pointer
         Key(Qt::Key_V, Qt::ControlModifier);  // and laid down
       },
       QStringLiteral("; its rule B36/S23 is not applied (the green rule runs); press U to run it in Life mode")},
      {"typed while the red rule runs", [this] { Probe(W()).ChangeRuleString(false, QStringLiteral("B36/S23")); },
       QStringLiteral("the red rule runs too: U runs B36/S23 alone (red rule off, count 8 on); Shift+L runs Life")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    c.Offer();
    // Only the note's end is checked; its start tells of the paste or the typed rule itself.
    EXPECT_TRUE(Note().endsWith(c.NoteEnd)) << Note().toStdString();
    const int steps = Steps();
    // U takes the offered rule into Life mode as one undo step.
    Key(Qt::Key_U);
    EXPECT_TRUE(RunsInLifeMode(Probe(W()).Model().Rules(), highLife));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_TRUE(Note().startsWith(QStringLiteral("Life mode: green rule B36/S23"))) << Note().toStdString();
  }
  // A fresh window has had nothing offered, so U only says there is no rule to run.
  SetUp();
  Key(Qt::Key_U);
  EXPECT_TRUE(Note().startsWith(QStringLiteral("No pattern's rule to run"))) << "nothing offered yet";
}

TEST_F(WindowLifeTest, ThePatternRunsAtItsOwnPaceWhileTheCubeStandsStillAndTheCubeTurnsWithoutIt) {
  TForm3DMain& w = W();
  // The fastest rate makes the 20 generations come quickly.
  Probe(w).SpinBoxRate()->setValue(TGenerationPace::FastestRate);
  const float angle = w.RotX();
  // Return starts the pattern evolving while the cube stays still, so Running stays false.
  Key(Qt::Key_Return);
  EXPECT_TRUE(w.Evolving());
  EXPECT_FALSE(w.Running());
  // Waits up to ten seconds for 20 generations before failing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Generations() >= 20; }, 10000));
  EXPECT_EQ(w.RotX(), angle) << "the cube stands still";
  EXPECT_TRUE(Activity().startsWith(QStringLiteral("evolving"))) << Activity().toStdString();
  Key(Qt::Key_Return);
  EXPECT_FALSE(w.PatternRuns());

  // Steps of 8, at size 4 and in the worker at another size: the counts
  // shown go up by 8, the cells as many generations on.
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Asterisk);
  // Three presses of * double the step from 1 to 2, 4 and then 8.
  EXPECT_EQ(Probe(w).SpinBoxStep()->text(), QStringLiteral("8"));
  for (const int size : {4, 16}) {
    SCOPED_TRACE(size);
    w.SetCubeSize(size);
    // Sizes other than the default get random cells, so the pattern has green to run.
    if (size != DefaultCubeSize) Probe(w).FillAtRandom(0.3, 7);
    const std::uint64_t from = w.Generations();
    const TCubeGrid start = Probe(w).Model().Grid();
    ASSERT_GT(start.GreenCount(), 0);
    std::vector<std::uint64_t> shown;
    // Records every generation count the model announces while the pattern runs.
    const auto connection = QObject::connect(&Probe(w).Model(), &TCubeModel::GenerationsChanged,
                                             [&](std::uint64_t aGenerations) { shown.push_back(aGenerations); });
    Key(Qt::Key_Return);
    // Waits for at least 80 generations, which is ten steps of 8.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Generations() >= from + 80; }, 10000));
    Key(Qt::Key_Return);
    QObject::disconnect(connection);
    // Each announced count is 8 past the one before. For example, from 24 the counts shown are 32,
    // 40, 48 and so on, never a count in between.
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], from + 8 * (i + 1));
    // A plain world run from the same grid and rules for the same number of generations must
    // match. This shows the steps of 8 skipped no generation and applied none twice.
    TCubeWorld plain(size);
    plain.SetRules(Probe(w).Model().Rules());
    plain.SetGrid(start);
    plain.Advance(w.Generations() - from);
    EXPECT_EQ(Probe(w).Model().Grid(), plain.Grid());
  }

  // Space turns the cube with the pattern running on; Enter then stops the
  // pattern and leaves the cube turning.
  Key(Qt::Key_Return);
  // Space turns the cube while the pattern keeps evolving.
  Key(Qt::Key_Space);
  EXPECT_TRUE(w.Running());
  EXPECT_TRUE(w.Evolving());
  // The second Return stops only the pattern; the cube keeps turning and decimation stays
  // unchecked.
  Key(Qt::Key_Return);
  EXPECT_TRUE(w.Running());
  EXPECT_FALSE(w.PatternRuns());
  EXPECT_FALSE(Probe(w).CheckBoxUseDecimation()->isChecked());
  const std::uint64_t stopped = w.Generations();
  const float turned = w.RotX();
  // Over 300 ms, the angle changes while the generation count stays put.
  QTest::qWait(300);
  EXPECT_EQ(w.Generations(), stopped);
  EXPECT_NE(w.RotX(), turned);
}

TEST_F(WindowLifeTest, ThePaceKeysStepAlongTheRatesAndTheIniKeepsThePace) {
  TGenerationPace& pace = Probe(W()).Pace();
  struct TStep {
    Qt::Key Key;
    QString Rate;
    QString Step;
  };
  // Period raises the rate and Comma lowers it, shown as "dec" below 1 and going no lower. *
  // doubles the step and / halves it, not below 1.
  const TStep steps[] = {
      {Qt::Key_Period, "1", "1"}, {Qt::Key_Period, "2", "1"},   {Qt::Key_Comma, "1", "1"},
      {Qt::Key_Comma, "dec", "1"}, {Qt::Key_Comma, "dec", "1"}, {Qt::Key_Asterisk, "dec", "2"},
      {Qt::Key_Slash, "dec", "1"}, {Qt::Key_Slash, "dec", "1"},
  };
  for (const TStep& step : steps) {
    Key(step.Key);
    EXPECT_EQ(Probe(W()).SpinBoxRate()->text(), step.Rate);
    EXPECT_EQ(Probe(W()).SpinBoxStep()->text(), step.Step);
  }
  Probe(W()).SpinBoxRate()->setValue(TGenerationPace::HighestRate);
  // One Period past HighestRate shows "max"; another keeps it there, at FastestRate.
  Key(Qt::Key_Period);
  EXPECT_EQ(Probe(W()).SpinBoxRate()->text(), QStringLiteral("max"));
  Key(Qt::Key_Period);
  EXPECT_EQ(pace.Rate(), TGenerationPace::FastestRate);
  // An exponent above MostStepExponent is held there, so the step is 1 shifted left by
  // MostStepExponent.
  Probe(W()).SpinBoxStep()->setValue(TGenerationPace::MostStepExponent + 1);
  EXPECT_EQ(pace.Step(), std::uint64_t{1} << TGenerationPace::MostStepExponent);

  W().SaveIni();
  // A second window reading the saved ini must come back with the fastest rate and the largest
  // step.
  TForm3DMain again(Path(QStringLiteral("tevix3d")));
  again.LoadIni();
  EXPECT_EQ(again.GenerationRate(), TGenerationPace::FastestRate);
  EXPECT_EQ(again.StepExponent(), TGenerationPace::MostStepExponent);
}

TEST_F(WindowLifeTest, TheStatusLineNamesTheCellUnderThePointerAtEverySize) {
  TNetView& net = Probe(W()).NetView();
  // Sends a move with no button held straight to the view, as the pointer would.
  const auto move = [](QWidget* aView, QPointF aPoint) {
    QMouseEvent event(QEvent::MouseMove, aPoint, aView->mapToGlobal(aPoint), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(aView, &event);
  };
  // Sizes 4, 64 and 1024 cover net cells many pixels wide down to under a pixel.
  for (const int size : {4, 64, 1024}) {
    SCOPED_TRACE(size);
    W().SetCubeSize(size);
    // The net, where its cells are a pixel or more.
    if (net.NetGeometry().FaceSide >= size) {
      // The first corner of face 0, the last corner of face 5, and a cell halfway down face 2.
      for (const TCellAddress cell : {TCellAddress{0, 0, 0}, TCellAddress{5, size - 1, size - 1},
                                      TCellAddress{2, size / 2, 1}}) {
        move(&net, QRectF(net.NetGeometry().CellRect(cell)).center());
        EXPECT_EQ(Activity(), QStringLiteral("cell %1,%2,%3").arg(cell.Face).arg(cell.Row).arg(cell.Column));
      }
      // Leaving the net clears the cell name from the status line.
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(&net, &leave);
      EXPECT_EQ(Activity(), QString());
    }
    // The 3D view names the cell it picks.
    TViewport3D* view = Probe(W()).Viewport3D();
    const QPointF centre = QRectF(view->rect()).center();
    // The expected cell comes from picking at the view's centre with the view's own orientation,
    // size and camera distance.
    const auto hit = PickFace(view->CubeView(), centre, view->size(), view->CameraDistance());
    ASSERT_TRUE(hit.has_value());
    const auto cell = CellAtSurface(size, hit->Face, hit->X, hit->Y);
    ASSERT_TRUE(cell.has_value());
    move(view, centre);
    EXPECT_EQ(Activity(), QStringLiteral("cell %1,%2,%3").arg(cell->Face).arg(cell->Row).arg(cell->Column));
  }
}

}  // namespace
}  // namespace tevix
