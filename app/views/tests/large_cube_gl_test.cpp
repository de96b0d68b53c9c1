// The real window with a cube of size 64, driven by X events that xdotool
// sends to the X server (run under xvfb-run): Delete, a Shift-drag across
// the 3D view that draws a row without gaps, a Ctrl+Shift-drag that selects
// an area drawn over the cells, R, the wheel, Space to run and stop, the
// size keys, Home and undo. Skips where there is no GL or no
// xdotool.

#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <gtest/gtest.h>

#include <QOpenGLWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "engine/grid/cube_world.h"
#include "engine/grid/grid_encoding.h"
#include "app/window/main_window.h"
#include "app/views/scene_math.h"
#include "app/widgets/status_overlay.h"
#include "app/views/viewport3d.h"
#include "app/testing/window_probe.h"

namespace tevix {
namespace {

TEST(LargeCubeXEvents, ACubeOfSize64DrawsFillsZoomsAndRuns) {
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  if (xdotool.isEmpty()) GTEST_SKIP() << "xdotool is not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TForm3DMain window(dir.filePath(QStringLiteral("tevix3d")));
  QStringList errors;
  window.OnReportError = [&errors](const QString& aMessage) { errors << aMessage; };
  window.resize(800, 700);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  TViewport3D* view = Probe(window).Viewport3D();
  if (view->GlWidget() == nullptr) GTEST_SKIP() << "no OpenGL on this platform";
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->GlWidget()->isValid(); }));
  window.SetCubeSize(64);
  const TCubeGrid& grid = Probe(window).Model().Grid();

  const auto x = [&](const QStringList& anArguments) {
    ASSERT_EQ(QProcess::execute(xdotool, anArguments), 0) << anArguments.join(' ').toStdString();
  };
  const auto key = [&](const QString& aKey) {
    x({QStringLiteral("key"), QStringLiteral("--window"), QString::number(window.winId()), aKey});
  };
  const auto to = [](QPointF aPoint) {
    return QStringList{QStringLiteral("mousemove"), QString::number(qRound(aPoint.x())),
                       QString::number(qRound(aPoint.y()))};
  };
  x({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())});

  key(QStringLiteral("Delete"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.Empty(); }));

  // A stroke along row 20 of the front face, in two long jumps.
  const float cell = static_cast<float>(SurfaceSize) / 64;
  const auto at = [&](int aRow, int aColumn) {
    return *SurfaceToViewport(Probe(window).CubeView(), 2, {(aColumn + 0.5) * cell, (aRow + 0.5) * cell}, view->size(),
                              view->CameraDistance());
  };
  const auto on = [&](int aColumn) { return view->mapToGlobal(at(20, aColumn)); };
  x(QStringList{QStringLiteral("keydown"), QStringLiteral("shift")} + to(on(10)) +
    QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} + to(on(25)) + to(on(40)) +
    QStringList{QStringLiteral("mouseup"), QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("shift")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.Green({2, 20, 40}); }));
  TCubeGrid row(64);
  for (int column = 10; column <= 40; ++column) row.SetGreen(TCellAddress{2, 20, column}, true);
  EXPECT_EQ(grid, row);

  // Ctrl+Shift dragged from row 22 to row 30: the selection, tinted over the
  // cells it covers and nowhere else.
  const auto shown = [&](int aRow, int aColumn) {
    return view->GlWidget()->grabFramebuffer().pixel(at(aRow, aColumn).toPoint());
  };
  const QRgb inside = shown(26, 20);
  const QRgb outside = shown(40, 20);
  x(QStringList{QStringLiteral("keydown"), QStringLiteral("ctrl+shift")} +
    to(view->mapToGlobal(at(22, 15))) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} +
    to(view->mapToGlobal(at(26, 20))) + to(view->mapToGlobal(at(30, 25))) +
    QStringList{QStringLiteral("mouseup"), QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("ctrl+shift")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->Marks().Selection == TFaceArea{2, 22, 15, 9, 11}; }));
  EXPECT_NE(shown(26, 20), inside);
  EXPECT_EQ(shown(40, 20), outside);
  EXPECT_EQ(grid, row) << "a selection changes no cell";
  key(QStringLiteral("Escape"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->Marks().Selection; }));
  EXPECT_EQ(shown(26, 20), inside);

  key(QStringLiteral("r"));
  const auto seed = [&]() -> std::optional<std::uint64_t> {
    const auto match = QRegularExpression(QStringLiteral("--seed (\\d+)")).match(Probe(window).StatusOverlay().Text());
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toULongLong();
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return seed().has_value(); }));
  const TCubeGrid soup = RandomSoup(64, *seed(), 0, 0.3);
  EXPECT_EQ(grid, soup);

  const QPoint centre = view->mapToGlobal(view->rect().center());
  x(to(centre) + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("3"),
                             QStringLiteral("4")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->CameraDistance() < CameraDistance; }));

  // Space runs it with a generation a tick, computed in the worker.
  window.SetDecimation(1);
  key(QStringLiteral("space"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Generations() >= 5; }, 10000));
  key(QStringLiteral("space"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Running(); }));
  QTest::qWait(100);  // a generation computed before the stop is not taken
  TCubeWorld world(64);
  world.SetRules(Probe(window).Model().Rules());
  world.SetGrid(soup);
  world.Advance(window.Generations());
  EXPECT_EQ(grid, world.Grid());
  const TCubeGrid ran = grid;

  key(QStringLiteral("bracketright"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.CubeSize() == 128; }));
  key(QStringLiteral("Home"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->CameraDistance() == CameraDistance; }));
  key(QStringLiteral("ctrl+z"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.CubeSize() == 64; }));
  EXPECT_EQ(grid, ran);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace
}  // namespace tevix
