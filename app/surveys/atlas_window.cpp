#include "app/surveys/atlas_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <thread>

#include "render/atlas_map.h"
#include "engine/support/text_utils.h"

namespace tevix {

TAtlasMapView::TAtlasMapView(bool aUseCount8, QWidget* aParent)
    : QWidget(aParent), FSide(AtlasMapSideOf(aUseCount8)), FScale(aUseCount8 ? 1 : 2) {
  setFixedSize(FSide * FScale, FSide * FScale);
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
}

void TAtlasMapView::SetMap(const QImage& aMap) {
  FMap = aMap;
  update();
}

void TAtlasMapView::SetCurrentRule(TRuleNumber aRule) {
  if (aRule == FCurrentRule) return;
  FCurrentRule = aRule;
  update();
}

std::optional<TRuleNumber> TAtlasMapView::RuleAt(QPoint aPoint) const {
  const int x = aPoint.x() / FScale;
  const int y = aPoint.y() / FScale;
  if (aPoint.x() < 0 || aPoint.y() < 0 || x >= FSide || y >= FSide) return std::nullopt;
  return RuleAtPixel(x, y);
}

QPoint TAtlasMapView::CentreOf(TRuleNumber aRule) const {
  const QPoint pixel = PixelOfRule(aRule);
  return {pixel.x() * FScale + FScale / 2, pixel.y() * FScale + FScale / 2};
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
      FThreads(aThreads > 0 ? aThreads : static_cast<int>(std::max(1U, std::thread::hardware_concurrency()))),
      FMapView(new TAtlasMapView(aSetup.UseCount8, this)),
      FHover(new QLabel(this)),
      FStatus(new QLabel(this)),
      FProgress(new QProgressBar(this)),
      FOutOfDateNote(new QLabel(tr("The cube has changed since: the map shows it as it was."), this)),
      FRecompute(new QPushButton(tr("&Recompute"), this)),
      FCancelButton(new QPushButton(tr("C&ancel"), this)) {
  setWindowTitle(tr("Atlas of the %1 rules").arg(aSetup.RedLayer ? tr("red") : tr("green")));
  auto* legend = new QLabel(Legend(), this);
  legend->setTextFormat(Qt::RichText);
  FHover->setMinimumHeight(FHover->fontMetrics().height() * 2);
  FHover->setWordWrap(true);
  FMapView->setToolTip(tr("Each pixel is a rule: births across, deaths down. Click one to run it."));
  FProgress->setToolTip(tr("Rules run so far"));
  FOutOfDateNote->setWordWrap(true);
  FRecompute->setToolTip(tr("Run every rule again from the cube as it is now"));
  FCancelButton->setToolTip(tr("Stop running the rules; the map keeps those finished"));
  auto* close = new QPushButton(tr("&Close"), this);
  close->setToolTip(tr("Close the atlas (Esc, Ctrl+W)"));
  FRecompute->setObjectName(QStringLiteral("Recompute"));
  FCancelButton->setObjectName(QStringLiteral("Cancel"));
  close->setObjectName(QStringLiteral("Close"));
  for (QPushButton* button : {FRecompute, FCancelButton, close}) button->setAutoDefault(false);

  auto* outOfDate = new QHBoxLayout;
  outOfDate->addWidget(FOutOfDateNote, 1);
  outOfDate->addWidget(FRecompute);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FStatus, 1);
  buttons->addWidget(FCancelButton);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FMapView, 0, Qt::AlignHCenter);
  layout->addWidget(legend);
  layout->addWidget(FHover);
  layout->addLayout(outOfDate);
  layout->addWidget(FProgress);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  FStatus->setWordWrap(true);
  FOutOfDateNote->hide();
  FRecompute->hide();

  connect(FMapView, &TAtlasMapView::RuleHovered, this, &TAtlasWindow::ShowHover);
  connect(FMapView, &TAtlasMapView::RuleClicked, this, [this](int aRule) {
    SetCurrentRule(static_cast<TRuleNumber>(aRule));
    emit RuleChosen(FSetup.RedLayer, QString::fromStdString(CanonicalRuleString(static_cast<TRuleNumber>(aRule))));
  });
  connect(FRecompute, &QPushButton::clicked, this, &TAtlasWindow::RecomputeWanted);
  connect(FCancelButton, &QPushButton::clicked, this, &TAtlasWindow::Cancel);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  Start();
}

TAtlasWindow::~TAtlasWindow() { StopAndWait(); }

