// The workbench: runs ahead in the worker against the cell tree and the
// cycle finder, cancelling, the population graph's data, the context menu
// from the window's actions, recent files, and the session over a quit.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <random>
#include <set>

#include "engine/cube/cube_life.h"
#include "app/document/cube_model.h"
#include "app/workbench/cube_run.h"
#include "engine/cube/cube_state.h"
#include "engine/cube/cube_step.h"
#include "engine/grid/cube_world.h"
#include "engine/cycles/cycle_finder.h"
#include "engine/cycles/cycle_watch.h"
#include "formats/files/file_safety.h"
#include "formats/testing/folder_test.h"
#include "engine/cycles/grid_cycles.h"
#include "engine/grid/grid_step.h"
#include "app/window/main_window.h"
#include "formats/settings/mem_ini_file.h"
#include "app/workbench/population_graph.h"
#include "app/workbench/recent_files.h"
#include "formats/settings/session_file.h"
#include "app/widgets/status_overlay.h"
#include "app/testing/window_probe.h"
#include "app/commands/workbench_actions.h"

namespace tevix {
namespace {

// The window's start-up cube, as a cell tree.
std::unique_ptr<TCubeLife> StartUpTree() {
  auto tree = std::make_unique<TCubeLife>(1);
  tree->SetPattern(StartUpPattern);
  tree->SetRuleStrGreen(std::string(StartUpRuleGreen));
  tree->SetRuleStrRed(std::string(StartUpRuleRed));
  tree->SetUseRedRule(true);
  return tree;
}

TEST(CubeRunTest, GenerationsAgreeWithTheCellTreeWithTheirPopulations) {
  const auto tree = StartUpTree();
  const TGridSetup setup{RulesOf(*tree), GridOf(*tree)};
  TRunControl control;
  const TCubeRunResult result = RunGenerations(setup, 40, control);
  EXPECT_EQ(control.Steps, 40U);
  ASSERT_EQ(result.Populations.size(), 40U);
  for (std::uint64_t g = 1; g <= 40; ++g) {
    tree->Process();
    const TCubeState state = StateOf(*tree);
    EXPECT_EQ(result.Populations[g - 1], (TPopulation{g, state.GreenCount(), state.RedCount()})) << g;
  }
  EXPECT_EQ(result.Generations, 40U);
  EXPECT_EQ(result.Grid, GridOf(*tree));
}

TEST(CubeRunTest, ACancelledRunEndsAtOnceAndAStoppedOneWhereItIs) {
  const auto tree = StartUpTree();
  const TGridSetup setup{RulesOf(*tree), GridOf(*tree)};
  TRunControl cancelled;
  cancelled.Cancel = true;
  EXPECT_THROW((void)RunToCycle(setup, 1000, cancelled), TRunCancelled);
  EXPECT_THROW((void)RunGenerations(setup, 1000, cancelled), TRunCancelled);
  EXPECT_EQ(cancelled.Steps, 0U);
  TRunControl stopped;
  stopped.Stop = true;
  for (const TCubeRunResult& result : {RunToCycle(setup, 1000, stopped), RunGenerations(setup, 1000, stopped)}) {
    EXPECT_TRUE(result.Stopped);
    EXPECT_EQ(result.Generations, 0U);
    EXPECT_EQ(result.Grid, setup.Grid);
    EXPECT_FALSE(result.Cycle);
  }
}

TEST(PopulationHistoryTest, KeepsTheHistoryThatLedToTheCubeShown) {
  TPopulationHistory history;
  for (std::uint64_t g = 0; g < 5; ++g) history.Record({g, static_cast<std::int64_t>(g), 1});
  history.Record({2, 9, 9});  // an undo back to generation 2, then an edit
  ASSERT_EQ(history.Points().size(), 3U);
  EXPECT_EQ(history.Points().back(), (TPopulation{2, 9, 9}));
  EXPECT_EQ(history.Highest(), 9);
  for (std::uint64_t g = 3; g < 3 + TPopulationHistory::Capacity; ++g) history.Record({g, 1, 1});
  EXPECT_EQ(history.Points().size(), TPopulationHistory::Capacity);
  EXPECT_EQ(history.Points().front().Generation, 3U);
  history.Record({TPopulationHistory::Capacity + 9, 1, 1});
  EXPECT_EQ(history.Points().size(), 1U) << "a jump starts again";
}

TEST(RecentFilesTest, KeepsTheLatestEightNewestFirstAndDropsMissingFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TRecentFiles recent;
  QStringList names;
  for (int i = 0; i < 10; ++i) {
    names << dir.filePath(QStringLiteral("s%1.cubesettings").arg(i));
    QFile file(names.back());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    recent.Add(names.back());
  }
  recent.Add(names[4]);
  QStringList expected{names[4], names[9], names[8], names[7], names[6], names[5], names[3], names[2]};
  EXPECT_EQ(recent.Files(), expected);

  TMemIniFile ini(dir.filePath(QStringLiteral("t.ini")));
  recent.Write(ini, QStringLiteral("settings"), QStringLiteral("RecentFile"));
  ini.UpdateFile();
  ASSERT_TRUE(QFile::remove(names[9]));
  TRecentFiles again;
  again.Read(TMemIniFile(ini.FileName()), QStringLiteral("settings"), QStringLiteral("RecentFile"));
  expected.removeAll(names[9]);
  EXPECT_EQ(again.Files(), expected);
  // Fewer files leave no older keys behind.
  TRecentFiles one;
  one.Add(names[0]);
  one.Write(ini, QStringLiteral("settings"), QStringLiteral("RecentFile"));
  again.Read(ini, QStringLiteral("settings"), QStringLiteral("RecentFile"));
  EXPECT_EQ(again.Files(), QStringList{names[0]});
}

TEST(SessionFileTest, RoundTripsEveryCellRulesOptionsAndCountAtSizes4And16) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = SessionFileBeside(dir.filePath(QStringLiteral("tevix3d.ini")));
  EXPECT_EQ(name, dir.filePath(QStringLiteral("tevix3d.session")));
  std::mt19937_64 random(7);
  for (const int size : {16, 4}) {
    SCOPED_TRACE(size);
    TCubeSnapshot snapshot;
    snapshot.Grid = TCubeGrid(size);
    for (std::int64_t i = 0; i < snapshot.Grid.CellCount(); ++i) {
      snapshot.Grid.SetGreen(i, random() % 3 == 0);
      snapshot.Grid.SetRed(i, random() % 5 == 0);
    }
    snapshot.Generations = std::uint64_t{123456789012} + static_cast<std::uint64_t>(size);
    snapshot.RuleStrGreen = QStringLiteral("3,3,3;2,2,2");
    snapshot.RuleStrRed = QStringLiteral("1,2,3");
    snapshot.UseRedRule = size == 4;
    snapshot.Use1ForMissing = true;
    snapshot.UseCount8 = size == 16;
    WriteSessionFile(name, snapshot);
    EXPECT_EQ(ReadSessionFile(name), snapshot);
  }
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("[settings]\r\nRuleStrGreen=1,1,1\r\n");
  file.close();
  EXPECT_THROW((void)ReadSessionFile(name), EFileError);
}

// The session file is the program's own: written whole each time, so lines
// another hand added do not pile up and line ends do not change.
TEST(SessionFileTest, IsWrittenFromScratchEachTime) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath(QStringLiteral("tevix3d.session"));
  TCubeSnapshot snapshot;
  snapshot.Grid = TCubeGrid(4);
  snapshot.Generations = 3;
  WriteSessionFile(name, snapshot);
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray fresh = file.readAll();
  file.close();

  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("[other]\nforeign=1\n[session]\nstray line\n" + QByteArray(fresh).replace("\r\n", "\n"));
  file.close();
  for (int i = 0; i < 2; ++i) {
    WriteSessionFile(name, snapshot);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), fresh);
    file.close();
  }
}

