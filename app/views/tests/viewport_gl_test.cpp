// The viewport drawn with GL (run under a real or virtual X display): each
// face's image shows where the scene math says it is, upright and unmirrored,
// on the viewport's background. Skips where the platform gives no GL.

#include <dlfcn.h>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/cube/cube_state.h"
#include "render/palette.h"
#include "app/widgets/float_track_bar.h"
#include "app/window/main_window.h"
#include "app/testing/window_probe.h"
#include "app/views/viewport3d.h"

namespace tevix {
namespace {

const QRgb FaceColours[FaceCountOfCube] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                         0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF};
constexpr QRgb MarkerColour = 0xFFFFFFFF;

// Face images of one colour with a marker in the top-left corner (a quarter
// of each side), so a mirrored or turned picture puts the wrong colour under
// a sample.
QImage FaceImage(QRgb aColour) {
  QImage image(FacePictureSize, FacePictureSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(aColour);
  for (int y = 0; y < FacePictureSize / 4; ++y)
    for (int x = 0; x < FacePictureSize / 4; ++x) image.setPixel(x, y, MarkerColour);
  return image;
}

// Whether aPixel is aColour lit by some amount between the darkest and the
// brightest shading.
::testing::AssertionResult IsShadedColour(QRgb aPixel, QRgb aColour) {
  const double pixel[3] = {double(qRed(aPixel)), double(qGreen(aPixel)), double(qBlue(aPixel))};
  const double colour[3] = {double(qRed(aColour)), double(qGreen(aColour)), double(qBlue(aColour))};
  double dot = 0;
  double square = 0;
  for (int i = 0; i < 3; ++i) {
    dot += pixel[i] * colour[i];
    square += colour[i] * colour[i];
  }
  const double shade = dot / square;
  double error = 0;
  for (int i = 0; i < 3; ++i) error = std::max(error, std::abs(pixel[i] - shade * colour[i]));
  if (shade > 0.55 && shade < 1.02 && error < 8.0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel " << std::hex << aPixel << " is not a shade of " << aColour;
}

QRgb PixelAt(const QImage& aFrame, QPointF aPoint) {
  const double ratio = aFrame.devicePixelRatio();
  return aFrame.pixel(static_cast<int>(aPoint.x() * ratio), static_cast<int>(aPoint.y() * ratio));
}

TEST(ViewportGl, DrawsEachFaceWhereTheSceneMathPutsIt) {
  TViewport3D viewport;
  QOpenGLWidget* gl = viewport.GlWidget();
  if (gl == nullptr) GTEST_SKIP() << "no OpenGL on this platform";
  viewport.resize(400, 300);
  for (int face = 0; face < FaceCountOfCube; ++face) viewport.SetFaceImage(face, FaceImage(FaceColours[face]));
  viewport.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewport));
  ASSERT_TRUE(QTest::qWaitFor([gl] { return gl->isValid(); }));

  struct TSample {
    int Face;
    QPointF Surface;
    QRgb Colour;
  };
  const auto expectSamples = [&](const QImage& aFrame, std::initializer_list<TSample> aSamples) {
    ASSERT_FALSE(aFrame.isNull());
    EXPECT_EQ(PixelAt(aFrame, {2, 2}) | 0xFF000000, TViewport3D::BackgroundColor);
    for (const TSample& sample : aSamples) {
      const auto point = SurfaceToViewport(viewport.CubeView(), sample.Face, sample.Surface, viewport.size());
      ASSERT_TRUE(point);
      EXPECT_TRUE(IsShadedColour(PixelAt(aFrame, *point), sample.Colour))
          << "face " << sample.Face << " at " << sample.Surface.x() << ", " << sample.Surface.y();
    }
  };

  // Built: face 2 in front with its marker top-left, face 0 above it.
  expectSamples(gl->grabFramebuffer(), {{2, {50, 50}, MarkerColour},
                                        {2, {350, 50}, FaceColours[2]},
                                        {2, {300, 300}, FaceColours[2]},
                                        {2, {50, 350}, FaceColours[2]},
                                        {0, {300, 300}, FaceColours[0]},
                                        {0, {50, 50}, MarkerColour}});
  EXPECT_TRUE(IsShadedColour(PixelAt(gl->grabFramebuffer(), {200, 150}), FaceColours[2]));

  // A new image replaces the old one, and a turned cube is drawn turned.
  viewport.SetFaceImage(2, FaceImage(FaceColours[3]));
  viewport.CubeView().SetRotationAngleX(130.0F);
  viewport.CubeView().SetRotationAngleY(50.0F);
  expectSamples(
      gl->grabFramebuffer(),
      {{2, {50, 50}, MarkerColour}, {2, {300, 300}, FaceColours[3]}, {0, {300, 300}, FaceColours[0]}});
}

// Cubes of other sizes are drawn from their cells' states: each cell shows
// its state's colour where the scene math puts it (a square while cells are
// small on screen, the disc's centre when they are large), black round a
// large cell's disc, and the hover outline round a cell of any size.
TEST(ViewportGl, DrawsTheCellsOfOtherSizesWhereTheSceneMathPutsThem) {
  TViewport3D viewport;
  QOpenGLWidget* gl = viewport.GlWidget();
  if (gl == nullptr) GTEST_SKIP() << "no OpenGL on this platform";
  viewport.resize(400, 300);
  constexpr int size = 16;
  TCubeGrid grid(size);
  const auto stateOf = [](const TCellAddress& aCell) { return (aCell.Row * 3 + aCell.Column * 5 + aCell.Face) % 4; };
  for (std::int64_t k = 0; k < grid.CellCount(); ++k) {
    const int state = stateOf(tevix::AddressOf(size, k));
    grid.SetGreen(k, (state & 1) != 0);
    grid.SetRed(k, (state & 2) != 0);
  }
  viewport.SetCubeGrid(grid);
  viewport.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewport));
  ASSERT_TRUE(QTest::qWaitFor([gl] { return gl->isValid(); }));

  const float cell = static_cast<float>(SurfaceSize) / size;
  const auto point = [&](const TCellAddress& aCell, float anX, float aY) {
    const QPointF surface((static_cast<float>(aCell.Column) + anX) * cell, (static_cast<float>(aCell.Row) + aY) * cell);
    return *SurfaceToViewport(viewport.CubeView(), aCell.Face, surface, viewport.size(), viewport.CameraDistance());
  };
  const auto colour = [](int aState) { return DiscColoursOf(TPalette::Standard, aState).Disc; };
  const TCellAddress cells[] = {{2, 0, 0}, {2, 7, 9}, {2, 15, 15}, {2, 3, 12}, {0, 12, 4}, {0, 15, 8}, {1, 8, 14}};
  QImage frame = gl->grabFramebuffer();
  for (const TCellAddress& c : cells)
    EXPECT_TRUE(IsShadedColour(PixelAt(frame, point(c, 0.5F, 0.5F)), colour(stateOf(c))))
        << c.Face << "," << c.Row << "," << c.Column;

  // Near the cube, cells are large: discs in their colour, black beside.
  viewport.SetCameraDistance(NearestCameraDistance);
  frame = gl->grabFramebuffer();
  const TCellAddress front{2, 7, 8};
  const QPointF centre = point(front, 0.5F, 0.5F);
  const QPointF corner = point(front, 0.22F, 0.22F);
  ASSERT_GT(std::abs(point(front, 1, 1).x() - point(front, 0, 0).x()), 20.0) << "a cell some pixels across";
  EXPECT_TRUE(IsShadedColour(PixelAt(frame, centre), colour(stateOf(front))));
  EXPECT_EQ(PixelAt(frame, corner) & 0xFFFFFF, 0U);

  // The outline round the hovered cell, not in pictures.
  viewport.SetHighlight(front);
  frame = gl->grabFramebuffer();
  const QPointF edge = point(front, 0.5F, 0.02F);
  bool outlined = false;
  for (int dy = -3; dy <= 3; ++dy) outlined |= PixelAt(frame, edge + QPointF(0, dy)) == OutlineColour;
  EXPECT_TRUE(outlined);
  const QImage picture = viewport.Picture();
  for (int dy = -3; dy <= 3; ++dy) EXPECT_NE(PixelAt(picture, edge + QPointF(0, dy)), OutlineColour);
}