void TAtlasWindow::Start() {
  ++FRun;
  FCancel = false;
  FFailure.clear();
  FAtlas = TAtlas();
  FAtlas.Setup = FSetup;
  FAtlas.Results.resize(static_cast<std::size_t>(RuleNumberSpace(FSetup.UseCount8)));
  FMapView->SetMap(PaintAtlasMap(FAtlas));
  FMapView->SetCurrentRule(FSetup.CurrentRule);
  FProgress->setRange(0, RuleNumberSpace(FSetup.UseCount8));
  FProgress->setValue(0);

  // The rules in blocks of consecutive numbers, rows of the map, each handed
  // to the window as it finishes; posts of an earlier run are dropped.
  FThread = QThread::create([this, setup = FSetup, threads = FThreads, run = FRun] {
    const int space = RuleNumberSpace(setup.UseCount8);
    const int block = space / BlocksPerAtlas;
    try {
      for (int first = 0; first < space && !FCancel; first += block) {
        std::vector<TRuleNumber> rules(static_cast<std::size_t>(block));
        std::iota(rules.begin(), rules.end(), static_cast<TRuleNumber>(first));
        TAtlasRun work;
        work.Threads = threads;
        work.Cancel = &FCancel;
        work.Progress = [this, first, run](int aDone) {
          QMetaObject::invokeMethod(
              this, [this, run, done = first + aDone] { if (run == FRun) FProgress->setValue(done); },
              Qt::QueuedConnection);
        };
        const TAtlas part = ComputeAtlas(setup, rules, work);
        std::vector<TLaneCycle> results;
        results.reserve(rules.size());
        for (const TRuleNumber rule : rules) results.push_back(part.At(rule));
        QMetaObject::invokeMethod(
            this,
            [this, run, rules = std::move(rules), results = std::move(results)]() mutable {
              if (run == FRun) TakeBlock(std::move(rules), std::move(results));
            },
            Qt::QueuedConnection);
      }
    } catch (const std::exception& e) {
      FFailure = QString::fromStdString(e.what());
    }
  });
  connect(FThread, &QThread::finished, this, [this, run = FRun] {
    if (run == FRun) WorkEnded();
  });
  FThread->start(QThread::LowPriority);
  ShowState();
}

void TAtlasWindow::StopAndWait() {
  if (FThread == nullptr) return;
  FCancel = true;
  FThread->wait();
  delete FThread;
  FThread = nullptr;
}

void TAtlasWindow::Cancel() { FCancel = true; }

void TAtlasWindow::closeEvent(QCloseEvent* anEvent) {
  Cancel();
  anEvent->accept();
}

void TAtlasWindow::keyPressEvent(QKeyEvent* anEvent) {
  if (anEvent->matches(QKeySequence::Cancel) || anEvent->keyCombination() == (Qt::CTRL | Qt::Key_W)) {
    close();
    return;
  }
  QWidget::keyPressEvent(anEvent);
}

void TAtlasWindow::TakeBlock(std::vector<TRuleNumber> aRules, std::vector<TLaneCycle> aResults) {
  for (std::size_t i = 0; i < aRules.size(); ++i) FAtlas.Results[aRules[i]] = std::move(aResults[i]);
  FMapView->SetMap(PaintAtlasMap(FAtlas));
  emit MapUpdated();
}

void TAtlasWindow::WorkEnded() {
  FThread->wait();
  delete FThread;
  FThread = nullptr;
  if (!Cancelled() && FFailure.isEmpty()) FProgress->setValue(RuleNumberSpace(FSetup.UseCount8));
  ShowState();
  emit Finished();
}

void TAtlasWindow::SetCurrentRule(TRuleNumber aRule) {
  FSetup.CurrentRule = aRule;
  FAtlas.Setup.CurrentRule = aRule;
  FMapView->SetCurrentRule(aRule);
}

void TAtlasWindow::SetOutOfDate(bool anOutOfDate) {
  if (anOutOfDate == FOutOfDate) return;
  FOutOfDate = anOutOfDate;
  FOutOfDateNote->setVisible(anOutOfDate);
  FRecompute->setVisible(anOutOfDate);
}

void TAtlasWindow::Recompute(const TAtlasSetup& aSetup) {
  StopAndWait();
  FSetup = aSetup;
  SetOutOfDate(false);
  Start();
}

void TAtlasWindow::ShowState() {
  FStatus->setText(StatusText());
  FCancelButton->setEnabled(Running());
}

QString TAtlasWindow::StatusText() const {
  if (Running())
    return tr("Running every rule to its cycle, up to %1 generations ...")
        .arg(QString::fromStdString(GroupedNumber(FSetup.MaxGenerations)));
  if (!FFailure.isEmpty()) return tr("The atlas failed: %1").arg(FFailure);
  if (Cancelled()) return tr("Cancelled.");
  return tr("Every rule within %1 generations. Click a rule to load it.")
      .arg(QString::fromStdString(GroupedNumber(FSetup.MaxGenerations)));
}

QString TAtlasWindow::RuleText(TRuleNumber aRule) const {
  const std::string canonical = CanonicalRuleString(aRule);
  return QStringLiteral("rule %1 · %2 · %3 · %4")
      .arg(QString::fromStdString(GroupedNumber(aRule)), QString::fromStdString(BirthSurvivalText(aRule, FSetup.UseCount8)),
           canonical.empty() ? tr("(no entry)") : QString::fromStdString(canonical),
           QString::fromStdString(VerdictText(FSetup, aRule, FAtlas.At(aRule))));
}

QString TAtlasWindow::HoverText() const { return FHover->text(); }

void TAtlasWindow::ShowHover(int aRule) {
  FHover->setText(aRule < 0 ? QString() : RuleText(static_cast<TRuleNumber>(aRule)));
}

}  // namespace tevix
