// The atlas window without a display: closing it cancels the work, the map
// fills as rules finish, hovering names the rule under the pointer, clicking
// rings it and hands it on.

#include "app/surveys/atlas_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/surveys/atlas_launcher.h"
#include "render/atlas_map.h"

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
  EXPECT_EQ(map.CurrentRule(), startUp);
  SendMouse(map, QEvent::MouseMove, map.CentreOf(startUp));
  const QString verdict = QString::fromStdString(VerdictText(window.Atlas().At(startUp), 300));
  EXPECT_EQ(window.HoverText(),
            QStringLiteral("rule 54,024 · B3/S2358 · 0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,6,0; 1,7,0 · ") + verdict);
  // Its run-in is 42,321 generations: no cycle within 300.
  EXPECT_EQ(verdict, QStringLiteral("no cycle within 300 generations"));

  SendMouse(map, QEvent::MouseMove, map.CentreOf(0));
  EXPECT_TRUE(window.HoverText().startsWith(QStringLiteral("rule 0 · B/S012345678 · (no entry) · ")));

  std::vector<std::pair<bool, QString>> chosen;
  QObject::connect(&window, &TAtlasWindow::RuleChosen,
                   [&](bool aRed, const QString& aRule) { chosen.emplace_back(aRed, aRule); });
  SendMouse(map, QEvent::MouseButtonPress, map.CentreOf(startUp + 1));
  ASSERT_EQ(chosen.size(), 1U);
  EXPECT_EQ(map.CurrentRule(), startUp + 1) << "the ring follows the click";
  EXPECT_FALSE(chosen[0].first);
  EXPECT_EQ(chosen[0].second, QStringLiteral("0,0,1; 0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,6,0; 1,7,0"));
}

// Both maps: 256 x 256 drawn twice its size, and with count 8 512 x 512.
TEST(AtlasWindow, PointsOffTheMapNameNoRule) {
  for (const bool count8 : {false, true}) {
    SCOPED_TRACE(count8 ? "count 8" : "without count 8");
    const TAtlasMapView map(count8);
    const int edge = AtlasMapSideOf(count8) * map.Scale();
    EXPECT_EQ(map.size(), QSize(edge, edge));
    EXPECT_FALSE(map.RuleAt({-1, 3}));
    EXPECT_FALSE(map.RuleAt({3, edge}));
    EXPECT_EQ(map.RuleAt({edge - 1, 0}), count8 ? TRuleNumber{255} | TRuleNumber{1} << BirthAt8Bit : TRuleNumber{255});
    EXPECT_EQ(map.RuleAt(map.CentreOf(54024)), TRuleNumber{54024});
  }
  const TAtlasMapView map(true);
  const TRuleNumber both8 = 54024 | TRuleNumber{1} << BirthAt8Bit | TRuleNumber{1} << DeathAt8Bit;
  EXPECT_EQ(map.RuleAt(map.CentreOf(both8)), both8);
}

// The window of a count-8 atlas shows the 512 x 512 map and names and
// hands on the rules with a birth or a death at 8.
TEST(AtlasWindow, ACount8AtlasShowsItsWholeMap) {
  TAtlasWindow window(StartUpAtlasSetup(false, 300, true), 2);
  TAtlasMapView& map = *window.MapView();
  EXPECT_EQ(map.Side(), AtlasMapSideWithCount8);
  EXPECT_EQ(map.Map().size(), QSize(AtlasMapSideWithCount8, AtlasMapSideWithCount8));
  const TRuleNumber rule = 8 | TRuleNumber{1} << BirthAt8Bit;
  SendMouse(map, QEvent::MouseMove, map.CentreOf(rule));
  EXPECT_TRUE(window.HoverText().startsWith(QStringLiteral("rule 65,544 · B38/S012345678 · "))) << window.HoverText().toStdString();
  QString chosen;
  QObject::connect(&window, &TAtlasWindow::RuleChosen, [&](bool, const QString& aRule) { chosen = aRule; });
  SendMouse(map, QEvent::MouseButtonPress, map.CentreOf(rule));
  EXPECT_EQ(chosen, QString::fromStdString(CanonicalRuleString(rule)));
  EXPECT_EQ(map.CurrentRule(), rule);
}

