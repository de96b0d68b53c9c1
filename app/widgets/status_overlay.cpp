#include "app/widgets/status_overlay.h"

#include <QPainter>

#include <algorithm>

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
  for (const QString* line : {&FRules, &FNote})
    if (!line->isEmpty()) lines << *line;
  return lines;
}

QRect TStatusOverlay::Placement(QSize aParentSize) const {
  const QFontMetrics metrics(font());
  const QStringList lines = Lines();
  int width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  // A long note is cut short rather than run off the view.
  width = std::min(width + 2 * Padding, std::max(0, aParentSize.width() - 2 * EdgeMargin));
  QRect box(0, 0, width, static_cast<int>(lines.size()) * metrics.height() + 2 * Padding);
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
  for (const QString& text : Lines()) {
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, line.width()));
    line.translate(0, metrics.height());
  }
}

}  // namespace tevix
