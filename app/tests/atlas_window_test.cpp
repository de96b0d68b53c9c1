// The atlas window without a display: closing it cancels the work, hovering
// names the rule under the pointer, clicking hands the rule on.

#include "atlas_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include "atlas_map.h"

namespace tevix {
namespace {

// Runs the event loop until the window has finished; false if it has not
// within a minute (a hung worker, not a slow one).
bool WaitForFinished(TAtlasWindow& aWindow) {
  if (!aWindow.Running()) return true;
  QEventLoop loop;
  QObject::connect(&aWindow, &TAtlasWindow::Finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  loop.exec();
  return !aWindow.Running();
}

void SendMouse(QWidget& aWidget, QEvent::Type aType, QPoint aPoint) {
  QMouseEvent event(aType, QPointF(aPoint), aWidget.mapToGlobal(QPointF(aPoint)), Qt::LeftButton,
                    aType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&aWidget, &event);
}

TEST(AtlasWindow, ClosingCancelsTheWork) {
  // A limit no atlas reaches in a test's time: only cancelling ends it.
  TAtlasWindow window(StartUpAtlasSetup(false, 100000000), 2);
  window.show();
  ASSERT_TRUE(window.Running());
  QCoreApplication::processEvents();
  window.close();
  ASSERT_TRUE(WaitForFinished(window));
  EXPECT_TRUE(window.Cancelled());
  EXPECT_EQ(window.StatusText(), QStringLiteral("Cancelled."));
  int notRun = 0;
  for (const TLaneCycle& cycle : window.Atlas().Results) notRun += cycle.Verdict == TLaneVerdict::NotRun ? 1 : 0;
  EXPECT_GT(notRun, 0);
}

TEST(AtlasWindow, DestroyingItWhileItRunsStopsTheWorker) {
  auto window = std::make_unique<TAtlasWindow>(StartUpAtlasSetup(false, 100000000), 2);
  ASSERT_TRUE(window->Running());
  window.reset();  // must return: the destructor cancels and joins
}

TEST(AtlasWindow, HoverNamesTheRuleAndClickChoosesIt) {
  TAtlasWindow window(StartUpAtlasSetup(false, 300), 2);
  ASSERT_TRUE(WaitForFinished(window));
  ASSERT_FALSE(window.Cancelled());

  // The start-up green rule: births at 3, deaths at 0, 1, 4, 6 and 7.
  const TRuleNumber startUp = StartUpAtlasSetup().CurrentRule;
  ASSERT_EQ(startUp, 8 + 256 * (1 + 2 + 16 + 64 + 128));
  TAtlasMapView& map = *window.MapView();
  SendMouse(map, QEvent::MouseMove, TAtlasMapView::CentreOf(startUp));
  const QString verdict = QString::fromStdString(VerdictText(window.Atlas().At(startUp), 300));
  EXPECT_EQ(window.HoverText(),
            QStringLiteral("rule 54,024 · B3/S2358 · 0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,6,0; 1,7,0 · ") + verdict);
  // Its run-in is 42,321 generations: no cycle within 300.
  EXPECT_EQ(verdict, QStringLiteral("no cycle within 300 generations"));

  SendMouse(map, QEvent::MouseMove, TAtlasMapView::CentreOf(0));
  EXPECT_TRUE(window.HoverText().startsWith(QStringLiteral("rule 0 · B/S012345678 · (no entry) · ")));

  std::vector<std::pair<bool, QString>> chosen;
  QObject::connect(&window, &TAtlasWindow::RuleChosen,
                   [&](bool aRed, const QString& aRule) { chosen.emplace_back(aRed, aRule); });
  SendMouse(map, QEvent::MouseButtonPress, TAtlasMapView::CentreOf(startUp + 1));
  ASSERT_EQ(chosen.size(), 1U);
  EXPECT_FALSE(chosen[0].first);
  EXPECT_EQ(chosen[0].second, QStringLiteral("0,0,1; 0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,6,0; 1,7,0"));
}

TEST(AtlasWindow, PointsOffTheMapNameNoRule) {
  EXPECT_FALSE(TAtlasMapView::RuleAt({-1, 3}));
  EXPECT_FALSE(TAtlasMapView::RuleAt({3, AtlasMapSide * TAtlasMapView::Scale}));
  EXPECT_EQ(TAtlasMapView::RuleAt({AtlasMapSide * TAtlasMapView::Scale - 1, 0}), TRuleNumber{255});
  EXPECT_EQ(TAtlasMapView::RuleAt(TAtlasMapView::CentreOf(54024)), TRuleNumber{54024});
}

}  // namespace
}  // namespace tevix
