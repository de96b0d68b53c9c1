// The animation: the tick, the turn about three axes kept in [0, 360), the
// decimation counter and one generation.

#include <cmath>
#include <limits>

#include "app/document/cube_automaton.h"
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
  if (!FRunning) return;
  Spin(FSpeed);
  if (!FUseDecimation) return;
  // Stays at the smallest int rather than wrapping round to the largest: any
  // count at or below 0 runs a generation all the same.
  if (FAniCounter != std::numeric_limits<int>::min()) --FAniCounter;
  if (FAniCounter > 0) return;
  if (!FAutomaton->IsTree()) {
    // The tick never waits for a generation of a large cube: it turns the
    // cube and shows the latest generation computed.
    EvolveInBackground();
    return;
  }
  Undoable(tr("Generation"), [this] {
    // The cells and their count reach the pieces together.
    const TCubeModel::TBatch batch(FModel);
    NextGeneration();
    FAniCounter = FDecimation;
    SetGenerations(FGenerations + 1);
  });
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
  return FRunning && FUseDecimation && FAniCounter <= 0 && !FStroking && !recording;
}

void TForm3DMain::EvolveInBackground() {
  // A stroke holds the cells still until it ends.
  if (FStroking) return;
  if (!FAutomaton->NextReady()) {
    FAutomaton->ComputeNext();
    return;
  }
  Undoable(tr("Generation"), [this] {
    FAutomaton->TakeNext();
    FAniCounter = FDecimation;
    ShowNextGeneration();
  });
  // The next one is worked out while this one is shown, so it is ready by
  // the tick that wants it.
  FAutomaton->ComputeNext();
}

void TForm3DMain::ShowNextGeneration() {
  const TCubeModel::TBatch batch(FModel);
  PaintCube();
  SetGenerations(FGenerations + 1);
}
}  // namespace tevix
