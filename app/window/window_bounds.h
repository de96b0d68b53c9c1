#pragma once
// The window's outer bounds (frame included) as the INI keeps them, brought
// back on start.
//
// SaneBounds is pure: it keeps stored bounds exactly when they can be shown,
// and otherwise mends only what cannot (a size below the window's minimum or
// beyond the whole desktop, a window wholly off every screen, which goes back
// onto the primary screen). Values at the limits of int are safe.
//
// TOuterBoundsKeeper puts the frame, not the client area, at Left/Top and
// gives the frame, not the client area, the stored size: it places the
// client area inside the frame's margins. Under a window manager the margins
// are known only once the window is mapped and framed, so the client area is
// placed again on the window's first exposure (before it, the margins read 0).
// Saving takes Qt's frame geometry, so the four values read back the same.

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace tevix {

// The available areas of the screens present, the primary one first.
[[nodiscard]] QList<QRect> AvailableScreenAreas();

// aScreens are the available areas of the screens, the primary one first.
[[nodiscard]] QRect SaneBounds(int aLeft, int aTop, int aWidth, int aHeight, const QSize& aMinimum,
                               const QList<QRect>& aScreens);

class TOuterBoundsKeeper : public QObject {
  Q_OBJECT

 public:
  // Applies anOuter to aWindow (a top-level widget that has been created)
  // now and again when it is first exposed; owned by aWindow.
  static void Apply(QWidget& aWindow, const QRect& anOuter);

 protected:
  bool eventFilter(QObject* aWatched, QEvent* anEvent) override;

 private:
  TOuterBoundsKeeper(QWidget& aWindow, const QRect& anOuter);
  void Place();

  QWidget& FWindow;
  QRect FOuter;
};

}  // namespace tevix