// The timer elsewhere turns the cube and calls update() on the viewport; the
// GL child must then draw a new frame, seen here on the screen itself.
TEST(ViewportGl, UpdatingTheViewportRedrawsTheScene) {
  QWidget window;  // the viewport sits inside a window, as in the program
  auto& viewport = *new TViewport3D(&window);
  QOpenGLWidget* gl = viewport.GlWidget();
  if (gl == nullptr) GTEST_SKIP() << "no OpenGL on this platform";
  window.resize(400, 340);
  viewport.setGeometry(0, 40, 400, 300);
  for (int face = 0; face < FaceCountOfCube; ++face) {
    QImage image(FacePictureSize, FacePictureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(FaceColours[face]);
    viewport.SetFaceImage(face, image);
  }
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QPoint centre(200, 150);
  const auto shownAtCentre = [&viewport, centre] {
    const QImage shot = viewport.screen()->grabWindow(viewport.window()->winId()).toImage();
    return shot.isNull() ? QRgb{0} : PixelAt(shot, viewport.mapTo(viewport.window(), centre));
  };
  const auto frontFace = [&viewport, centre] {
    return PickFace(viewport.CubeView(), centre, viewport.size())->Face;
  };
  ASSERT_EQ(frontFace(), 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return IsShadedColour(shownAtCentre(), FaceColours[2]); }));

  viewport.CubeView().SetRotationAngleY(180.0F);
  ASSERT_NE(frontFace(), 2);
  viewport.update();
  EXPECT_TRUE(QTest::qWaitFor([&] { return IsShadedColour(shownAtCentre(), FaceColours[frontFace()]); }));
}

