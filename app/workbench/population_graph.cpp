#include "app/workbench/population_graph.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextOption>
#include <algorithm>

#include "render/palette.h"

namespace tevix {

namespace {

constexpr int Margin = 6;
constexpr int Padding = 6;

}  // namespace

TPopulationGraph::TPopulationGraph(QWidget* aParent) : TOverlay(aParent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setObjectName(QStringLiteral("PopulationGraph"));
  hide();
  Place();
}

void TPopulationGraph::SetCycleStart(std::optional<std::uint64_t> aGeneration, bool anOrEarlier) {
  if (aGeneration == FCycleStart && anOrEarlier == FOrEarlier) return;
  FCycleStart = aGeneration;
  FOrEarlier = anOrEarlier;
  update();
}

void TPopulationGraph::SetPalette(TPalette aPalette) {
  FPalette = aPalette;
  update();
}

void TPopulationGraph::Changed() {
  if (isVisible()) update();
}

QRect TPopulationGraph::GraphRect(QSize aSize) {
  const int width = std::clamp(aSize.width() * 2 / 5, std::min(aSize.width(), 180), 420);
  const int height = std::clamp(aSize.height() / 4, std::min(aSize.height(), 110), 220);
  return {aSize.width() - width - Margin, Margin, width, height};
}

void TPopulationGraph::paintEvent(QPaintEvent* /*anEvent*/) {
  QPainter painter(this);
  Paint(painter, rect());
}

void TPopulationGraph::Paint(QPainter& aPainter, const QRect& aBox) const {
  aPainter.save();
  aPainter.setRenderHint(QPainter::Antialiasing);
  aPainter.setPen(Qt::NoPen);
  aPainter.setBrush(QColor(0, 0, 0, 160));
  aPainter.drawRoundedRect(aBox, 3, 3);
  const QFontMetrics metrics(aPainter.font());
  const auto& points = FHistory.Points();
  const QRect plot = aBox.adjusted(Padding, Padding + metrics.height(), -Padding, -Padding - metrics.height());
  aPainter.setPen(QColor(230, 230, 230));
  const std::int64_t highest = std::max<std::int64_t>(1, FHistory.Highest());
  aPainter.drawText(aBox.adjusted(Padding, Padding / 2, -Padding, 0), Qt::AlignLeft | Qt::AlignTop,
                    tr("Population (highest %1)").arg(highest));
  if (points.empty() || plot.width() < 2 || plot.height() < 2) {
    aPainter.restore();
    return;
  }
  const std::uint64_t first = points.front().Generation;
  const std::uint64_t last = points.back().Generation;
  aPainter.drawText(aBox.adjusted(Padding, 0, -Padding, -Padding / 2), Qt::AlignLeft | Qt::AlignBottom,
                    QString::number(first));
  aPainter.drawText(aBox.adjusted(Padding, 0, -Padding, -Padding / 2), Qt::AlignRight | Qt::AlignBottom,
                    QString::number(last));
  const double span = static_cast<double>(std::max<std::uint64_t>(1, last - first));
  const auto x = [&](std::uint64_t aGeneration) {
    return plot.left() + static_cast<double>(aGeneration - first) / span * plot.width();
  };
  const auto y = [&](std::int64_t aCount) {
    return plot.bottom() - static_cast<double>(aCount) / static_cast<double>(highest) * plot.height();
  };
  aPainter.setPen(QColor(255, 255, 255, 60));
  aPainter.drawLine(plot.bottomLeft(), plot.bottomRight());
  if (FCycleStart && *FCycleStart >= first && *FCycleStart <= last) {
    const double cx = x(*FCycleStart);
    aPainter.setPen(QPen(QColor(255, 220, 80), 1, Qt::DashLine));
    aPainter.drawLine(QPointF(cx, plot.top()), QPointF(cx, plot.bottom()));
    // The label on the side with room for it.
    const bool left = cx > plot.center().x();
    const QRectF label = left ? QRectF(plot.left(), plot.top(), cx - 3 - plot.left(), metrics.height())
                              : QRectF(cx + 3, plot.top(), plot.right() - cx - 3, metrics.height());
    aPainter.drawText(label, (FOrEarlier ? tr("cycle from \u2264%1") : tr("cycle from %1")).arg(*FCycleStart),
                      QTextOption((left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop));
  }
  for (const bool red : {true, false}) {
    QPainterPath path;
    bool started = false;
    for (const TPopulation& point : points) {
      const QPointF at(x(point.Generation), y(red ? point.Red : point.Green));
      started ? path.lineTo(at) : path.moveTo(at);
      started = true;
    }
    aPainter.setPen(QPen(QColor::fromRgba(DiscColoursOf(FPalette, red ? 2 : 1).Disc), 1.5));
    aPainter.setBrush(Qt::NoBrush);
    aPainter.drawPath(path);
  }
  aPainter.restore();
}

}  // namespace tevix
