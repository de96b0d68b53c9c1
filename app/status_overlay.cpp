#include "status_overlay.h"

#include <QPainter>

namespace tevix {

namespace {

constexpr int Margin = 6;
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

void TStatusOverlay::SetNote(const QString& aNote) {
  if (aNote == FNote) return;
  FNote = aNote;
  UpdateText();
}

void TStatusOverlay::SetVerdict(const QString& aVerdict) {
  if (aVerdict == FVerdict) return;
  FVerdict = aVerdict;
  UpdateText();
}

void TStatusOverlay::UpdateText() {
  const QString dot = QStringLiteral(" \u00B7 ");
  FText = tr("Generation %1").arg(FGeneration) + dot + tr("green %1").arg(FGreen) + dot + tr("red %1").arg(FRed);
  if (FCubeSize != 4) FText = tr("Cube size %1").arg(FCubeSize) + dot + FText;
  if (!FNote.isEmpty()) FText += dot + FNote;
  if (!FVerdict.isEmpty()) FText += dot + FVerdict;
  Place();
  update();
}

QRect TStatusOverlay::Placement(QSize aParentSize) const {
  const QFontMetrics metrics(font());
  QRect box(0, 0, metrics.horizontalAdvance(FText) + 2 * Padding, metrics.height() + 2 * Padding);
  box.moveBottomLeft(QPoint(Margin, aParentSize.height() - 1 - Margin));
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
  painter.drawText(box, Qt::AlignCenter, FText);
}

}  // namespace tevix