// ---- the window ---------------------------------------------------------------------

class WorkbenchWindowTest : public TFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    Start();
  }
  void TearDown() override { EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString(); }

  void Start() {
    FWindow.reset();
    FWindow = std::make_unique<TForm3DMain>(Path(QStringLiteral("tevix3d")));
    FWindow->OnReportError = [this](const QString& aMessage) { FErrors << aMessage; };
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
  }
  [[nodiscard]] TForm3DMain& W() const { return *FWindow; }
  [[nodiscard]] TCubeState State() const { return StateOf(*Probe(W()).Cube()); }
  void WaitForTheRun() const {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Probe(W()).Run().Running(); }, 60000));
  }
  // The graph's points against the cube stepped on from aFrom at generation aFirst.
  void ExpectGraphFrom(const TCubeSetup& aSetup, std::uint64_t aFirst, std::uint64_t aLast) const {
    QCoreApplication::processEvents();
    const auto& points = Probe(W()).Graph().History().Points();
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.back().Generation, aLast);
    const TCubeStep step(aSetup);
    TCubeState state = aSetup.State;
    std::size_t at = 0;
    for (std::uint64_t g = aFirst; g <= aLast; ++g, state = step(state)) {
      if (at < points.size() && points[at].Generation < g) ++at;
      if (at >= points.size() || points[at].Generation != g) continue;
      ASSERT_EQ(points[at], (TPopulation{g, state.GreenCount(), state.RedCount()}));
    }
  }

  std::unique_ptr<TForm3DMain> FWindow;
  QStringList FErrors;
};

