// The window with cubes of every size, without a display: the size keys and
// the command's undo, random fills (R, Shift+R), strokes that draw and
// erase, zoom and moves of the net and the 3D view, picking in both views at
// sizes 4, 16 and 256, generations in the worker, settings files of other
// sizes, and what stays bounded in memory.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <set>

#include "app/commands/actions.h"
#include "engine/grid/cube_world.h"
#include "formats/testing/folder_test.h"
#include "engine/grid/grid_encoding.h"
#include "app/widgets/help_overlay.h"
#include "app/window/main_window.h"
#include "app/views/net_view.h"
#include "app/views/scene_math.h"
#include "app/widgets/status_overlay.h"
#include "app/workbench/undo_history.h"
#include "app/views/viewport3d.h"
#include "app/testing/window_probe.h"

namespace tevix {
namespace {

using TCells = std::set<std::tuple<int, int, int>>;

TCells GreenCells(const TCubeGrid& aGrid) {
  TCells cells;
  for (std::int64_t i = 0; i < aGrid.CellCount(); ++i)
    if (aGrid.Green(i)) {
      const TCellAddress a = AddressOf(aGrid.Size(), i);
      cells.emplace(a.Face, a.Row, a.Column);
    }
  return cells;
}

// Runs the event loop until aDone, for at most five seconds.
bool Await(const std::function<bool()>& aDone) {
  QElapsedTimer clock;
  clock.start();
  while (!aDone()) {
    if (clock.elapsed() > 5000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

class WindowSizesTest : public TFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FWindow = std::make_unique<TForm3DMain>(Path(QStringLiteral("tevix3d")));
    FWindow->OnReportError = [this](const QString& aMessage) { FErrors << aMessage; };
    FWindow->show();
    FWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
    // The tests tick the animation themselves.
    Probe(W()).TimerAnimation().stop();
    Net().setFocus();
  }
  void TearDown() override { EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString(); }

  [[nodiscard]] TForm3DMain& W() const { return *FWindow; }
  [[nodiscard]] TNetView& Net() const { return Probe(W()).NetView(); }
  [[nodiscard]] const TCubeGrid& Grid() const { return Probe(W()).Model().Grid(); }
  [[nodiscard]] QString Status() const { return Probe(W()).StatusOverlay().Text(); }
  // The seed the status line names for the last random fill.
  [[nodiscard]] std::optional<std::uint64_t> ShownSeed() const {
    const auto match = QRegularExpression(QStringLiteral("--seed (\\d+)")).match(Status());
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toULongLong();
  }
  // An empty cube of aSize, as the user gets one.
  void EmptyCube(int aSize) {
    W().SetCubeSize(aSize);
    W().ClearCube();
  }

  void Key(Qt::Key aKey, Qt::KeyboardModifiers aModifiers = Qt::NoModifier) {
    FWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : FWindow.get();
    QTest::keyClick(target, aKey, aModifiers);
  }

  static void Mouse(QWidget* aView, QEvent::Type aType, QPointF aPoint, Qt::MouseButton aButton = Qt::LeftButton,
                    Qt::KeyboardModifiers aModifiers = Qt::NoModifier) {
    const Qt::MouseButtons held = aType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(aButton);
    QMouseEvent event(aType, aPoint, aView->mapToGlobal(aPoint), aType == QEvent::MouseMove ? Qt::NoButton : aButton,
                      aType == QEvent::MouseMove && aButton == Qt::NoButton ? Qt::NoButton : held, aModifiers);
    QCoreApplication::sendEvent(aView, &event);
  }
  // A press at aFrom, one move to aTo, a release there.
  static void Drag(QWidget* aView, QPointF aFrom, QPointF aTo, Qt::MouseButton aButton,
                   Qt::KeyboardModifiers aModifiers = Qt::NoModifier) {
    Mouse(aView, QEvent::MouseButtonPress, aFrom, aButton, aModifiers);
    Mouse(aView, QEvent::MouseMove, aTo, aButton, aModifiers);
    Mouse(aView, QEvent::MouseButtonRelease, aTo, aButton, aModifiers);
  }
  static void Wheel(QWidget* aView, QPointF anAt, int aDelta) {
    QWheelEvent event(anAt, aView->mapToGlobal(anAt), QPoint(), QPoint(0, aDelta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(aView, &event);
  }
  [[nodiscard]] QPoint NetCentreOf(const TCellAddress& aCell) const {
    return Net().NetGeometry().CellRect(aCell).center();
  }

  // Runs aStep while a modal dialog opens; aWithDialog gets it and must close it.
  static void WithModalDialog(const std::function<void()>& aStep, const std::function<void(QDialog&)>& aWithDialog) {
    bool seen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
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

TEST(CubeSizeSteps, ThePowersOfTwoFrom4To1024) {
  struct TCase {
    int Size;
    int Smaller;
    int Larger;
  };
  const TCase cases[] = {{4, 4, 8},     {6, 4, 8},        {8, 4, 16},         {100, 64, 128},
                         {512, 256, 1024}, {1000, 512, 1024}, {1024, 512, 1024}};
  for (const TCase& c : cases) {
    EXPECT_EQ(SmallerCubeSize(c.Size), c.Smaller) << c.Size;
    EXPECT_EQ(LargerCubeSize(c.Size), c.Larger) << c.Size;
  }
}

TEST_F(WindowSizesTest, SizeKeysKeepThePatternOneUndoableStepEach) {
  const TCubeGrid startUp = Grid();
  Key(Qt::Key_BracketRight);
  // From the start-up pattern the larger cube comes filled, as R fills it.
  ASSERT_EQ(W().CubeSize(), 8);
  ASSERT_TRUE(ShownSeed());
  EXPECT_EQ(Grid(), RandomSoup(8, *ShownSeed(), 0, 0.3));
  EXPECT_TRUE(Status().startsWith(QStringLiteral("Cube size 8 \u00B7 Generation 0 \u00B7 green ")));
  const TCubeGrid soup = Grid();

  // Doubled, each face of the soup lies in the middle of its new face.
  Key(Qt::Key_BracketRight);
  EXPECT_EQ(W().CubeSize(), 16);
  EXPECT_EQ(Grid().GreenCount(), soup.GreenCount());
  for (std::int64_t k = 0; k < soup.CellCount(); ++k) {
    const TCellAddress cell = AddressOf(8, k);
    ASSERT_EQ(Grid().Green({cell.Face, cell.Row + 4, cell.Column + 4}), soup.Green(k)) << k;
  }
  EXPECT_TRUE(Status().endsWith(QStringLiteral("the faces of size 8 in the middle"))) << Status().toStdString();
  // The help panel names the size with the size keys.
  EXPECT_TRUE(Probe(W()).Actions().LargerCube->text().contains(QStringLiteral("now 16 cells")));
  const auto lines = THelpOverlay::Lines(W().actions());
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& aLine) {
    return aLine.first == QStringLiteral("[") && aLine.second.contains(QStringLiteral("now 16"));
  }));

  // Halved, the soup comes back whole; halved again, its faces are cut to
  // their middles.
  Key(Qt::Key_BracketLeft);
  EXPECT_EQ(W().CubeSize(), 8);
  EXPECT_EQ(Grid(), soup);
  Key(Qt::Key_BracketLeft);
  EXPECT_EQ(W().CubeSize(), 4);
  std::int64_t kept = 0;
  for (std::int64_t k = 0; k < Grid().CellCount(); ++k) {
    const TCellAddress cell = AddressOf(4, k);
    ASSERT_EQ(Grid().Green(k), soup.Green({cell.Face, cell.Row + 2, cell.Column + 2})) << k;
    kept += Grid().Green(k) ? 1 : 0;
  }
  EXPECT_TRUE(Status().endsWith(QStringLiteral("the middle of the faces of size 8; %1 green and 0 red cells cut off")
                                    .arg(soup.GreenCount() - kept)))
      << Status().toStdString();

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(W().CubeSize(), 8);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(W().CubeSize(), 16);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Grid(), soup);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Grid(), startUp);
  EXPECT_EQ(Probe(W()).Cube()->Pattern(), TForm3DMain::DefaultPattern.toStdString());
  EXPECT_EQ(Status(), QStringLiteral("Generation 0 \u00B7 green 18 \u00B7 red 0"));
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Grid(), soup);
}

TEST_F(WindowSizesTest, AnyEvenSizeStaysUntilAKeyChangesItAndTheEndsStay) {
  W().SetCubeSize(100);
  EXPECT_EQ(W().CubeSize(), 100);
  W().SetCubeSize(101);
  W().SetCubeSize(2048);
  EXPECT_EQ(W().CubeSize(), 100);
  Key(Qt::Key_BracketRight);
  EXPECT_EQ(W().CubeSize(), 128);
  W().SetCubeSize(4);
  const TCubeGrid smallest = Grid();
  Key(Qt::Key_BracketLeft);
  EXPECT_EQ(W().CubeSize(), 4);
  EXPECT_EQ(Grid(), smallest) << "only the start-up pattern becomes a soup";
}

TEST_F(WindowSizesTest, RFillsAtRandomWithANewSeedEachTimeAndShiftRAsks) {
  EmptyCube(16);
  Probe(W()).StepGeneration();
  Key(Qt::Key_R);
  ASSERT_TRUE(ShownSeed());
  const std::uint64_t first = *ShownSeed();
  EXPECT_EQ(Grid(), RandomSoup(16, first, 0, 0.3));
  EXPECT_EQ(W().Generations(), 0U) << "a soup starts a run, as in the runner";
  // The note stays while generations follow, and goes with any other change.
  Probe(W()).StepGeneration();
  EXPECT_TRUE(Status().contains(QStringLiteral("--random 0.3 --seed %1").arg(first)));
  Probe(W()).Undo();
  EXPECT_FALSE(Status().contains(QStringLiteral("--seed")));
  Key(Qt::Key_R);
  ASSERT_TRUE(ShownSeed());
  EXPECT_NE(*ShownSeed(), first);
  EXPECT_EQ(Grid(), RandomSoup(16, *ShownSeed(), 0, 0.3));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Grid(), RandomSoup(16, first, 0, 0.3));

