#include "app/widgets/status_overlay.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace tevix {

namespace {

constexpr int EdgeMargin = 6;
constexpr int Padding = 4;

}  // namespace

TStatusOverlay::TStatusOverlay(QWidget* aParent) : TOverlay(aParent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setObjectName(QStringLiteral("StatusOverlay"));
  UpdateText();
}

void TStatusOverlay::SetCounts(std::uint64_t aGeneration, std::int64_t aGreen, std::int64_t aRed) {
  if (aGeneration == FGeneration && aGreen == FGreen && aRed == FRed) return;
  FGeneration = aGeneration;
  FGreen = aGreen;
  FRed = aRed;
  UpdateText();
}

void TStatusOverlay::SetCubeSize(int aSize) {
  if (aSize == FCubeSize) return;
  FCubeSize = aSize;
  UpdateText();
}

void TStatusOverlay::SetCubeNote(const QString& aNote) {
  if (aNote == FCubeNote) return;
  FCubeNote = aNote;
  UpdateText();
}

void TStatusOverlay::SetVerdict(const QString& aVerdict) {
  if (aVerdict == FVerdict) return;
  FVerdict = aVerdict;
  UpdateText();
}

void TStatusOverlay::SetPalette(TPalette aPalette) {
  if (aPalette == FPalette) return;
  FPalette = aPalette;
  UpdateText();
}

void TStatusOverlay::SetRules(const QString& aRules) {
  if (aRules == FRules) return;
  FRules = aRules;
  UpdateText();
}

void TStatusOverlay::SetNote(const QString& aNote) {
  if (aNote == FNote) return;
  FNote = aNote;
  UpdateText();
}

void TStatusOverlay::SetPace(const QString& aPace) {
  if (aPace == FPace) return;
  FPace = aPace;
  UpdateText();
}

void TStatusOverlay::SetPointer(const QString& aPointer) {
  if (aPointer == FPointer) return;
  FPointer = aPointer;
  UpdateText();
}

QString TStatusOverlay::ActivityText() const {
  QStringList parts{FPace, FPointer};
  parts.removeAll(QString());
  return parts.join(QStringLiteral(" \u00B7 "));
}

void TStatusOverlay::UpdateText() {
  const QString dot = QStringLiteral(" \u00B7 ");
  // A layer's count, with the colour it is shown in when that is not its name.
  const auto layer = [this](const QString& aName, std::int64_t aCount, int aState) {
    const QString shown = QString::fromLatin1(DiscColoursOf(FPalette, aState).Name);
    return QStringLiteral("%1 %2").arg(aName).arg(aCount) +
           (shown == aName ? QString() : QStringLiteral(" (%1)").arg(shown));
  };
  FText = tr("Generation %1").arg(FGeneration) + dot + layer(tr("green"), FGreen, 1) + dot + layer(tr("red"), FRed, 2);
  if (FCubeSize != 4) FText = tr("Cube size %1").arg(FCubeSize) + dot + FText;
  if (!FCubeNote.isEmpty()) FText += dot + FCubeNote;
  if (!FVerdict.isEmpty()) FText += dot + FVerdict;
  Place();
  update();
}

QStringList TStatusOverlay::Lines() const {
  QStringList lines{FText};
  for (const QString& line : {ActivityText(), FRules, FNote})
    if (!line.isEmpty()) lines << line;
  return lines;
}

QStringList TStatusOverlay::Wrapped(const QString& aLine, const QFontMetrics& aMetrics, int aWidth) {
  const QString dot = QStringLiteral(" \u00B7 ");
  const auto fits = [&](const QString& aText) { return aMetrics.horizontalAdvance(aText) <= aWidth; };
  // The units a row is made of: the parts, and where a part alone is too
  // wide, its words, an option ("--seed") kept with its value.
  struct TUnit {
    QString Text;
    QString Joint;  // what goes before it when it follows another on a row
  };
  std::vector<TUnit> units;
  for (const QString& part : aLine.split(dot)) {
    if (fits(part) || !part.contains(QLatin1Char(' '))) {
      units.push_back({part, dot});
      continue;
    }
    QString joint = dot;
    const QStringList words = part.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i) {
      QString word = words[i];
      if (word.startsWith(QStringLiteral("--")) && i + 1 < words.size()) word += QLatin1Char(' ') + words[++i];
      units.push_back({word, joint});
      joint = QStringLiteral(" ");
    }
  }
  QStringList rows;
  QString row;
  for (const TUnit& unit : units) {
    if (row.isEmpty()) {
      row = unit.Text;
    } else if (fits(row + unit.Joint + unit.Text)) {
      row += unit.Joint + unit.Text;
    } else {
      rows << row;
      row = unit.Text;
    }
  }
  rows << row;
  return rows;
}

QStringList TStatusOverlay::RowsFor(int aWidth) const {
  const QFontMetrics metrics(font());
  QStringList rows;
  for (const QString& line : Lines()) rows << Wrapped(line, metrics, aWidth);
  return rows;
}

QStringList TStatusOverlay::Rows() const { return RowsFor(width() - 2 * Padding); }

QRect TStatusOverlay::Placement(QSize aParentSize) const {
  const QFontMetrics metrics(font());
  // The text may take the view's width less the margins.
  const int room = std::max(1, aParentSize.width() - 2 * EdgeMargin - 2 * Padding);
  const QStringList rows = RowsFor(room);
  int width = 0;
  for (const QString& row : rows) width = std::max(width, metrics.horizontalAdvance(row));
  // A pixel to spare, so the text drawn never meets the box's edge.
  width = std::min(width + 1, room) + 2 * Padding;
  QRect box(0, 0, width, static_cast<int>(rows.size()) * metrics.height() + 2 * Padding);
  box.moveBottomLeft(QPoint(EdgeMargin, aParentSize.height() - 1 - EdgeMargin));
  return box;
}

void TStatusOverlay::paintEvent(QPaintEvent* /*anEvent*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect box = rect();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 140));
  painter.drawRoundedRect(box, 3, 3);
  painter.setPen(QColor(230, 230, 230));
  const QFontMetrics metrics(font());
  QRect line(Padding, Padding, box.width() - 2 * Padding, metrics.height());
  for (const QString& text : Rows()) {
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
    line.translate(0, metrics.height());
  }
}

}  // namespace tevix
