// The window's views with GL (under a real or virtual X display): V cycles
// the cube, the net and both side by side; hover outlines show in the GL
// frame but not in the picture that P saves. Skips where there is no GL.

#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QTemporaryDir>

#include "app/window/main_window.h"
#include "app/testing/window_probe.h"
#include "app/views/net_view.h"
#include "app/views/viewport3d.h"

namespace tevix {
namespace {

// Pixels near the outline colour: the GL frame blends and filters them.
int OutlinePixels(const QImage& anImage) {
  const QImage image = anImage.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) > 180 && qBlue(p) > 180 && qGreen(p) < 80) ++count;
    }
  return count;
}

class ViewsGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FWindow = std::make_unique<TForm3DMain>(FDir.filePath(QStringLiteral("tevix3d")));
    FWindow->OnReportError = [this](const QString& aMessage) { FErrors << aMessage; };
    if (Probe(*FWindow).Viewport3D()->GlWidget() == nullptr) GTEST_SKIP() << "no OpenGL on this platform";
    FWindow->resize(800, 700);
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
    QOpenGLWidget* gl = Probe(*FWindow).Viewport3D()->GlWidget();
    ASSERT_TRUE(QTest::qWaitFor([gl] { return gl->isValid(); }));
  }
  void TearDown() override { EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString(); }

  QTemporaryDir FDir;
  std::unique_ptr<TForm3DMain> FWindow;
  QStringList FErrors;
};

TEST_F(ViewsGlTest, VCyclesTheCubeTheNetAndBothSideBySide) {
  TForm3DMain& w = *FWindow;
  struct TStep {
    TViewKind View;
    bool Cube;
    bool Net;
  };
  const TStep steps[] = {{TViewKind::Net, false, true},
                         {TViewKind::Both, true, true},
                         {TViewKind::Cube, true, false},
                         {TViewKind::Net, false, true}};
  EXPECT_EQ(w.View(), TViewKind::Cube);
  EXPECT_TRUE(Probe(w).NetView().Note().isEmpty());
  Probe(w).Viewport3D()->setFocus();
  for (const TStep& step : steps) {
    Probe(w).ViewActions().NextView->trigger();
    QCoreApplication::processEvents();
    SCOPED_TRACE(static_cast<int>(step.View));
    EXPECT_EQ(w.View(), step.View);
    EXPECT_EQ(Probe(w).Viewport3D()->isVisible(), step.Cube);
    EXPECT_EQ(Probe(w).NetView().isVisible(), step.Net);
    // The focus stays in the views, so the next key is not typed into a field.
    EXPECT_EQ(w.focusWidget(), step.Cube ? static_cast<QWidget*>(Probe(w).Viewport3D()) : &Probe(w).NetView());
    const QImage picture = Probe(w).Views().Picture();
    EXPECT_EQ(picture.size(), Probe(w).Views().size());
  }
  // Both: the cube on the left half, the net on the right.
  w.SetView(TViewKind::Both);
  QCoreApplication::processEvents();
  const QRect area = Probe(w).Views().rect();
  EXPECT_EQ(Probe(w).Viewport3D()->geometry().left(), 0);
  EXPECT_NEAR(Probe(w).Viewport3D()->width(), area.width() / 2, 1);
  EXPECT_EQ(Probe(w).NetView().geometry().right(), area.right());
}

TEST_F(ViewsGlTest, HoverOutlinesShowInTheFrameButNotInPictures) {
  TForm3DMain& w = *FWindow;
  TViewport3D& cube = *Probe(w).Viewport3D();
  const QPointF centre = QRectF(cube.rect()).center();
  QMouseEvent move(QEvent::MouseMove, centre, cube.mapToGlobal(centre), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&cube, &move);
  ASSERT_FALSE(cube.Outlines().empty());
  EXPECT_GT(OutlinePixels(cube.GlWidget()->grabFramebuffer()), 100);
  EXPECT_EQ(OutlinePixels(Probe(w).Views().Picture()), 0);
  for (int face = 0; face < FaceCountOfCube; ++face) EXPECT_EQ(OutlinePixels(Probe(w).FaceBitmap(face)), 0);
  // Still shown after the picture was taken.
  EXPECT_GT(OutlinePixels(cube.GlWidget()->grabFramebuffer()), 100);
}

}  // namespace
}  // namespace tevix
