// The window's commands: face presses and clicks on cells, clear, one
// generation, rule changes, undo and redo, the speed keys and the start-up
// view. Each is a few of the window's own operations and setters in a row;
// the undoable ones run inside one step of the undo history.

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "app/surveys/census_window.h"
#include "app/document/cube_automaton.h"
#include "app/document/generation_pace.h"
#include "engine/cube/cube_state.h"
#include "app/widgets/cube_status.h"
#include "app/window/main_window.h"
#include "app/views/net_view.h"
#include "app/workbench/pattern_clipboard.h"
#include "app/widgets/rule_field.h"
#include "app/views/scene_math.h"
#include "app/workbench/undo_history.h"
#include "app/views/viewport3d.h"

namespace tevix {

namespace {

// The speed bar's range.
constexpr float SlowestSpeed = -10.0F;
constexpr float FastestSpeed = 10.0F;

}  // namespace

void TForm3DMain::EditRuleStrGreenChange() { ChangeRuleString(false, FStrip.EditRuleStrGreen->text()); }

void TForm3DMain::EditRuleStrRedChange() { ChangeRuleString(true, FStrip.EditRuleStrRed->text()); }

namespace {

TCubeStatus::TTopic RuleTopic(bool aRed) { return aRed ? TCubeStatus::TTopic::RedRule : TCubeStatus::TTopic::GreenRule; }

}  // namespace

void TForm3DMain::TellRuleRefused(bool aRed, const QString& aReason) {
  FCubeStatus->TellAbout(RuleTopic(aRed),
                         (aRed ? tr("Red rule not applied: %1") : tr("Green rule not applied: %1")).arg(aReason));
}

void TForm3DMain::WithdrawRuleRefused(bool aRed) { FCubeStatus->Withdraw(RuleTopic(aRed)); }

void TForm3DMain::GiveKeysToView() {
  (FViews->Shown() == TViewKind::Net ? static_cast<QWidget*>(FNetView) : Viewport3D)->setFocus(Qt::OtherFocusReason);
}

void TForm3DMain::SpinBoxDecimationChange() {
  // The default rounding mode sends halves to the even neighbour.
  SetDecimation(static_cast<int>(std::nearbyint(FStrip.SpinBoxDecimation->value())));
}

void TForm3DMain::ClearCube() {
  FAutomaton->Clear();
  SetGenerations(0);
  PaintCube();
}

void TForm3DMain::FaceMouseDown(int aFace, Qt::MouseButton /*aButton*/, Qt::KeyboardModifiers aShift, float X,
                                float Y) {
  // Nothing on the rim, outside the face picture's cells.
  if (const auto cell = CellAtSurface(FModel.Size(), aFace, X, Y)) FlipCell(*cell, aShift);
}

void TForm3DMain::CellClicked(const TCellAddress& aCell, Qt::KeyboardModifiers aShift) {
  // A pattern held for pasting is laid down where the click is.
  if (FPatterns->Holding()) {
    PlacePattern(aCell);
    return;
  }
  Undoable(tr("Flip"), [&] { FlipCell(aCell, aShift); });
}

void TForm3DMain::FlipCell(const TCellAddress& aCell, Qt::KeyboardModifiers aShift) {
  if (aShift.testFlag(Qt::ControlModifier)) {
    const TNeighbours neighbours = NeighboursOf(FAutomaton->Size(), aCell);
    for (int i = 0; i < neighbours.Count; ++i) FAutomaton->Flip(neighbours.Cells[static_cast<std::size_t>(i)]);
  } else {
    FAutomaton->Flip(aCell);
  }
  PaintCube();
}

void TForm3DMain::Undoable(const QString& aText, const std::function<void()>& aChange) {
  FUndo->Record(aText, aChange);
}

void TForm3DMain::RestoreSnapshot(const TCubeSnapshot& aSnapshot) {
  const TCubeModel::TBatch batch(FModel);
  SetRuleStrGreen(aSnapshot.RuleStrGreen);
  SetRuleStrRed(aSnapshot.RuleStrRed);
  SetUseRedRule(aSnapshot.UseRedRule);
  SetUse1ForMissing(aSnapshot.Use1ForMissing);
  SetUseCount8(aSnapshot.UseCount8);
  FAutomaton->SetGrid(aSnapshot.Grid);
  SetGenerations(aSnapshot.Generations);
  PaintCube();
}

void TForm3DMain::OpenCensusFile(const QString& aFileName) {
  connect(OpenCensus(aFileName, this), &TCensusWindow::StateChosen, this,
          GuardedSlot([this](const TCensusChoice& aChoice) { LoadCensusChoice(aChoice); }));
}

void TForm3DMain::LoadCensusChoice(const TCensusChoice& aChoice) {
  SetRunning(false);
  SetEvolving(false);
  Undoable(tr("Census"), [&] { RestoreSnapshot(aChoice.Snapshot); });
  FCubeStatus->Tell(aChoice.Note);
  activateWindow();
  raise();
}

void TForm3DMain::StepGeneration() {
  Undoable(tr("Generation"), [this] {
    // The cells and their count reach the pieces together.
    const TCubeModel::TBatch batch(FModel);
    NextGeneration();
    SetGenerations(FGenerations + 1);
  });
}

void TForm3DMain::ChangeRuleString(bool aRed, const QString& aText) {
  const TRuleChange change = RuleChangeOf(aText, FUseCount8);
  if (!change.Error.isEmpty()) {
    TellRuleRefused(aRed, change.Error);
    return;
  }
  WithdrawRuleRefused(aRed);
  // The option holds for both layers: the other rule may run otherwise too.
  const TCubeRules& rules = FModel.Rules();
  const TRuleNumber other = aRed ? rules.Green : rules.Red;
  const bool otherShown = !aRed || FUseRedRule;
  Undoable(tr("Rule"), [&] {
    aRed ? SetRuleStrRed(change.RuleString) : SetRuleStrGreen(change.RuleString);
    if (change.SwitchesCount8On) SetUseCount8(true);
  });
  QStringList notes;
  if (change.SwitchesCount8On) {
    QString note = tr("Count 8 went on: %1 needs it").arg(aText.trimmed());
    const std::string before = BirthSurvivalText(other, false);
    const std::string after = BirthSurvivalText(other, true);
    if (otherShown && before != after)
      note += tr("; the %1 rule now runs as %2 (was %3)")
                  .arg(aRed ? tr("green") : tr("red"), QString::fromStdString(after), QString::fromStdString(before));
    notes << note;
  }
  if (!aRed) notes << LifeModeHint(aText);
  notes.removeAll(QString());
  if (!notes.isEmpty()) FCubeStatus->Tell(notes.join(QStringLiteral("; ")));
}

void TForm3DMain::Undo() {
  SetRunning(false);
  SetEvolving(false);
  EndStroke();
  FUndo->Undo();
  // A run's outcome (and how to undo it) is old news.
  FCubeStatus->Withdraw(TCubeStatus::TTopic::Run);
}

void TForm3DMain::Redo() {
  SetRunning(false);
  SetEvolving(false);
  EndStroke();
  FUndo->Redo();
  FCubeStatus->Withdraw(TCubeStatus::TTopic::Run);
}

void TForm3DMain::ChangeSpeedBy(float aStep) { SetSpeed(std::clamp(FSpeed + aStep, SlowestSpeed, FastestSpeed)); }

void TForm3DMain::StartOrStopPattern() {
  if (PatternRuns()) {
    SetEvolving(false);
    // The cube turns on, without the pattern.
    if (FRunning) SetUseDecimation(false);
  } else {
    SetEvolving(true);
  }
  TellPace();
}

void TForm3DMain::TellPace() {
  const int rate = FPace->Rate();
  const int ticks = std::max(1, FDecimation);
  QString pace = rate == TGenerationPace::FastestRate ? tr("as fast as the cube allows")
                 : rate != TGenerationPace::DecRate    ? tr("%L1 generations a second").arg(rate)
                 : ticks == 1 ? tr("a frame every tick of the turn (dec 1)")
                              : tr("a frame every %1 ticks of the turn (dec %1)").arg(ticks);
  if (FPace->Step() > 1) pace += tr(", %L1 generations a frame").arg(FPace->Step());
  const QString keys = tr("%1 and %2 change the rate, %3 and %4 the step")
                           .arg(KeyOf(FActions.FasterGenerations), KeyOf(FActions.SlowerGenerations),
                                KeyOf(FActions.LargerStep), KeyOf(FActions.SmallerStep));
  FCubeStatus->Tell(PatternRuns() ? tr("The pattern runs: %1 (%2 stops it; %3)").arg(pace, KeyOf(FActions.RunPattern), keys)
                                  : tr("The pattern stands still; %2 runs it: %1 (%3)")
                                        .arg(pace, KeyOf(FActions.RunPattern), keys));
}

void TForm3DMain::ShowStartUpView() {
  FNetView->ResetZoom();
  Viewport3D->SetCameraDistance(CameraDistance);
  CubeView() = TCubeView();
  SetRotX(CubeView().RotationAngleX());
  SetRotY(CubeView().RotationAngleY());
  SetRotZ(CubeView().RotationAngleZ());
  Viewport3D->update();
}

void TForm3DMain::RecordingStep() {
  // On screen a generation comes every decimation ticks, each turning the
  // cube by the speed.
  if (FRunning)
    for (int tick = 0; tick < std::max(1, FDecimation); ++tick) Spin(FSpeed);
  StepGeneration();
}

}  // namespace tevix
