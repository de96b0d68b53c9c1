#include "app/widgets/help_overlay.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace tevix {

namespace {

constexpr int MostColumns = 4;
constexpr int NarrowestColumn = 220;  // pixels

}  // namespace

THelpOverlay::THelpOverlay(QWidget* aParent, const QWidget* anActionSource)
    : TOverlay(aParent), FActionSource(anActionSource), FScroll(new QScrollArea(this)), FLabel(new QLabel) {
  setObjectName(QStringLiteral("HelpOverlay"));
  setFocusPolicy(Qt::StrongFocus);
  FLabel->setTextFormat(Qt::RichText);
  FLabel->setWordWrap(true);
  FLabel->setStyleSheet(QStringLiteral("color: #e6e6e6; background: transparent;"));
  // The keys stay with the panel, which closes on any of them.
  FScroll->setFocusPolicy(Qt::NoFocus);
  FScroll->setFrameShape(QFrame::NoFrame);
  FScroll->setAlignment(Qt::AlignCenter);
  FScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  FScroll->viewport()->setAutoFillBackground(false);
  FScroll->setWidget(FLabel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FScroll);
  hide();
  Place();
}

void THelpOverlay::SetAbout(const QString& anAbout) { FAbout = anAbout; }

namespace {

// The platform's extra keys for copy, paste and undo (Shift+Ins, F14 and
// the like): most keyboards lack them or nobody looks for them there.
bool IsExtraStandardKey(const QKeySequence& aKey) {
  for (int i = 0; i < aKey.count(); ++i) {
    const Qt::Key key = aKey[i].key();
    if (key == Qt::Key_Insert || (key >= Qt::Key_F13 && key <= Qt::Key_F35)) return true;
  }
  return false;
}

}  // namespace

QList<QPair<QString, QString>> THelpOverlay::Lines(const QList<QAction*>& anActions) {
  QList<QPair<QString, QString>> lines;
  // Commands that go together (faster and slower, the four turns of a
  // paste) share their icon text, and take one line: their keys joined by
  // " / " where the first of them stands.
  QHash<QString, qsizetype> lineOf;
  for (const QAction* action : anActions) {
    QStringList keys;
    for (const QKeySequence& key : action->shortcuts())
      if (!IsExtraStandardKey(key) || action->shortcuts().size() == 1) keys << key.toString(QKeySequence::NativeText);
    if (keys.isEmpty()) continue;
    if (const auto at = lineOf.constFind(action->iconText()); at != lineOf.cend()) {
      lines[*at].first += QStringLiteral(" / ") + keys.join(QStringLiteral(", "));
    } else {
      lineOf.insert(action->iconText(), lines.size());
      lines.append({keys.join(QStringLiteral(", ")), action->iconText()});
    }
  }
  lines.append({tr("Click a face"), tr("Flip the cell under the pointer (when the button comes up)")});
  lines.append({tr("Ctrl+click a face"), tr("Flip the cell's neighbours")});
  lines.append({tr("Right click"), tr("Every command")});
  lines.append({tr("Drag, any button"), tr("Turn the cube")});
  lines.append({tr("Wheel"), tr("Zoom in and out")});
  lines.append({tr("Shift+drag"), tr("Draw: the cells passed take the opposite of the first one's green")});
  lines.append({tr("Ctrl+Shift+drag from a cell"),
                tr("Select a rectangle of its face: Ctrl+C copies it as RLE, Del clears it, Esc removes it")});
  lines.append({tr("Middle drag, or Space+drag, on the net"), tr("Move the zoomed net")});
  return lines;
}

QList<QPair<QString, QString>> THelpOverlay::Notes(TPalette aPalette) {
  const auto colour = [aPalette](int aState) { return QString::fromLatin1(DiscColoursOf(aPalette, aState).Name); };
  return {
      {tr("Colours"), tr("a cell's disc: %1 the green layer on, %2 the red layer, %3 both, %4 neither")
                          .arg(colour(1), colour(2), colour(3), colour(0))},
      {tr("Two layers"), tr("every cell has a green and a red layer, each run by its own rule; \"use red rule\" "
                            "off lets the red one die out")},
      {tr("Count 8"), tr("off: 8 living neighbours keep a layer as it is; on: a rule's entries for 8 take effect, "
                         "as Life needs")},
      {tr("Rule string"), tr("entries from,count,to joined by \";\": a layer at from (0 or 1) with count living "
                             "neighbours becomes to")},
      {tr("B/S rule"), tr("B3/S23 as Life programs write it: born with 3, surviving with 2 or 3; a rule field takes "
                          "either form")},
      {tr("Life mode"), tr("green rule B3/S23, red rule off, count 8 on: Life as Life programs run it, on the "
                           "cube's surface")},
      {tr("Alt+letter"), tr("presses the button whose letter is underlined")},
  };
}