// The map shows the rules of each block as it finishes, long before all are
// done; the rules not yet run stay black.
TEST(AtlasWindow, TheMapFillsAsRulesFinish) {
  constexpr int Limit = 300;
  TAtlasWindow window(StartUpAtlasSetup(false, Limit), 2);
  QEventLoop loop;
  QObject::connect(&window, &TAtlasWindow::MapUpdated, &loop, &QEventLoop::quit);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  loop.exec();
  ASSERT_TRUE(window.Running());
  const TAtlas& atlas = window.Atlas();
  const QImage& map = window.MapView()->Map();
  const TRuleNumber last = RuleNumberCount - 1;
  ASSERT_NE(atlas.At(0).Verdict, TLaneVerdict::NotRun);
  EXPECT_EQ(atlas.At(last).Verdict, TLaneVerdict::NotRun);
  EXPECT_EQ(map.pixel(PixelOfRule(0)), AtlasColour(atlas.At(0), Limit));
  EXPECT_EQ(map.pixel(PixelOfRule(last)), AtlasClassColour(TAtlasClass::NotRun));
  window.Cancel();
  ASSERT_TRUE(WaitForFinished(window));
}

// Close, Esc and Ctrl+W close the window and stop the work; Cancel stops
// it and keeps the window, with what was finished.
TEST(AtlasWindow, CloseAndCancel) {
  const struct {
    const char* Name;
    std::function<void(TAtlasWindow&)> Do;
    bool Closes;
  } ways[] = {
      {"Close", [](TAtlasWindow& w) { w.findChild<QPushButton*>(QStringLiteral("Close"))->click(); }, true},
      {"Esc", [](TAtlasWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }, true},
      {"Ctrl+W", [](TAtlasWindow& w) { QTest::keyClick(&w, Qt::Key_W, Qt::ControlModifier); }, true},
      {"Cancel", [](TAtlasWindow& w) { w.findChild<QPushButton*>(QStringLiteral("Cancel"))->click(); }, false},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Name);
    TAtlasWindow window(StartUpAtlasSetup(false, 100000000), 2);
    window.show();
    auto* cancel = window.findChild<QPushButton*>(QStringLiteral("Cancel"));
    EXPECT_TRUE(cancel->isEnabled());
    way.Do(window);
    ASSERT_TRUE(WaitForFinished(window));
    EXPECT_TRUE(window.Cancelled());
    EXPECT_EQ(window.isVisible(), !way.Closes);
    EXPECT_FALSE(cancel->isEnabled()) << "nothing left to cancel";
  }
}

// Beside the main window where the screen has room, else clear of its
// controls.
TEST(AtlasWindow, OpensBesideTheMainWindow) {
  const QRect screen(0, 0, 1920, 1080);
  const QSize atlas(540, 700);
  const struct {
    const char* Name;
    QRect Main;
    QPoint At;
  } cases[] = {
      {"room on the right", QRect(100, 50, 800, 600), QPoint(908, 50)},
      {"room on the left only", QRect(1000, 50, 800, 600), QPoint(452, 50)},
      {"no room: below the controls", QRect(200, 0, 1600, 1000), QPoint(1380, 380)},
      {"kept on the screen", QRect(100, 700, 800, 600), QPoint(908, 380)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QRect controls(c.Main.topLeft(), QSize(c.Main.width(), 120));
    const QPoint at = PlaceBeside(c.Main, atlas, screen, controls);
    EXPECT_EQ(at, c.At);
    const QRect placed(at, atlas);
    EXPECT_TRUE(screen.contains(placed));
    EXPECT_FALSE(placed.intersects(controls));
  }
}

}  // namespace
}  // namespace tevix
