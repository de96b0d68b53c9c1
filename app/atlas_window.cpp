#include "atlas_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <thread>

#include "atlas_map.h"
#include "text_utils.h"

namespace tevix {

TAtlasMapView::TAtlasMapView(QWidget* aParent) : QWidget(aParent) {
  setFixedSize(AtlasMapSide * Scale, AtlasMapSide * Scale);
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
}

void TAtlasMapView::SetMap(const QImage& aMap, TRuleNumber aCurrentRule) {
  FMap = aMap;
  FCurrentRule = aCurrentRule;
  update();
}

std::optional<TRuleNumber> TAtlasMapView::RuleAt(QPoint aPoint) {
  const int x = aPoint.x() / Scale;
  const int y = aPoint.y() / Scale;
  if (aPoint.x() < 0 || aPoint.y() < 0 || x >= AtlasMapSide || y >= AtlasMapSide) return std::nullopt;
  return RuleAtPixel(x, y);
}

QPoint TAtlasMapView::CentreOf(TRuleNumber aRule) {
  const QPoint pixel = PixelOfRule(aRule);
  return {pixel.x() * Scale + Scale / 2, pixel.y() * Scale + Scale / 2};
}

void TAtlasMapView::paintEvent(QPaintEvent* /*anEvent*/) {
  QPainter painter(this);
  if (FMap.isNull()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  painter.drawImage(rect(), FMap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 1.5));
  painter.drawEllipse(QPointF(CentreOf(FCurrentRule)), 6, 6);
}

void TAtlasMapView::mouseMoveEvent(QMouseEvent* anEvent) {
  const auto rule = RuleAt(anEvent->position().toPoint());
  emit RuleHovered(rule ? static_cast<int>(*rule) : -1);
}

void TAtlasMapView::mousePressEvent(QMouseEvent* anEvent) {
  if (anEvent->button() != Qt::LeftButton) return;
  if (const auto rule = RuleAt(anEvent->position().toPoint())) emit RuleClicked(static_cast<int>(*rule));
}

void TAtlasMapView::leaveEvent(QEvent* /*anEvent*/) { emit RuleHovered(-1); }

namespace {

QString Legend() {
  QString text;
  for (const TAtlasClass kind : {TAtlasClass::Empty, TAtlasClass::StillLife, TAtlasClass::Period2,
                                 TAtlasClass::LongerPeriod, TAtlasClass::NoCycle}) {
    text += QStringLiteral("<span style=\"color:%1\">&#9632;</span> %2&nbsp;&nbsp; ")
                .arg(QColor(AtlasClassColour(kind)).name(), QString::fromUtf8(AtlasClassName(kind).data()));
  }
  return text + QStringLiteral("<br>dim: a cycle at once; bright: a long run-in. x: births, y: deaths.");
}

}  // namespace

TAtlasWindow::TAtlasWindow(const TAtlasSetup& aSetup, int aThreads, QWidget* aParent)
    : QWidget(aParent, Qt::Window),
      FSetup(aSetup),
      FMapView(new TAtlasMapView(this)),
      FHover(new QLabel(this)),
      FStatus(new QLabel(this)),
      FProgress(new QProgressBar(this)) {
  FAtlas.Setup = aSetup;
  setWindowTitle(tr("Atlas of the %1 rules").arg(aSetup.RedLayer ? tr("red") : tr("green")));
  auto* legend = new QLabel(Legend(), this);
  legend->setTextFormat(Qt::RichText);
  FHover->setMinimumHeight(FHover->fontMetrics().height() * 2);
  FHover->setWordWrap(true);
  FProgress->setRange(0, RuleNumberSpace(FSetup.UseCount8));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FMapView, 0, Qt::AlignHCenter);
  layout->addWidget(legend);
  layout->addWidget(FHover);
  layout->addWidget(FProgress);
  layout->addWidget(FStatus);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  FMapView->SetMap(PaintAtlasMap(FAtlas), aSetup.CurrentRule);
  FStatus->setText(tr("Running every rule to its cycle, up to %1 generations ...")
                       .arg(QString::fromStdString(GroupedNumber(aSetup.MaxGenerations))));

  connect(FMapView, &TAtlasMapView::RuleHovered, this, &TAtlasWindow::ShowHover);
  connect(FMapView, &TAtlasMapView::RuleClicked, this, [this](int aRule) {
    emit RuleChosen(FSetup.RedLayer, QString::fromStdString(CanonicalRuleString(static_cast<TRuleNumber>(aRule))));
  });

  TAtlasRun run;
  run.Threads = aThreads > 0 ? aThreads : static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  run.Cancel = &FCancel;
  run.Progress = [this](int aDone) {
    QMetaObject::invokeMethod(
        FProgress, [progress = FProgress, aDone] { progress->setValue(aDone); }, Qt::QueuedConnection);
  };
  FThread = QThread::create([this, run] {
    try {
      const std::vector<TRuleNumber> rules = ShardRules(0, 1, FSetup.UseCount8);
      FResult = std::make_unique<TAtlas>(ComputeAtlas(FSetup, rules, run));
    } catch (const std::exception& e) {
      FFailure = QString::fromStdString(e.what());
    }
  });
  connect(FThread, &QThread::finished, this, &TAtlasWindow::WorkEnded);
  FThread->start(QThread::LowPriority);
}

TAtlasWindow::~TAtlasWindow() {
  if (FThread == nullptr) return;
  FCancel = true;
  FThread->wait();
  delete FThread;
}

void TAtlasWindow::Cancel() { FCancel = true; }

void TAtlasWindow::closeEvent(QCloseEvent* anEvent) {
  Cancel();
  anEvent->accept();
}

void TAtlasWindow::WorkEnded() {
  FThread->wait();
  delete FThread;
  FThread = nullptr;
  if (FResult) FAtlas = std::move(*FResult);
  FResult.reset();
  FMapView->SetMap(PaintAtlasMap(FAtlas), FSetup.CurrentRule);
  FStatus->setText(StatusText());
  if (!Cancelled() && FFailure.isEmpty()) FProgress->setValue(RuleNumberSpace(FSetup.UseCount8));
  emit Finished();
}

QString TAtlasWindow::StatusText() const {
  if (Running()) return FStatus->text();
  if (!FFailure.isEmpty()) return tr("The atlas failed: %1").arg(FFailure);
  if (Cancelled()) return tr("Cancelled.");
  return tr("Every rule within %1 generations. Click a rule to load it.")
      .arg(QString::fromStdString(GroupedNumber(FSetup.MaxGenerations)));
}

QString TAtlasWindow::RuleText(TRuleNumber aRule) const {
  const std::string canonical = CanonicalRuleString(aRule);
  return QStringLiteral("rule %1 · %2 · %3 · %4")
      .arg(QString::fromStdString(GroupedNumber(aRule)), QString::fromStdString(BirthSurvivalText(aRule)),
           canonical.empty() ? tr("(no entry)") : QString::fromStdString(canonical),
           QString::fromStdString(VerdictText(FSetup, aRule, FAtlas.At(aRule))));
}

QString TAtlasWindow::HoverText() const { return FHover->text(); }

void TAtlasWindow::ShowHover(int aRule) {
  FHover->setText(aRule < 0 ? QString() : RuleText(static_cast<TRuleNumber>(aRule)));
}

}  // namespace tevix
