#include "app/window/window_bounds.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace tevix {

namespace {

using TWide = std::int64_t;  // left + width may pass the int range

// Whether the rectangle from (aLeft, aTop), aWidth × aHeight, shares a pixel
// with anArea.
bool Overlaps(TWide aLeft, TWide aTop, TWide aWidth, TWide aHeight, const QRect& anArea) {
  return aLeft < TWide{anArea.left()} + anArea.width() && TWide{anArea.left()} < aLeft + aWidth &&
         aTop < TWide{anArea.top()} + anArea.height() && TWide{anArea.top()} < aTop + aHeight;
}

// aValue within [aLow, aHigh]; aLow wins when they cross.
TWide Within(TWide aValue, TWide aLow, TWide aHigh) { return std::max(aLow, std::min(aValue, aHigh)); }

}  // namespace

QList<QRect> AvailableScreenAreas() {
  QList<QRect> areas;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary != nullptr) areas << primary->availableGeometry();
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen != primary) areas << screen->availableGeometry();
  return areas;
}

QRect SaneBounds(int aLeft, int aTop, int aWidth, int aHeight, const QSize& aMinimum,
                 const QList<QRect>& aScreens) {
  constexpr TWide Largest = std::numeric_limits<int>::max();
  QRect desktop;
  for (const QRect& screen : aScreens) desktop = desktop.united(screen);
  const TWide width = Within(aWidth, std::max(1, aMinimum.width()), aScreens.isEmpty() ? Largest : desktop.width());
  const TWide height =
      Within(aHeight, std::max(1, aMinimum.height()), aScreens.isEmpty() ? Largest : desktop.height());
  TWide left = aLeft;
  TWide top = aTop;
  if (!aScreens.isEmpty() &&
      std::none_of(aScreens.begin(), aScreens.end(),
                   [&](const QRect& aScreen) { return Overlaps(left, top, width, height, aScreen); })) {
    const QRect& primary = aScreens.constFirst();
    left = Within(left, primary.left(), TWide{primary.left()} + primary.width() - width);
    top = Within(top, primary.top(), TWide{primary.top()} + primary.height() - height);
  }
  // QRect works out left + width in int.
  left = std::min(left, Largest - width);
  top = std::min(top, Largest - height);
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height)};
}

TOuterBoundsKeeper::TOuterBoundsKeeper(QWidget& aWindow, const QRect& anOuter)
    : QObject(&aWindow), FWindow(aWindow), FOuter(anOuter) {}

void TOuterBoundsKeeper::Apply(QWidget& aWindow, const QRect& anOuter) {
  auto* keeper = new TOuterBoundsKeeper(aWindow, anOuter);  // owned by aWindow
  keeper->Place();
  if (QWindow* window = aWindow.windowHandle(); window != nullptr && !window->isExposed())
    window->installEventFilter(keeper);
  else
    keeper->deleteLater();
}

void TOuterBoundsKeeper::Place() {
  // The client area inside the frame as far as it is known. Window managers
  // differ in where they put a frame given its corner, but all keep a client
  // area where it was put (static gravity).
  const QMargins frame = FWindow.windowHandle() != nullptr ? FWindow.windowHandle()->frameMargins() : QMargins();
  FWindow.setGeometry(FOuter.left() + frame.left(), FOuter.top() + frame.top(),
                      std::max(1, FOuter.width() - frame.left() - frame.right()),
                      std::max(1, FOuter.height() - frame.top() - frame.bottom()));
}

bool TOuterBoundsKeeper::eventFilter(QObject* aWatched, QEvent* anEvent) {
  if (anEvent->type() == QEvent::Expose && static_cast<QWindow*>(aWatched)->isExposed()) {
    aWatched->removeEventFilter(this);
    Place();
    deleteLater();
  }
  return false;
}

}  // namespace tevix
