// The atlas opened from the window and following the cube, and the
// tooltips of the strip.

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
