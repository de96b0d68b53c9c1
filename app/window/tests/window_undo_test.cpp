// The mouse on the cube, and undo and redo across every kind of change: the
// model shows the automaton after each.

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

}  // namespace
}  // namespace tevix