  WithModalDialog([&] { Key(Qt::Key_R, Qt::ShiftModifier); },
                  [](QDialog& aDialog) {
                    aDialog.findChild<QDoubleSpinBox*>(QStringLiteral("SpinBoxDensity"))->setValue(50);
                    aDialog.findChild<QLineEdit*>(QStringLiteral("EditSeed"))->setText(QStringLiteral("12345"));
                    aDialog.accept();
                  });
  EXPECT_EQ(Grid(), RandomSoup(16, 12345, 0, 0.5));
  EXPECT_TRUE(Status().endsWith(QStringLiteral("filled with --random 0.5 --seed 12345")));
  EXPECT_EQ(W().windowTitle(), "Tevix 3D: random soup of size 16, density 0.5, seed 12345");

  // The dialog offers the last soup again; cancelled, it changes nothing.
  WithModalDialog([&] { Key(Qt::Key_R, Qt::ShiftModifier); },
                  [](QDialog& aDialog) {
                    EXPECT_EQ(aDialog.findChild<QLineEdit*>(QStringLiteral("EditSeed"))->text(), "12345");
                    aDialog.reject();
                  });
  EXPECT_EQ(Grid(), RandomSoup(16, 12345, 0, 0.5));

  // The cube of size 4 fills the same way.
  W().SetCubeSize(4);
  Key(Qt::Key_R);
  ASSERT_TRUE(ShownSeed());
  EXPECT_EQ(Grid(), RandomSoup(4, *ShownSeed(), 0, 0.5));
}