QString THelpOverlay::Html(int aColumns) const {
  QList<QPair<QString, QString>> lines = Lines(FActionSource->actions());
  // The notes follow the keys and the mouse, their topics set apart.
  const qsizetype notesFrom = lines.size();
  lines << Notes(FPalette);
  const auto rows = (lines.size() + aColumns - 1) / aColumns;
  QString html = QStringLiteral("<h3 align=\"center\">%1</h3><table align=\"center\" cellspacing=\"0\" cellpadding=\"0\">")
                     .arg(tr("Keys, mouse and what you see").toHtmlEscaped());
  // A key and its text each have a column of their own: a long text wraps
  // within its column, never under the key.
  const QString key = QStringLiteral("<td valign=\"top\">%1</td>"
                                     "<td width=\"8\"></td><td valign=\"top\">%2</td>");
  for (qsizetype row = 0; row < rows; ++row) {
    html += QStringLiteral("<tr>");
    for (qsizetype i = row; i < lines.size(); i += rows) {
      if (i != row) html += QStringLiteral("<td width=\"20\"></td>");
      const QString topic = lines[i].first.toHtmlEscaped();
      html += key.arg(i < notesFrom ? QStringLiteral("<b>%1</b>").arg(topic) : QStringLiteral("<b><i>%1</i></b>").arg(topic),
                      lines[i].second.toHtmlEscaped());
    }
    html += QStringLiteral("</tr>");
  }
  html += QStringLiteral("</table><p align=\"center\">%1</p>").arg(tr("Any key or click closes this panel.").toHtmlEscaped());
  if (!FAbout.isEmpty()) html += QStringLiteral("<p align=\"center\">%1</p>").arg(FAbout.toHtmlEscaped());
  return html;
}

void THelpOverlay::Compose() {
  // Read from the panel, which has its size while hidden too.
  const QSize room = contentsRect().marginsRemoved(layout()->contentsMargins()).size();
  // The fewest columns that show every line, in the panel's font or, as the
  // list grows, a little smaller; the least height when none does, scrolled.
  const qreal points = font().pointSizeF() > 0 ? font().pointSizeF() : 9;
  QFont labelFont = font();
  int columns = 1;
  int height = std::numeric_limits<int>::max();
  qreal bestPoints = points;
  for (const qreal scale : {1.0, 0.9, 0.8, 0.72, 0.66, 0.6}) {
    labelFont.setPointSizeF(points * scale);
    FLabel->setFont(labelFont);
    const int mostColumns = std::clamp(static_cast<int>(room.width() / (NarrowestColumn * scale)), 1, MostColumns);
    for (int n = 1; n <= mostColumns; ++n) {
      FLabel->setText(Html(n));
      const int needed = FLabel->heightForWidth(room.width());
      if (needed < height) {
        columns = n;
        height = needed;
        bestPoints = labelFont.pointSizeF();
      }
      if (needed <= room.height()) break;
    }
    if (height <= room.height()) break;
  }
  labelFont.setPointSizeF(bestPoints);
  FLabel->setFont(labelFont);
  FLabel->setText(Html(columns));
  // Scrolled up and down only, never sideways.
  const int width = height <= room.height() ? room.width() : room.width() - FScroll->verticalScrollBar()->sizeHint().width();
  FLabel->resize(width, FLabel->heightForWidth(width));
}

void THelpOverlay::resizeEvent(QResizeEvent* anEvent) {
  TOverlay::resizeEvent(anEvent);
  if (isVisible()) Compose();
}

void THelpOverlay::Open() {
  Compose();
  FFocusBefore = QApplication::focusWidget();
  show();
  raise();
  setFocus(Qt::OtherFocusReason);
}

void THelpOverlay::Close() {
  hide();
  if (FFocusBefore != nullptr) FFocusBefore->setFocus(Qt::OtherFocusReason);
  FFocusBefore = nullptr;
}

bool THelpOverlay::event(QEvent* anEvent) {
  // A key meant for a command only closes the panel.
  if (anEvent->type() == QEvent::ShortcutOverride) {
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
  painter.fillRect(rect(), QColor(24, 24, 24));
}

}  // namespace tevix
