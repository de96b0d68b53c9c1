#pragma once
// The window as a user drives it, without a display: a window of its own
// for each test (window_fixture.h), the 3D view focused, and the keys, mouse
// events and dialogs a user would give it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

#include <bit>
#include <functional>

#include "app/testing/window_fixture.h"
#include "app/views/viewport3d.h"
#include "app/views/net_view.h"
#include "app/widgets/status_overlay.h"
#include "engine/cube/cube_state.h"

namespace tevix {

inline int CellsChanged(const TCubeState& a, const TCubeState& b) {
  return std::popcount(a.GreenLow ^ b.GreenLow) + std::popcount(a.GreenHigh ^ b.GreenHigh) +
         std::popcount(a.RedLow ^ b.RedLow) + std::popcount(a.RedHigh ^ b.RedHigh);
}

class WindowCommandsTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    ShownView()->setFocus();
  }

  [[nodiscard]] TForm3DMain& W() const { return *FWindow; }
  // The 3D view, or the net that stands in for it where there is no GL.
  [[nodiscard]] QWidget* ShownView() const {
    return Probe(W()).Viewport3D()->isVisible() ? static_cast<QWidget*>(Probe(W()).Viewport3D()) : &Probe(W()).NetView();
  }
  [[nodiscard]] TCubeState State() const { return StateOf(*Probe(*FWindow).Cube()); }
  // The status line's verdict, after the generation and the two counts.
  [[nodiscard]] QString Verdict() const {
    const QStringList parts = Probe(W()).StatusOverlay().Text().split(QStringLiteral(" \u00B7 "));
    return parts.size() > 3 ? parts.mid(3).join(QStringLiteral(" \u00B7 ")) : QString();
  }
  // A few living cells on one face that settle within some dozens of
  // generations under the start-up rules, put on the cube as an edit.
  void PlaceSmallPattern() {
    TCubeState state;
    for (const int cell : {0, 1, 4, 6, 7}) state.SetGreen(cell, true);
    ApplyState(*Probe(W()).Cube(), state);
    W().PaintCube();
  }
  [[nodiscard]] QPointF Centre() const { return QRectF(Probe(W()).Viewport3D()->rect()).center(); }

  void Mouse(QEvent::Type aType, QPointF aPoint, Qt::MouseButton aButton, Qt::KeyboardModifiers aModifiers) {
    TViewport3D* view = Probe(W()).Viewport3D();
    const Qt::MouseButtons held = aType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(aButton);
    QMouseEvent event(aType, aPoint, view->mapToGlobal(aPoint), aType == QEvent::MouseMove ? Qt::NoButton : aButton,
                      held, aModifiers);
    QCoreApplication::sendEvent(view, &event);
  }

  // Press at the viewport's centre, move in steps to anOffset from it, release.
  void PressMoveRelease(QPointF anOffset, Qt::MouseButton aButton = Qt::LeftButton,
                        Qt::KeyboardModifiers aModifiers = Qt::NoModifier) {
    const QPointF start = Centre();
    Mouse(QEvent::MouseButtonPress, start, aButton, aModifiers);
    for (int step = 1; step <= 4; ++step) Mouse(QEvent::MouseMove, start + anOffset * step / 4, aButton, aModifiers);
    Mouse(QEvent::MouseButtonRelease, start + anOffset, aButton, aModifiers);
  }

  void Wheel(int aDelta) {
    TViewport3D* view = Probe(W()).Viewport3D();
    QWheelEvent event(Centre(), view->mapToGlobal(Centre()), QPoint(), QPoint(0, aDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &event);
  }

  // Runs aStep while a modal dialog opens; aWithDialog gets the dialog and must close it.
  static void WithModalDialog(const std::function<void()>& aStep,
                              const std::function<void(QFileDialog&)>& aWithDialog) {
    bool seen = false;
    QTimer timer;  // looks for the dialog until it comes; gone with this call
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || seen) return;
      seen = true;
      aWithDialog(*dialog);
    });
    timer.start(10);
    aStep();
    EXPECT_TRUE(seen);
  }

};

}  // namespace tevix