TEST_F(WindowSizesTest, ANetStrokeDrawsOrErasesEveryCellItPassesAsOneStep) {
  EmptyCube(16);
  const int stepsBefore = Probe(W()).UndoHistory().Count();
  // One fast move from the first cell to the last, across the edge from
  // face 2 into face 3.
  Drag(&Net(), NetCentreOf({2, 5, 10}), NetCentreOf({3, 5, 3}), Qt::LeftButton, Qt::ShiftModifier);
  TCells drawn;
  for (int column = 10; column < 16; ++column) drawn.emplace(2, 5, column);
  for (int column = 0; column <= 3; ++column) drawn.emplace(3, 5, column);
  EXPECT_EQ(GreenCells(Grid()), drawn);
  EXPECT_EQ(Probe(W()).UndoHistory().Count(), stepsBefore + 1);

  // Starting on a living cell, the stroke erases.
  Drag(&Net(), NetCentreOf({2, 5, 12}), NetCentreOf({2, 5, 14}), Qt::LeftButton, Qt::ShiftModifier);
  for (int column = 12; column <= 14; ++column) drawn.erase({2, 5, column});
  EXPECT_EQ(GreenCells(Grid()), drawn);

  // A Shift-click is a stroke of one cell; Ctrl+Shift still flips the neighbours.
  Drag(&Net(), NetCentreOf({0, 0, 0}), NetCentreOf({0, 0, 0}), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_TRUE(Grid().Green({0, 0, 0}));
  Drag(&Net(), NetCentreOf({0, 0, 0}), NetCentreOf({0, 0, 0}), Qt::LeftButton,
       Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(Grid().GreenCount(), static_cast<std::int64_t>(drawn.size()) + 1 + 7);

  Probe(W()).Undo();
  Probe(W()).Undo();
  Probe(W()).Undo();
  EXPECT_EQ(GreenCells(Grid()), (TCells{{2, 5, 10}, {2, 5, 11}, {2, 5, 12}, {2, 5, 13}, {2, 5, 14}, {2, 5, 15},
                                        {3, 5, 0},  {3, 5, 1},  {3, 5, 2},  {3, 5, 3}}));
  Probe(W()).Undo();
  EXPECT_TRUE(Grid().Empty());
}

TEST_F(WindowSizesTest, ACubeStrokeDrawsTheCellsUnderThePointersPath) {
  EmptyCube(16);
  TViewport3D* view = Probe(W()).Viewport3D();
  view->resize(600, 450);
  const TCubeView& cube = Probe(W()).CubeView();
  const auto at = [&](int aRow, int aColumn) {
    const float cell = static_cast<float>(SurfaceSize) / 16;
    return *SurfaceToViewport(cube, 2, {(aColumn + 0.5) * cell, (aRow + 0.5) * cell}, view->size());
  };
  // Face 2 faces the camera upright: a row of it runs across the screen.
  Drag(view, at(7, 2), at(7, 13), Qt::LeftButton, Qt::ShiftModifier);
  TCells drawn;
  for (int column = 2; column <= 13; ++column) drawn.emplace(2, 7, column);
  EXPECT_EQ(GreenCells(Grid()), drawn);
  const QQuaternion turned = cube.Orientation();
  // A plain drag still turns the cube and draws nothing.
  Drag(view, at(3, 3), at(3, 3) + QPointF(30, 0), Qt::LeftButton);
  EXPECT_NE(cube.Orientation(), turned);
  EXPECT_EQ(GreenCells(Grid()), drawn);
  Probe(W()).Undo();
  EXPECT_TRUE(Grid().Empty());
}

TEST_F(WindowSizesTest, TheNetZoomsTowardThePointerMovesAndHomeResetsBothViews) {
  EmptyCube(16);
  const TNetGeometry centred = Net().NetGeometry();
  const QPoint point = NetCentreOf({2, 3, 11}) + QPoint(2, -1);
  const auto cell = centred.CellAt(point);
  ASSERT_TRUE(cell);
  for (int notch = 0; notch < 4; ++notch) {
    Wheel(&Net(), point, 120);
    EXPECT_EQ(Net().NetGeometry().CellAt(point), cell) << "notch " << notch;
  }
  ASSERT_TRUE(Net().Zoomed());
  const TNetGeometry zoomed = Net().NetGeometry();
  EXPECT_GT(zoomed.FaceSide, 2 * centred.FaceSide);
  EXPECT_EQ(zoomed.FaceSide % 16, 0) << "whole pixels a cell";

  // A middle drag moves the net by the drag, and clicks nothing.
  Drag(&Net(), point, point + QPoint(40, 25), Qt::MiddleButton);
  EXPECT_EQ(Net().NetGeometry().Origin, zoomed.Origin + QPoint(40, 25));
  EXPECT_TRUE(Grid().Empty());
  // A middle click flips as every button does, and moves nothing.
  const TNetGeometry moved = Net().NetGeometry();
  Drag(&Net(), point, point + QPoint(1, 0), Qt::MiddleButton);
  EXPECT_EQ(Net().NetGeometry().Origin, moved.Origin);
  EXPECT_EQ(Grid().GreenCount(), 1);
  // Clicks follow the zoom.
  EXPECT_TRUE(Grid().Green(*moved.CellAt(point)));

  // Home: the net unzoomed, the 3D camera back at its distance.
  Wheel(Probe(W()).Viewport3D(), QPointF(300, 200), 240);
  EXPECT_LT(Probe(W()).Viewport3D()->CameraDistance(), CameraDistance);
  Key(Qt::Key_Home);
  EXPECT_FALSE(Net().Zoomed());
  EXPECT_EQ(Net().NetGeometry().Origin, centred.Origin);
  EXPECT_EQ(Probe(W()).Viewport3D()->CameraDistance(), CameraDistance);

  // Zooming out past the start is no zoom at all.
  Wheel(&Net(), point, 120);
  Wheel(&Net(), point, -360);
  EXPECT_FALSE(Net().Zoomed());
}

TEST_F(WindowSizesTest, SpaceHeldOverTheNetMovesItAndATapStillRotates) {
  EmptyCube(16);
  const QPoint point = NetCentreOf({2, 8, 8});
  QTest::mouseMove(&Net(), point);
  ASSERT_TRUE(Await([&] { return Net().underMouse(); }));
  const QPoint origin = Net().NetGeometry().Origin;
  QTest::keyPress(QApplication::focusWidget(), Qt::Key_Space);
  Drag(&Net(), point, point + QPoint(-30, 12), Qt::LeftButton);
  QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(Net().NetGeometry().Origin, origin + QPoint(-30, 12));
  EXPECT_FALSE(W().Running()) << "a Space that moved the net starts nothing";
  EXPECT_TRUE(Grid().Empty());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_TRUE(W().Running());
}

TEST_F(WindowSizesTest, ClicksAndHoversPickTheCellUnderThePointerInBothViews) {
  for (const int size : {4, 16, 256}) {
    SCOPED_TRACE(size);
    EmptyCube(size);
    // The net unzoomed lies where the runner's "paint --net WxH" puts it.
    const QRect area = Net().NetArea();
    TNetGeometry placed = TNetGeometry::Centred(area.size(), size);
    placed.Origin += area.topLeft();
    const TNetGeometry geometry = Net().NetGeometry();
    EXPECT_EQ(geometry.Origin, placed.Origin);
    EXPECT_EQ(geometry.FaceSide, placed.FaceSide);
    EXPECT_EQ(geometry.CubeSize, size);
    // Pixels all over every face, its first and last ones too (cells of
    // size 256 share the pixels out here).
    const int a = geometry.FaceSide;
    for (int face = 0; face < FaceCountOfCube; ++face)
      for (const QPoint in : {QPoint(0, 0), QPoint(a - 1, a - 1), QPoint(a / 3, a / 5), QPoint(a / 2, a / 2),
                              QPoint(a - 2, a / 4), QPoint(a / 7, a - 3), QPoint(2 * a / 3, 3 * a / 4)}) {
        const TNetPosition at = NetPositions[static_cast<std::size_t>(face)];
        const int x = geometry.Origin.x() + at.Column * a + in.x();
        const int y = geometry.Origin.y() + at.Row * a + in.y();
        const auto cell = geometry.CellAt({x, y});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->Face, face);
        const TCubeGrid before = Grid();
        Drag(&Net(), QPoint(x, y), QPoint(x, y), Qt::LeftButton);
        ASSERT_EQ(Grid().Green(*cell), !before.Green(*cell)) << x << ", " << y;
        ASSERT_EQ(Grid().GreenCount(), before.GreenCount() + (before.Green(*cell) ? -1 : 1));
      }

    // The 3D view picks the cell drawn at the pointer: cell centres on the
    // three faces the start-up view shows.
    W().ClearCube();
    TViewport3D* view = Probe(W()).Viewport3D();
    view->resize(640, 480);
    const float cell = static_cast<float>(SurfaceSize) / static_cast<float>(size);
    for (const int face : {2, 0, 1})
      for (const TFaceCell at : {TFaceCell{0, 0}, TFaceCell{size - 1, size - 1}, TFaceCell{size / 2, size / 3},
                                 TFaceCell{size / 5, size - 2}}) {
        const QPointF surface((static_cast<float>(at.Column) + 0.5F) * cell,
                              (static_cast<float>(at.Row) + 0.5F) * cell);
        const auto point = SurfaceToViewport(Probe(W()).CubeView(), face, surface, view->size());
        ASSERT_TRUE(point);
        const auto hit = PickFace(Probe(W()).CubeView(), *point, view->size());
        if (!hit || hit->Face != face) continue;  // hidden by the cube's own edge
        const TCellAddress expected{face, at.Row, at.Column};
        Mouse(view, QEvent::MouseMove, *point, Qt::NoButton);
        EXPECT_EQ(view->Highlight(), expected);
        EXPECT_EQ(Net().Highlight(), expected) << "both views outline it";
        Drag(view, *point, *point, Qt::LeftButton);
        EXPECT_TRUE(Grid().Green(expected)) << face << " " << at.Row << " " << at.Column;
        Drag(view, *point, *point, Qt::MiddleButton);
        EXPECT_TRUE(Grid().Empty());
      }
  }
}

TEST_F(WindowSizesTest, CtrlFlipsTheNeighboursAcrossTheCubesEdgesAtAnySize) {
  EmptyCube(16);
  Drag(&Net(), NetCentreOf({2, 0, 15}), NetCentreOf({2, 0, 15}), Qt::LeftButton, Qt::ControlModifier);
  const TNeighbours neighbours = NeighboursOf(16, {2, 0, 15});
  TCells expected;
  for (int i = 0; i < neighbours.Count; ++i) {
    const TCellAddress& c = neighbours.Cells[static_cast<std::size_t>(i)];
    expected.emplace(c.Face, c.Row, c.Column);
  }
  EXPECT_EQ(neighbours.Count, 7);
  EXPECT_EQ(GreenCells(Grid()), expected);
}

TEST_F(WindowSizesTest, TheZoomOfALargeCubeReachesASingleCellAndClicksIt) {
  EmptyCube(1024);
  TViewport3D* view = Probe(W()).Viewport3D();
  view->resize(640, 480);
  const QPointF centre(320, 240);
  for (int notch = 0; notch < 40; ++notch) Wheel(view, centre, 120);
  EXPECT_EQ(view->CameraDistance(), NearestCameraDistanceFor(1024));
  const auto hit = PickFace(Probe(W()).CubeView(), centre, view->size(), view->CameraDistance());
  ASSERT_TRUE(hit);
  const auto cell = CellAtSurface(1024, hit->Face, hit->X, hit->Y);
  ASSERT_TRUE(cell);
  // The cell is some pixels across on screen.
  const float side = static_cast<float>(SurfaceSize) / 1024;
  const QPointF corner(static_cast<float>(cell->Column) * side, static_cast<float>(cell->Row) * side);
  const auto a = SurfaceToViewport(Probe(W()).CubeView(), cell->Face, corner, view->size(), view->CameraDistance());
  const auto b = SurfaceToViewport(Probe(W()).CubeView(), cell->Face, corner + QPointF(side, side), view->size(),
                                   view->CameraDistance());
  ASSERT_TRUE(a && b);
  EXPECT_GT(std::abs(b->x() - a->x()), 10.0);
  Drag(view, centre, centre, Qt::LeftButton);
  EXPECT_EQ(GreenCells(Grid()), (TCells{{cell->Face, cell->Row, cell->Column}}));
  // Back at size 4 the camera keeps that size's range.
  W().SetCubeSize(4);
  EXPECT_EQ(view->CameraDistance(), NearestCameraDistance);
}

TEST_F(WindowSizesTest, TheWorkerComputesAGenerationEveryTickAndChangesMakeItsResultStale) {
  W().SetCubeSize(64);  // a soup
  const TCubeGrid start = Grid();
  TCubeWorld world(64);
  world.SetRules(Probe(W()).Model().Rules());
  world.SetGrid(start);
  W().SetDecimation(1);
  W().SetRunning(true);
  for (std::uint64_t tick = 1; tick <= 4; ++tick) {
    W().Animate();
    ASSERT_TRUE(Await([&] { return W().Generations() == tick; })) << "tick " << tick;
    world.Process();
    EXPECT_EQ(Grid(), world.Grid());
  }
  EXPECT_TRUE(Status().contains(QStringLiteral("Generation 4")));

  // The worker starts on the next generation as soon as one is taken. A
  // flip meanwhile drops its result, and the next one starts from the
  // flipped cells.
  const TCellAddress flipped{1, 20, 30};
  Drag(&Net(), NetCentreOf(flipped), NetCentreOf(flipped), Qt::LeftButton);
  world.SetGreen(flipped, !world.Green(flipped));
  QCoreApplication::processEvents();
  EXPECT_EQ(W().Generations(), 4U);
  W().Animate();
  ASSERT_TRUE(Await([&] { return W().Generations() == 5; }));
  world.Process();
  EXPECT_EQ(Grid(), world.Grid());

  // Each generation is one step of undo; the key N steps at once.
  Probe(W()).Undo();
  EXPECT_EQ(W().Generations(), 4U);
  Key(Qt::Key_N);
  EXPECT_EQ(W().Generations(), 5U);
  EXPECT_EQ(Grid(), world.Grid());

  // Closing while a generation is computed waits for it.
  W().SetRunning(true);
  W().Animate();
  FWindow.reset();
}

TEST_F(WindowSizesTest, UndoKeepsTheNewestStepsWithinItsBytesWhateverTheSizes) {
  TUndoHistory& undo = Probe(W()).UndoHistory();
  W().SetCubeSize(1024);  // a soup
  const TCubeGrid soup = Grid();
  const std::size_t snapshot = Probe(W()).Model().Snapshot().Bytes();
  undo.SetByteBudget(7 * snapshot);  // three steps of two large snapshots
  for (int i = 0; i < 5; ++i) Probe(W()).StepGeneration();
  EXPECT_EQ(undo.Count(), 3);
  EXPECT_LE(undo.Bytes(), undo.ByteBudget());
  while (undo.CanUndo()) Probe(W()).Undo();
  EXPECT_EQ(W().Generations(), 2U) << "the oldest steps went first";
  EXPECT_EQ(W().CubeSize(), 1024);
  EXPECT_NE(Grid(), soup);
}

TEST_F(WindowSizesTest, SettingsFilesKeepTheSizeAndLoadingSwitchesToIt) {
  W().SetCubeSize(64);
  Key(Qt::Key_R);
  Probe(W()).StepGeneration();
  const TCubeGrid saved = Grid();
  W().SaveSettings(Path(QStringLiteral("large.cubesettings")));
  EXPECT_TRUE(ReadBytes(QStringLiteral("large.cubesettings")).contains("CubeSize=64"));
  W().SetCubeSize(4);
  W().SaveSettings(Path(QStringLiteral("small.cubesettings")));
  EXPECT_FALSE(ReadBytes(QStringLiteral("small.cubesettings")).contains("CubeSize"));

  TForm3DMain other(Path(QStringLiteral("tevix3d")));
  other.LoadSettings(Path(QStringLiteral("large.cubesettings")));
  EXPECT_EQ(other.CubeSize(), 64);
  EXPECT_EQ(Probe(other).Model().Grid(), saved);
  EXPECT_EQ(other.Generations(), 0U);
  other.LoadSettings(Path(QStringLiteral("small.cubesettings")));
  EXPECT_EQ(other.CubeSize(), 4);
  // Reset goes back to the file loaded last, with its size, and the title
  // names the file again after a soup.
  other.SetCubeSize(32);
  Probe(other).FillAtRandom(0.25, 7);
  EXPECT_EQ(other.windowTitle(), "Tevix 3D: random soup of size 32, density 0.25, seed 7");
  other.ResetToLatestFile();
  EXPECT_EQ(other.CubeSize(), 4);
  EXPECT_EQ(other.windowTitle(), "Tevix 3D: " + Path(QStringLiteral("small.cubesettings")));
}

TEST_F(WindowSizesTest, TheCycleStatusWatchesEverySizeAndTheAtlasKeepsToSize4) {
  EmptyCube(16);
  W().SetUseRedRule(false);
  // A block: a still life from the start.
  for (const TCellAddress& cell : {TCellAddress{2, 6, 6}, {2, 6, 7}, {2, 7, 6}, {2, 7, 7}})
    Drag(&Net(), NetCentreOf(cell), NetCentreOf(cell), Qt::LeftButton);
  W().SetRuleStrGreen(QStringLiteral("0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0"));
  Probe(W()).StepGeneration();
  EXPECT_TRUE(Status().endsWith(QStringLiteral("still life since generation 0"))) << Status().toStdString();
  Drag(&Net(), NetCentreOf({0, 0, 0}), NetCentreOf({0, 0, 0}), Qt::LeftButton);
  EXPECT_FALSE(Status().contains(QStringLiteral("still life")));

  const auto shown = [] {
    int count = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets()) count += widget->isVisible() ? 1 : 0;
    return count;
  };
  const int windows = shown();
  Key(Qt::Key_A);
  EXPECT_EQ(Probe(W()).StatusOverlay().Note(), QStringLiteral("The atlas covers the cube of size 4 only"));
  EXPECT_EQ(shown(), windows);
}

}  // namespace
}  // namespace tevix