TEST_F(WorkbenchWindowTest, CRunsToTheGenerationTheCycleFinderNamesAsOneUndoableStep) {
  // A few cells that settle within some dozens of generations.
  TCubeState start;
  for (const int cell : {0, 1, 4, 6, 7, 40, 41, 45}) start.SetGreen(cell, true);
  ApplyState(*Probe(W()).Cube(), start);
  W().PaintCube();
  const TCubeSetup setup = SetupOf(*Probe(W()).Cube());
  const std::optional<TCycle> cycle = FindCycle(setup);
  ASSERT_TRUE(cycle);
  ASSERT_GE(cycle->Start, 10U);
  Probe(W()).BenchActions().RunToCycle->trigger();
  EXPECT_TRUE(Probe(W()).BenchActions().StopRun->isEnabled());
  WaitForTheRun();
  EXPECT_EQ(W().Generations(), cycle->Start);
  EXPECT_EQ(State(), TCubeStep(setup).Advance(setup.State, cycle->Start));
  EXPECT_TRUE(Probe(W()).StatusOverlay().Note().startsWith(QStringLiteral("The first repeat: ")));
  const QString verdict =
      QString::fromStdString(VerdictText(TCycleVerdict{cycle->Start, cycle->Period, 0, cycle->Empty, cycle->Period}));
  EXPECT_TRUE(Probe(W()).StatusOverlay().Text().endsWith(verdict)) << Probe(W()).StatusOverlay().Text().toStdString();
  EXPECT_FALSE(verdict.contains(QStringLiteral("period 0")));
  EXPECT_EQ(Probe(W()).Graph().CycleStart(), cycle->Start);
  ExpectGraphFrom(setup, 0, cycle->Start);
  // The verdict holds while the generations go on.
  Probe(W()).StepGeneration();
  EXPECT_TRUE(Probe(W()).StatusOverlay().Text().endsWith(verdict));
  Probe(W()).Undo();
  Probe(W()).Undo();
  EXPECT_EQ(W().Generations(), 0U);
  EXPECT_EQ(State(), setup.State);
}

TEST_F(WorkbenchWindowTest, CRunsACubeOfAnotherSizeToItsCycle) {
  // Life, which settles soon on a cube this small.
  W().SetCubeSize(16);
  W().SetUseRedRule(false);
  W().SetUseCount8(true);
  W().SetRuleStrGreen(QStringLiteral("0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0"));
  Probe(W()).FillAtRandom(0.3, 5);
  const TGridSetup setup{Probe(W()).Model().Rules(), Probe(W()).Model().Grid()};
  const std::optional<TCycle> cycle = FindCycle(setup, {5000});
  ASSERT_TRUE(cycle);
  Probe(W()).BenchActions().RunToCycle->trigger();
  WaitForTheRun();
  EXPECT_EQ(W().Generations(), cycle->Start);
  const QString verdict = QString::fromStdString(
      VerdictText(TCycleVerdict{cycle->Start, cycle->Period, 0, cycle->Empty, cycle->Period}));
  EXPECT_TRUE(Probe(W()).StatusOverlay().Text().endsWith(verdict)) << Probe(W()).StatusOverlay().Text().toStdString();
  EXPECT_EQ(Probe(W()).Graph().CycleStart(), cycle->Start);
}

TEST_F(WorkbenchWindowTest, ShiftNStepsAHundredGenerationsAsOneStep) {
  const TCubeSetup setup = SetupOf(*Probe(W()).Cube());
  Probe(W()).StepGeneration();
  QTest::keyClick(&W(), Qt::Key_N, Qt::ShiftModifier);
  emit Probe(W()).Run().Progress(78);  // as its timer tells while the run goes on
  EXPECT_EQ(Probe(W()).StatusOverlay().Note(), QStringLiteral("Running on: 78 generations (Esc stops here)"));
  WaitForTheRun();
  EXPECT_EQ(Probe(W()).StatusOverlay().Note(), QString()) << "the progress is over";
  EXPECT_EQ(W().Generations(), 101U);
  EXPECT_EQ(State(), TCubeStep(setup).Advance(setup.State, 101));
  ExpectGraphFrom(setup, 0, 101);
  Probe(W()).Undo();
  EXPECT_EQ(W().Generations(), 1U);
  EXPECT_EQ(State(), TCubeStep(setup).Advance(setup.State, 1));
}