// Clicks reach the viewport through the GL child and are picked without GL:
// the face and its surface point under the press, then the cell there.
TEST(ViewportPress, ReportsTheCellUnderTheClick) {
  TViewport3D viewport;
  viewport.resize(400, 300);
  viewport.show();
  EXPECT_EQ(viewport.childAt(200, 150), nullptr);

  const auto hit = PickFace(viewport.CubeView(), {200, 150}, viewport.size());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Face, 2);
  EXPECT_NEAR(hit->X, 200.0F, 0.1F);
  EXPECT_NEAR(hit->Y, 127.2F, 0.1F);

  struct TPress {
    TCellAddress Cell;
    Qt::KeyboardModifiers Modifiers;
  };
  std::vector<TPress> presses;
  QObject::connect(&viewport, &TViewport3D::CellClicked,
                   [&presses](const TCellAddress& aCell, Qt::KeyboardModifiers aModifiers) {
                     presses.push_back({aCell, aModifiers});
                   });
  const auto press = [&viewport](QPointF aPoint) {
    QMouseEvent down(QEvent::MouseButtonPress, aPoint, viewport.mapToGlobal(aPoint), Qt::MiddleButton,
                     Qt::MiddleButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(&viewport, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, aPoint, viewport.mapToGlobal(aPoint), Qt::MiddleButton,
                   Qt::NoButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(&viewport, &up);
  };
  press({200, 150});
  press({3, 3});  // beside the cube
  ASSERT_EQ(presses.size(), 1U);
  // Pixel (256, 163) of face 2: the top-left cell of its top-right panel's bottom row.
  EXPECT_EQ(presses[0].Cell, (TCellAddress{2, 1, 2}));
  EXPECT_EQ(presses[0].Modifiers, Qt::ControlModifier);
}

// Real X events through the window's GL view, sent by xdotool to the X
// server: a drag turns the cube and flips nothing, a click flips one cell.
TEST(ViewportXEvents, ADragTurnsAndAClickFlips) {
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  if (xdotool.isEmpty()) GTEST_SKIP() << "xdotool is not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TForm3DMain window(dir.filePath(QStringLiteral("tevix3d")));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  if (Probe(window).Viewport3D()->GlWidget() == nullptr) GTEST_SKIP() << "no OpenGL on this platform";
  ASSERT_TRUE(QTest::qWaitFor([&] { return Probe(window).Viewport3D()->GlWidget()->isValid(); }));

  const auto x = [&](const QStringList& anArguments) {
    ASSERT_EQ(QProcess::execute(xdotool, anArguments), 0) << anArguments.join(' ').toStdString();
  };
  const QPoint centre = Probe(window).Viewport3D()->mapToGlobal(Probe(window).Viewport3D()->rect().center());
  const auto at = [&](int dx, int dy) {
    return QStringList{QStringLiteral("mousemove"), QString::number(centre.x() + dx), QString::number(centre.y() + dy)};
  };

  const TCubeState start = StateOf(*Probe(window).Cube());
  const QQuaternion orientation = Probe(window).CubeView().Orientation();
  x(at(0, 0) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} + at(10, 0) + at(25, 5) + at(40, 10) +
    QStringList{QStringLiteral("mouseup"), QStringLiteral("1")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return Probe(window).CubeView().Orientation() != orientation; }));
  QTest::qWait(200);  // the rest of the drag's events
  EXPECT_EQ(StateOf(*Probe(window).Cube()), start) << "a drag flips nothing";
  EXPECT_EQ(Probe(window).TrackBarX()->Value(), Probe(window).CubeView().RotationAngleX());
  EXPECT_EQ(window.RotY(), Probe(window).CubeView().RotationAngleY());

  x(at(0, 0) + QStringList{QStringLiteral("click"), QStringLiteral("1")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return StateOf(*Probe(window).Cube()) != start; }));
  const TCubeState flipped = StateOf(*Probe(window).Cube());
  EXPECT_EQ(std::abs(flipped.GreenCount() - start.GreenCount()), 1);
}

}  // namespace
}  // namespace tevix

int main(int argc, char** argv) {
  // Mesa's GLX driver is unloaded when Qt closes the display at exit, and
  // LeakSanitizer then finds the driver's per-display memory unreachable and
  // reports it without frames to suppress it by. Kept loaded, it stays
  // reachable; a leak of our own is still reported.
  for (const char* driver : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(driver, RTLD_NOW | RTLD_NODELETE);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
