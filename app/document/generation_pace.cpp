#include "app/document/generation_pace.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tevix {

namespace {

// The rates Faster and Slower step through, between dec and max.
constexpr std::array<int, 11> Ladder{1, 2, 5, 10, 20, 30, 60, 100, 200, 500, 1000};
static_assert(Ladder.back() == TGenerationPace::HighestRate);

// Frames counted for the measured rate.
constexpr qint64 MeasuredSpan = 1000;

}  // namespace

TGenerationPace::TGenerationPace(QObject* aParent) : QObject(aParent) {
  FClock.setSingleShot(true);
  FClock.setTimerType(Qt::PreciseTimer);
  FSince.start();
  connect(&FClock, &QTimer::timeout, this, [this] {
    if (!FRunning || FRate == DecRate) return;
    FDue = true;
    FLastDue = FSince.elapsed();
    emit FrameDue();
  });
}

void TGenerationPace::SetRate(int aRate) {
  aRate = std::clamp(aRate, DecRate, FastestRate);
  if (aRate == FRate) return;
  FRate = aRate;
  if (FRate == DecRate) {
    FClock.stop();
    FDue = false;
  } else if (FRunning && !FDue) {
    Schedule();
  }
  emit Changed();
}

void TGenerationPace::SetStepExponent(int anExponent) {
  anExponent = std::clamp(anExponent, 0, MostStepExponent);
  if (anExponent == FStepExponent) return;
  FStepExponent = anExponent;
  if (FRunning && !FDue && FRate != DecRate) Schedule();
  emit Changed();
}

int TGenerationPace::FasterRate(int aRate) {
  if (aRate <= DecRate) return Ladder.front();
  const auto* next = std::upper_bound(Ladder.begin(), Ladder.end(), aRate);
  return next == Ladder.end() ? FastestRate : *next;
}

int TGenerationPace::SlowerRate(int aRate) {
  if (aRate >= FastestRate) return Ladder.back();
  const auto* at = std::lower_bound(Ladder.begin(), Ladder.end(), aRate);
  return at == Ladder.begin() ? DecRate : *(at - 1);
}

void TGenerationPace::Faster() { SetRate(FasterRate(FRate)); }

void TGenerationPace::Slower() { SetRate(SlowerRate(FRate)); }

void TGenerationPace::SetRunning(bool aRunning) {
  if (aRunning == FRunning) return;
  FRunning = aRunning;
  FFrames.clear();
  FDue = false;
  FClock.stop();
  if (FRunning && FRate != DecRate) {
    // The first frame at once.
    FLastDue = FSince.elapsed() - static_cast<qint64>(FrameMilliseconds());
    Schedule();
  }
  emit Changed();
}

double TGenerationPace::FrameMilliseconds() const {
  if (FRate == FastestRate || FRate == DecRate) return 0.0;
  return 1000.0 * static_cast<double>(Step()) / FRate;
}

void TGenerationPace::Schedule() {
  const double wait = static_cast<double>(FLastDue) + FrameMilliseconds() - static_cast<double>(FSince.elapsed());
  FClock.start(static_cast<int>(std::clamp(std::ceil(wait), 0.0, 1.0e9)));
}

void TGenerationPace::Shown(std::uint64_t aGenerations) {
  // A frame of none is one that could not run (a stroke held the cells).
  if (aGenerations > 0) {
    const qint64 now = FSince.elapsed();
    FFrames.emplace_back(now, aGenerations);
    while (FFrames.size() > 2 && now - FFrames[1].first >= MeasuredSpan) FFrames.pop_front();
  }
  if (!FDue) return;
  FDue = false;
  if (FRunning) Schedule();
}

std::optional<double> TGenerationPace::Measured() const {
  if (FFrames.size() < 2) return std::nullopt;
  const qint64 span = FFrames.back().first - FFrames.front().first;
  if (span <= 0) return std::nullopt;
  std::uint64_t generations = 0;
  // The first frame's generations came before the span began.
  for (std::size_t i = 1; i < FFrames.size(); ++i) generations += FFrames[i].second;
  return static_cast<double>(generations) * 1000.0 / static_cast<double>(span);
}

QString TGenerationPace::RateText(int aRate) {
  if (aRate <= DecRate) return tr("dec");
  if (aRate >= FastestRate) return tr("max");
  return QString::number(aRate);
}

QString TGenerationPace::StatusText() const {
  // On the turning ticks one by one, the pattern runs as it always has, and
  // the status line stays as it was.
  if (!FRunning || (FRate == DecRate && FStepExponent == 0)) return {};
  QString text = tr("evolving");
  if (const auto measured = Measured()) text += tr(" %L1 gen/s").arg(std::lround(*measured));
  if (FRate == FastestRate) text += tr(" (max)");
  if (FStepExponent > 0) text += tr(", step %L1").arg(Step());
  return text;
}

}  // namespace tevix