// Life, the red rule off, on a cube of aSize filled at random.
void LifeSoup(TForm3DMain& aWindow, int aSize, std::uint64_t aSeed) {
  aWindow.SetCubeSize(aSize);
  aWindow.SetUseRedRule(false);
  Probe(aWindow).ChangeRuleString(false, QStringLiteral("B3/S23"));
  Probe(aWindow).FillAtRandom(0.3, aSeed);
}

TEST_F(WorkbenchWindowTest, EscStopsARunWhereItIsAsOneUndoableStep) {
  // Some thousands of generations to its cycle.
  LifeSoup(W(), 128, 11);
  Probe(W()).StepGeneration();
  const TCubeSnapshot before = Probe(W()).Model().Snapshot();
  Probe(W()).BenchActions().RunToCycle->trigger();
  ASSERT_TRUE(QTest::qWaitFor([this] { return Probe(W()).Run().Steps() >= 300; }, 60000));
  QTest::keyClick(&W(), Qt::Key_Escape);
  WaitForTheRun();
  ASSERT_GT(W().Generations(), 1U) << "the run got somewhere";
  TGridStep step(128);
  step.SetRules(Probe(W()).Model().Rules());
  step.Load(before.Grid);
  step.Advance(W().Generations() - 1);
  EXPECT_EQ(Probe(W()).Model().Grid(), step.State());
  EXPECT_EQ(Probe(W()).StatusOverlay().Note(),
            QStringLiteral("Stopped at generation %L1; Ctrl+Z goes back to 1").arg(W().Generations()));
  QCoreApplication::processEvents();
  const auto& points = Probe(W()).Graph().History().Points();
  ASSERT_EQ(points.size(), W().Generations() + 1) << "the graph shows the way there";
  EXPECT_EQ(points.back(), (TPopulation{W().Generations(), step.GreenCount(), step.RedCount()}));
  EXPECT_FALSE(Probe(W()).BenchActions().StopRun->isEnabled());
  Probe(W()).Undo();
  EXPECT_EQ(Probe(W()).Model().Snapshot(), before);
  EXPECT_EQ(Probe(W()).StatusOverlay().Note(), QString()) << "the note of the stop no longer holds";
}

// C on a cube that is in its cycle already, before the repeat has shown: the
// start is that of the run from the soup, as the runner finds it; when the
// generations before are not known, only that the cycle had begun by then.
TEST_F(WorkbenchWindowTest, CStartedInsideTheCycleFindsWhereItBegan) {
  std::optional<TCycle> cycle;
  std::uint64_t seed = 1;
  for (; seed < 40; ++seed) {
    LifeSoup(W(), 16, seed);
    cycle = FindCycle(TGridSetup{Probe(W()).Model().Rules(), Probe(W()).Model().Grid()}, {5000});
    if (cycle && cycle->Start > 0 && cycle->Period > 1) break;
  }
  ASSERT_LT(seed, 40U);
  const std::uint64_t inside = cycle->Start + 1;
  while (W().Generations() < inside) Probe(W()).StepGeneration();
  const auto runToCycle = [this] {
    Probe(W()).BenchActions().RunToCycle->trigger();
    WaitForTheRun();
    return Probe(W()).StatusOverlay().Text();
  };
  const auto verdict = [&](std::uint64_t aSince, bool anOrEarlier) {
    TCycleVerdict v{aSince, cycle->Period, 0, cycle->Empty, cycle->Period};
    v.SinceOrEarlier = anOrEarlier;
    return QString::fromStdString(VerdictText(v));
  };
  EXPECT_TRUE(runToCycle().endsWith(verdict(cycle->Start, false))) << Probe(W()).StatusOverlay().Text().toStdString();
  EXPECT_EQ(Probe(W()).Graph().CycleStart(), cycle->Start);
  EXPECT_EQ(W().Generations(), inside) << "the cube stays where it is";

  // An option switched and back starts the watch anew: the past is not known.
  W().SetUse1ForMissing(true);
  W().SetUse1ForMissing(false);
  EXPECT_TRUE(runToCycle().endsWith(verdict(inside, true))) << Probe(W()).StatusOverlay().Text().toStdString();
  EXPECT_TRUE(verdict(inside, true).contains(QStringLiteral("began at or before generation")));
}

