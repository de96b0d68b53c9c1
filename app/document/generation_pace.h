#pragma once
// How fast the pattern runs, apart from how fast the cube turns, as Life
// programs set it: a rate in generations a second and a step of 2^k
// generations a frame (each time the views show one). The rate's lowest
// setting, DecRate, leaves the pace to the turning ticks, one frame every
// "dec" ticks, as the window always ran; its highest, FastestRate, is as
// fast as the cube allows: the next frame as soon as the last one is shown.
//
// While the pattern runs at a rate, the pace says when a frame is due
// (FrameDue); the window computes it, shows it and tells Shown. The next
// frame is due one frame's time after the last one was, or at once when the
// cube took longer: a slow cube runs as fast as it can, never in bursts.
// Shown frames are also counted, for the rate the status line reports.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

namespace tevix {

class TGenerationPace : public QObject {
  Q_OBJECT

 public:
  static constexpr int DecRate = 0;
  static constexpr int HighestRate = 1000;
  static constexpr int FastestRate = HighestRate + 1;
  static constexpr int MostStepExponent = 16;

  explicit TGenerationPace(QObject* aParent = nullptr);

  // Generations a second: DecRate, 1 to HighestRate, or FastestRate; others
  // are brought into that range.
  [[nodiscard]] int Rate() const { return FRate; }
  void SetRate(int aRate);
  // The step is 2^StepExponent generations, 0 to MostStepExponent.
  [[nodiscard]] int StepExponent() const { return FStepExponent; }
  void SetStepExponent(int anExponent);
  [[nodiscard]] std::uint64_t Step() const { return std::uint64_t{1} << FStepExponent; }
  // The next rate up or down the ladder 1, 2, 5, 10, 20, 30, 60, 100 ...
  // 1000 (dec below it, max above), from whatever rate is set.
  void Faster();
  void Slower();

  // The pattern runs (at any rate, DecRate included).
  [[nodiscard]] bool Running() const { return FRunning; }
  void SetRunning(bool aRunning);
  // A frame is due and not yet shown; never at DecRate.
  [[nodiscard]] bool Due() const { return FDue; }
  // The window showed a frame of aGenerations (at any rate); 0 when it
  // could not run the frame due, which passes.
  void Shown(std::uint64_t aGenerations);
  // Generations a second over the frames of about the last second; none
  // before two frames were shown since the pattern started.
  [[nodiscard]] std::optional<double> Measured() const;

  // The rate after aRate up or down the ladder.
  [[nodiscard]] static int FasterRate(int aRate);
  [[nodiscard]] static int SlowerRate(int aRate);
  // The rate as the rate box writes it: "dec", "20", "max".
  [[nodiscard]] static QString RateText(int aRate);
  // For the status line while the pattern runs at a pace of its own:
  // "evolving 58 gen/s", "evolving 731 gen/s (max), step 8"; empty while it
  // does not, or runs at the rate dec a generation a frame.
  [[nodiscard]] QString StatusText() const;

 signals:
  void FrameDue();
  // The rate, the step or whether the pattern runs.
  void Changed();

 private:
  // The next frame due one frame's time after the last one was, or at once.
  void Schedule();
  [[nodiscard]] double FrameMilliseconds() const;

  int FRate = DecRate;
  int FStepExponent = 0;
  bool FRunning = false;
  bool FDue = false;
  QTimer FClock;
  QElapsedTimer FSince;       // started with the pace
  qint64 FLastDue = 0;        // milliseconds since FSince
  std::deque<std::pair<qint64, std::uint64_t>> FFrames;  // shown: when, generations
};

}  // namespace tevix
