// The animation: the tick, the turn about three axes kept in [0, 360), the
// decimation counter, and the frames of generations the pattern runs in,
// on the ticks or at the pace's rate.

#include <cmath>
#include <limits>

#include "app/document/cube_automaton.h"
#include "app/document/generation_pace.h"
#include "app/workbench/gif_recorder.h"
#include "app/workbench/view_capture.h"
#include "app/window/main_window.h"
#include "app/views/scene_math.h"

namespace tevix {

namespace {

// v minus v truncated towards zero: keeps the sign of v.
double Frac(double v) { return v - std::trunc(v); }

}  // namespace

void TForm3DMain::TimerAnimationTimer() { Animate(); }

void TForm3DMain::Animate() {
  if (FRunning) Spin(FSpeed);
  // At a rate of its own the pattern runs when the pace says.
  if (!PatternRuns() || FPace->Rate() != TGenerationPace::DecRate) return;
  // Stays at the smallest int rather than wrapping round to the largest: any
  // count at or below 0 runs a generation all the same.
  if (FAniCounter != std::numeric_limits<int>::min()) --FAniCounter;
  if (FAniCounter > 0) return;
  RunFrame();
}

void TForm3DMain::Spin(float aSpeed) {
  const double speed = aSpeed;
  RotateX(aSpeed);
  RotateY(static_cast<float>(speed * -1.712));
  RotateZ(static_cast<float>(speed * 0.431));
}

// One turn about one axis, kept in [0, 360) with 32-bit rounding at each step.
template <typename TSetter>
void TForm3DMain::RotateAxis(float aDegrees, float (TCubeView::*aGet)() const,
                             void (TCubeView::*aSet)(float), TSetter aSetter) {
  TCubeView& view = CubeView();
  const auto a = static_cast<float>(static_cast<double>((view.*aGet)()) + static_cast<double>(aDegrees));
  const auto b = static_cast<float>(Frac(static_cast<double>(a) / 360.0) * 360.0);
  const auto c = static_cast<float>(static_cast<double>(b) + 360.0);
  const auto n = static_cast<float>(Frac(static_cast<double>(c) / 360.0) * 360.0);
  (view.*aSet)(n);
  (this->*aSetter)((view.*aGet)());
}

void TForm3DMain::RotateX(float aDegrees) {
  RotateAxis(aDegrees, &TCubeView::RotationAngleX, &TCubeView::SetRotationAngleX, &TForm3DMain::SetRotX);
}

void TForm3DMain::RotateY(float aDegrees) {
  RotateAxis(aDegrees, &TCubeView::RotationAngleY, &TCubeView::SetRotationAngleY, &TForm3DMain::SetRotY);
}

void TForm3DMain::RotateZ(float aDegrees) {
  RotateAxis(aDegrees, &TCubeView::RotationAngleZ, &TCubeView::SetRotationAngleZ, &TForm3DMain::SetRotZ);
}

void TForm3DMain::NextGeneration() {
  FAutomaton->Process();
  PaintCube();
}

bool TForm3DMain::GenerationDue() const {
  // A recording steps the cube itself.
  const bool recording = FCapture != nullptr && FCapture->Recorder().Recording();
  if (!PatternRuns() || FStroking || recording) return false;
  return FPace->Rate() == TGenerationPace::DecRate ? FAniCounter <= 0 : FPace->Due();
}

void TForm3DMain::RunFrame() {
  if (!FAutomaton->IsTree()) {
    // The window never waits for a frame of a large cube: it turns the cube
    // and shows the latest frame computed.
    EvolveInBackground();
    return;
  }
  const std::uint64_t step = FPace->Step();
  Undoable(step == 1 ? tr("Generation") : tr("Generations"), [&] {
    const TCubeModel::TBatch batch(FModel);
    FAutomaton->Process(step);
    FAniCounter = FDecimation;
    PaintCube();
    SetGenerations(FGenerations + step);
  });
  FPace->Shown(step);
}

void TForm3DMain::EvolveInBackground() {
  // A stroke holds the cells still until it ends.
  if (FStroking) return;
  if (!FAutomaton->NextReady()) {
    FAutomaton->ComputeNext(FPace->Step());
    return;
  }
  std::uint64_t taken = 0;
  Undoable(FPace->Step() == 1 ? tr("Generation") : tr("Generations"), [&] {
    taken = FAutomaton->TakeNext();
    FAniCounter = FDecimation;
    ShowFrame(taken);
  });
  FPace->Shown(taken);
  // The next one is worked out while this one is shown, so it is ready by
  // the time the pace wants it.
  FAutomaton->ComputeNext(FPace->Step());
}

void TForm3DMain::ShowFrame(std::uint64_t aGenerations) {
  const TCubeModel::TBatch batch(FModel);
  PaintCube();
  SetGenerations(FGenerations + aGenerations);
}

void TForm3DMain::UpdatePace() {
  if (FPace != nullptr) FPace->SetRunning(PatternRuns());
}
}  // namespace tevix