TEST_F(WorkbenchWindowTest, LShowsTheGraphAndAPictureIncludesItOnlyThen) {
  const QString without = Path(QStringLiteral("without.png"));
  const QString with = Path(QStringLiteral("with.png"));
  Probe(W()).Capture().SavePicture(without);
  QTest::keyClick(&W(), Qt::Key_L);
  EXPECT_TRUE(Probe(W()).Graph().isVisible());
  Probe(W()).Capture().SavePicture(with);
  const QImage a(without);
  const QImage b(with);
  ASSERT_EQ(a.size(), b.size());
  const QRect graph = TPopulationGraph::GraphRect(a.size());
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < a.height(); y += 4)
    for (int x = 0; x < a.width(); x += 4)
      if (a.pixel(x, y) != b.pixel(x, y)) ++(graph.contains(x, y) ? inside : outside);
  EXPECT_GT(inside, graph.width() * graph.height() / 32);
  EXPECT_EQ(outside, 0);
  QTest::keyClick(&W(), Qt::Key_L);
  EXPECT_FALSE(Probe(W()).Graph().isVisible());
}

TEST_F(WorkbenchWindowTest, TheGraphKeepsEveryGenerationOfALargeCube) {
  W().SetCubeSize(256);
  Probe(W()).FillAtRandom(0.3, 5);
  const auto counted = [this] {
    const TCubeGrid& grid = Probe(W()).Model().Grid();
    return TPopulation{W().Generations(), grid.GreenCount(), grid.RedCount()};
  };
  const TPopulation start = counted();
  // Generations that come faster than the event loop (N held down), then
  // those the animation takes from the worker.
  for (int i = 0; i < 12; ++i) Probe(W()).StepGeneration();
  W().SetRunning(true);
  ASSERT_TRUE(QTest::qWaitFor([this] { return W().Generations() >= 30; }, 60000));
  W().SetRunning(false);
  QCoreApplication::processEvents();
  const auto& points = Probe(W()).Graph().History().Points();
  ASSERT_EQ(points.size(), W().Generations() + 1);
  EXPECT_EQ(points.front(), start);
  EXPECT_EQ(points.back(), counted());
  for (std::size_t i = 0; i < points.size(); ++i) ASSERT_EQ(points[i].Generation, i);
}

