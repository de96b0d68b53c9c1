#pragma once
// The help panel over the 3D view: every key, read from the actions of a
// widget (the window) when the panel opens, so commands added later show up
// by themselves, then the mouse, then in brief what the screen shows and
// what the rules mean, then an "about" line when one is given. Any key or
// click closes it and does nothing else. The panel is solid, so the cube
// does not show through the text.
//
// The list is laid out in as many columns as it needs to show whole in the
// panel, each entry's text in a column of its own beside its key; when even
// the widest layout that fits the width is too tall (a small window), it
// scrolls with the wheel.

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include "app/widgets/overlay.h"
#include "render/palette.h"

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
  // The colours the notes name for the layers.
  void SetPalette(TPalette aPalette) { FPalette = aPalette; }

  void Open();
  void Close();
  void Toggle() { isVisible() ? Close() : Open(); }

  // Keys (as the platform writes them, alternatives joined by ", ") and
  // what they do, in the order the actions were added, for those that have
  // keys; then the mouse.
  [[nodiscard]] static QList<QPair<QString, QString>> Lines(const QList<QAction*>& anActions);
  // What the screen shows and what the rules mean, a line each: the
  // colours, the two layers, count 8, the two ways to write a rule, Life
  // mode, and the buttons' underlined letters.
  [[nodiscard]] static QList<QPair<QString, QString>> Notes(TPalette aPalette);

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
  TPalette FPalette = TPalette::Standard;
  QPointer<QWidget> FFocusBefore;
};

}  // namespace tevix
