/*
 * A dimmed panel that covers its parent and lists the shortcuts of another widget's actions, then
 * fixed mouse hints, as HTML rebuilt on every Open. Open remembers which widget had focus and
 * takes focus itself. Any key press or mouse press then runs Close, which hides the panel and
 * gives the remembered widget its focus back. SetAbout adds an optional closing paragraph.
 */
#include "help_overlay.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tevix {

THelpOverlay::THelpOverlay(QWidget* aParent, const QWidget* anActionSource)
    : TOverlay(aParent), FActionSource(anActionSource), FLabel(new QLabel(this)) {
  setObjectName(QStringLiteral("HelpOverlay"));
  setFocusPolicy(Qt::StrongFocus);
  FLabel->setTextFormat(Qt::RichText);
  FLabel->setStyleSheet(QStringLiteral("color: #e6e6e6; background: transparent;"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FLabel, 0, Qt::AlignCenter);
  hide();
  Place();
}

void THelpOverlay::SetAbout(const QString& anAbout) { FAbout = anAbout; }

// Actions without a shortcut get no row. An action with several shortcuts gets a single row with
// its keys joined by commas. The fixed mouse rows always come after the key rows.
QList<QPair<QString, QString>> THelpOverlay::Lines(const QList<QAction*>& anActions) {
  QList<QPair<QString, QString>> lines;
  for (const QAction* action : anActions) {
    QStringList keys;
    for (const QKeySequence& key : action->shortcuts()) keys << key.toString(QKeySequence::NativeText);
    if (keys.isEmpty()) continue;
    lines.append({keys.join(QStringLiteral(", ")), action->iconText()});
  }
  lines.append({tr("Click a face"), tr("Flip the cell under the pointer (when the button comes up)")});
  lines.append({tr("Ctrl+click a face"), tr("Flip the cell's neighbours")});
  lines.append({tr("Right click"), tr("The menu of every command")});
  lines.append({tr("Drag, any button"), tr("Turn the cube")});
  lines.append({tr("Wheel"), tr("Zoom in and out")});
  return lines;
}

void THelpOverlay::Open() {
  QString html = QStringLiteral("<h3>%1</h3><table cellspacing=\"0\" cellpadding=\"3\">")
                     .arg(tr("Keys and mouse").toHtmlEscaped());
  // Every text is HTML-escaped before it goes into the rich-text label, so a key such as "<" or
  // "&" shows literally.
  for (const auto& [keys, what] : Lines(FActionSource->actions()))
    html += QStringLiteral("<tr><td><b>%1</b></td><td>&nbsp;&nbsp;%2</td></tr>")
                .arg(keys.toHtmlEscaped(), what.toHtmlEscaped());
  html += QStringLiteral("</table><p>%1</p>").arg(tr("Any key or click closes this panel.").toHtmlEscaped());
  // The about paragraph appears only after SetAbout has given a non-empty text.
  if (!FAbout.isEmpty()) html += QStringLiteral("<p>%1</p>").arg(FAbout.toHtmlEscaped());
  FLabel->setText(html);
  // Read before setFocus below, which would otherwise report the panel itself.
  FFocusBefore = QApplication::focusWidget();
  show();
  raise();
  setFocus(Qt::OtherFocusReason);
}

void THelpOverlay::Close() {
  hide();
  if (FFocusBefore != nullptr) FFocusBefore->setFocus(Qt::OtherFocusReason);
  // Cleared so a later Close without an Open leaves focus where it is.
  FFocusBefore = nullptr;
}

bool THelpOverlay::event(QEvent* anEvent) {
  // A key meant for a command only closes the panel.
  if (anEvent->type() == QEvent::ShortcutOverride) {
    // Accepting the override makes Qt deliver the key to keyPressEvent here instead of triggering
    // the action's shortcut.
    anEvent->accept();
    return true;
  }
  return TOverlay::event(anEvent);
}

void THelpOverlay::keyPressEvent(QKeyEvent* anEvent) {
  anEvent->accept();
  Close();
}

void THelpOverlay::mousePressEvent(QMouseEvent* anEvent) {
  anEvent->accept();
  Close();
}

void THelpOverlay::paintEvent(QPaintEvent* /*anEvent*/) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, 190));
}

}  // namespace tevix