TEST_F(WorkbenchWindowTest, TheContextMenuListsEveryActionOfTheWindowByGroup) {
  auto* later = new QAction(QStringLiteral("A command added later"), &W());
  W().addAction(later);
  std::unique_ptr<QMenu> menu(Probe(W()).ContextMenu());
  QStringList groups;
  std::multiset<QAction*> listed;
  for (QAction* entry : menu->actions()) {
    ASSERT_NE(entry->menu(), nullptr);
    if (entry->isVisible()) groups << entry->text();
    for (QAction* action : entry->menu()->actions()) {
      if (action->menu() != nullptr || action->isSeparator()) continue;
      listed.insert(action);
      EXPECT_TRUE(action->isShortcutVisibleInContextMenu());
    }
  }
  EXPECT_EQ(groups, (QStringList{"File", "Edit", "Run", "View", "Rules", "Tools"}));
  for (QAction* action : W().actions()) EXPECT_EQ(listed.count(action), 1U) << action->text().toStdString();
  EXPECT_EQ(listed.size(), static_cast<std::size_t>(W().actions().size()));
  EXPECT_EQ(ActionGroupOf(later), TActionGroup::Tools);
  EXPECT_EQ(ActionGroupOf(Probe(W()).BenchActions().RunToCycle), TActionGroup::Run);

  // A right click on the net asks for the menu; a right drag does not.
  QSignalSpy asked(&Probe(W()).NetView(), &TNetView::MenuAsked);
  QTest::mouseClick(&Probe(W()).NetView(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
  EXPECT_EQ(asked.size(), 1);
}

TEST_F(WorkbenchWindowTest, OpenRecentListsTheSettingsFilesUsedAndLoadsOne) {
  const QString first = Path(QStringLiteral("first.cubesettings"));
  const QString second = Path(QStringLiteral("second.cubesettings"));
  W().SaveSettings(first);
  Probe(W()).Cube()->Clear();
  W().SaveSettings(second);
  ASSERT_TRUE(W().close());
  Start();
  std::unique_ptr<QMenu> menu(Probe(W()).ContextMenu());
  auto* recent = menu->findChild<QMenu*>(QStringLiteral("OpenRecent"));
  ASSERT_NE(recent, nullptr);
  QStringList shown;
  for (QAction* item : recent->actions()) shown << item->toolTip();
  EXPECT_EQ(shown, (QStringList{second, first}));
  recent->actions().at(1)->trigger();
  EXPECT_EQ(W().LatestFile(), first);
  EXPECT_EQ(State(), StateOf(*StartUpTree()));
  Probe(W()).Undo();
  EXPECT_TRUE(State().Empty()) << "a load is one undoable step";
}

TEST_F(WorkbenchWindowTest, AQuitKeepsTheSessionAndCtrlShiftTBringsItBack) {
  Probe(W()).ChangeRuleString(false, QStringLiteral("B3/S23"));
  W().SetUse1ForMissing(true);
  for (int i = 0; i < 5; ++i) Probe(W()).StepGeneration();
  const TCubeSnapshot left = Probe(W()).Model().Snapshot();
  ASSERT_TRUE(W().close());
  ASSERT_TRUE(QFileInfo::exists(Probe(W()).SessionFileName()));

  Start();
  const TCubeSnapshot loaded = Probe(W()).Model().Snapshot();
  ASSERT_NE(loaded, left);
  EXPECT_EQ(Probe(W()).StatusOverlay().Note(),
            QStringLiteral("Ctrl+Shift+T brings back the session you left at generation 5"));
  QTest::keyClick(&W(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Probe(W()).Model().Snapshot(), left);
  EXPECT_EQ(W().UseRedRule(), left.UseRedRule);
  Probe(W()).Undo();
  EXPECT_EQ(Probe(W()).Model().Snapshot(), loaded);

  // Nothing is offered when the start loads what the session holds.
  ASSERT_TRUE(W().close());
  Start();
  EXPECT_EQ(Probe(W()).StatusOverlay().Note(), QString());
}

// A session file that does not read is told at start, in the status line,
// with what went wrong, and set aside beside it as "<name>.bad"; the quit
// then writes the session anew, so the next start offers it. A path that no
// file can take says at quit that the write failed.
TEST_F(WorkbenchWindowTest, ADamagedSessionIsToldInTheStatusLineAndReplacedAtQuit) {
  const QString name = Probe(W()).SessionFileName();
  const QString bad = name + QStringLiteral(".bad");
  const struct {
    const char* Name;
    QByteArray Bytes;
    const char* Reason;
  } cases[] = {
      {"cut short", "[settings]\r\nRuleStrGreen=1,1,1\r\n", "no generation count"},
      {"no settings", "[session]\r\nGenerations=5\r\n", "not a settings file"},
      {"too large", "[session]\r\nGenerations=5\r\n", "is larger than 16 MB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(W().close());
    WriteBytes(name, c.Bytes);
    if (QByteArray(c.Name) == "too large")
      std::filesystem::resize_file(QFile::encodeName(name).toStdString(), MaxReadFileSize + 1);
    const QByteArray written = ReadBytes(name);
    Start();
    const QString note = Probe(W()).StatusOverlay().Note();
    EXPECT_TRUE(note.contains(QString::fromLatin1(c.Reason))) << note.toStdString();
    EXPECT_TRUE(note.contains(bad)) << note.toStdString();
    EXPECT_EQ(ReadBytes(bad), written);

    Probe(W()).StepGeneration();
    ASSERT_TRUE(W().close());
    Start();
    EXPECT_EQ(Probe(W()).StatusOverlay().Note(),
              QStringLiteral("Ctrl+Shift+T brings back the session you left at generation 1"));
  }

  ASSERT_TRUE(W().close());
  ASSERT_TRUE(QFile::remove(name));
  ASSERT_TRUE(QDir().mkdir(name));
  Start();
  const QString note = Probe(W()).StatusOverlay().Note();
  EXPECT_TRUE(note.contains(QStringLiteral("Is a directory"))) << note.toStdString();
  EXPECT_FALSE(note.contains(bad)) << "a folder stays where it is";
  ASSERT_TRUE(W().close());
  ASSERT_EQ(FErrors.size(), 1);
  EXPECT_EQ(FErrors.front(), QStringLiteral("Cannot create session file \"%1\": Is a directory").arg(name));
  FErrors.clear();
}

}  // namespace
}  // namespace tevix
