#pragma once
// The help panel over the 3D view: every key, read from the actions of a
// widget (the window) when the panel opens, so commands added later show up
// by themselves, then the mouse, then an "about" line when one is given. Any
// key or click closes it and does nothing else.
//
// The list is laid out in as many columns as it needs to show whole in the
// panel; when even the widest layout that fits the width is too tall (a
// small window), it scrolls with the wheel.

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include "app/widgets/overlay.h"

class QAction;
class QLabel;
class QScrollArea;

namespace tevix {

class THelpOverlay : public TOverlay {
  Q_OBJECT

 public:
  // The panel covers aParent and lists the actions of anActionSource.
  THelpOverlay(QWidget* aParent, const QWidget* anActionSource);

  // The last line, e.g. the program's version and licence; empty for none.
  void SetAbout(const QString& anAbout);

  void Open();
  void Close();
  void Toggle() { isVisible() ? Close() : Open(); }

  // Keys (as the platform writes them, alternatives joined by ", ") and
  // what they do, in the order the actions were added, for those that have
  // keys; then the mouse.
  [[nodiscard]] static QList<QPair<QString, QString>> Lines(const QList<QAction*>& anActions);

 protected:
  bool event(QEvent* anEvent) override;
  void resizeEvent(QResizeEvent* anEvent) override;
  void keyPressEvent(QKeyEvent* anEvent) override;
  void mousePressEvent(QMouseEvent* anEvent) override;
  void paintEvent(QPaintEvent* anEvent) override;

 private:
  // The panel's text with the lines in aColumns columns.
  [[nodiscard]] QString Html(int aColumns) const;
  // Fills the label with the fewest columns that show every line.
  void Compose();

  const QWidget* FActionSource;
  QScrollArea* FScroll;
  QLabel* FLabel;
  QString FAbout;
  QPointer<QWidget> FFocusBefore;
};

}  // namespace tevix
