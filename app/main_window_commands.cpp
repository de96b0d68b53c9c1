// The window's wiring of its commands: the actions and their keys, the undo
// history, the status line with its cycle verdict and the help panel over
// the 3D view, the drag turns, the rule fields and the atlas windows. The
// pieces hold the logic; this file only creates them and connects them to
// the setters and commands.

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "atlas_window.h"
#include "cube_state.h"
#include "cycle_status.h"
#include "help_overlay.h"
#include "identity.h"
#include "main_window.h"
#include "rule_field.h"
#include "scene_math.h"
#include "status_overlay.h"
#include "undo_history.h"
#include "viewport3d.h"

namespace tevix {

namespace {

// The speed bar's range.
constexpr float SlowestSpeed = -10.0F;
constexpr float FastestSpeed = 10.0F;

}  // namespace

// BuildCommands must run before BindCommands, because the bindings dereference FUndo, FActions and
// FHelp, which are only created here.
void TForm3DMain::BuildCommands() {
  // The history stores and restores the window through these two callbacks, so whatever
  // TakeSnapshot leaves out is never undone.
  FUndo = std::make_unique<TUndoHistory>([this] { return TakeSnapshot(); },
                                         [this](const TWindowSnapshot& aSnapshot) { RestoreSnapshot(aSnapshot); });
  FActions = CreateWindowActions(this);
  // Both overlays are given the viewport as their widget, so they appear over the 3D view; the
  // help panel also gets the window.
  FStatus = new TStatusOverlay(Viewport3D);
  FCycle = std::make_unique<TCycleStatus>();
  FHelp = new THelpOverlay(Viewport3D, this);
  FHelp->SetAbout(AboutLine());
  // Each TRuleField makes its edit its QValidator parent and installs itself on that edit, so the
  // returned pointer is not kept.
  new TRuleField(EditRuleStrGreen);
  new TRuleField(EditRuleStrRed);
}

void TForm3DMain::BindCommands() {
  // The handler is generic so that each lambda keeps its own type; every action's handler is
  // wrapped in GuardedSlot before it is connected to triggered.
  const auto on = [this](QAction* anAction, auto aHandler) {
    connect(anAction, &QAction::triggered, this, GuardedSlot(aHandler));
  };
  on(FActions.NextGeneration, [this] { StepGeneration(); });
  // These actions click their buttons, so a key press runs whatever the button is connected to.
  on(FActions.RunStop, [this] { ButtonRunStop->click(); });
  on(FActions.Load, [this] { ButtonLoad->click(); });
  on(FActions.Save, [this] { ButtonSave->click(); });
  on(FActions.Exit, [this] { ButtonExit->click(); });
  on(FActions.Clear, [this] { ButtonClear->click(); });
  on(FActions.Faster, [this] { ChangeSpeedBy(1.0F); });
  on(FActions.Slower, [this] { ChangeSpeedBy(-1.0F); });
  on(FActions.StartUpView, [this] { ShowStartUpView(); });
  on(FActions.Undo, [this] { Undo(); });
  on(FActions.Redo, [this] { Redo(); });
  on(FActions.Help, [this] { FHelp->Toggle(); });
  on(FActions.AtlasGreen, [this] { OpenAtlas(false); });
  on(FActions.AtlasRed, [this] { OpenAtlas(true); });
  QUndoStack& stack = FUndo->Stack();
  // The enabled states are set once from the stack as it is now, then kept in step by the two
  // signals; without these calls the actions would show a stale state until the stack's first
  // change.
  FActions.Undo->setEnabled(stack.canUndo());
  FActions.Redo->setEnabled(stack.canRedo());
  connect(&stack, &QUndoStack::canUndoChanged, FActions.Undo, &QAction::setEnabled);
  connect(&stack, &QUndoStack::canRedoChanged, FActions.Redo, &QAction::setEnabled);

  connect(Viewport3D, &TViewport3D::DragTurned, this,
          GuardedSlot([this](float aDegreesX, float aDegreesY, float aDegreesZ) {
            // A drag reports turns about all three axes, applied in the order X, Y, Z.
            RotateX(aDegreesX);
            RotateY(aDegreesY);
            RotateZ(aDegreesZ);
          }));
}

void TForm3DMain::Undoable(const QString& aText, const std::function<void()>& aChange) {
  FUndo->Record(aText, aChange);
}

// The snapshot holds the cube's state, the generation count, both rule strings and the two rule
// flags; speed, rotation, view and palette are not in it, so undo and redo leave them alone.
TWindowSnapshot TForm3DMain::TakeSnapshot() const {
  return {StateOf(*FCube), FGenerations, FRuleStrGreen, FRuleStrRed, FUseRedRule, FUse1ForMissing};
}

// Rules and flags are set first, then the cube's state and the count, and a single PaintCube at
// the end shows the result.
void TForm3DMain::RestoreSnapshot(const TWindowSnapshot& aSnapshot) {
  SetRuleStrGreen(aSnapshot.RuleStrGreen);
  SetRuleStrRed(aSnapshot.RuleStrRed);
  SetUseRedRule(aSnapshot.UseRedRule);
  SetUse1ForMissing(aSnapshot.Use1ForMissing);
  ApplyState(*FCube, aSnapshot.State);
  SetGenerations(aSnapshot.Generations);
  PaintCube();
}

void TForm3DMain::UpdateStatus() {
  // Returns at once when called before BuildCommands created the overlay or before the cube
  // exists.
  if (FStatus == nullptr || !FCube) return;
  const TCubeSetup setup = SetupOf(*FCube);
  FStatus->SetCounts(FGenerations, setup.State.GreenCount(), setup.State.RedCount());
  // The verdict is replaced only when Show reports something to show; otherwise the previous
  // verdict stays on the line.
  if (FCycle->Show(FGenerations, setup)) FStatus->SetVerdict(QString::fromStdString(FCycle->Text()));
}

void TForm3DMain::StepGeneration() {
  // The step and the count increment form one recorded change, so one undo takes back both.
  Undoable(tr("Generation"), [this] {
    NextGeneration();
    SetGenerations(FGenerations + 1);
  });
}

void TForm3DMain::ChangeRuleString(bool aRed, const QString& aText) {
  // Birth/survival notation is turned into the canonical rule string here; other text passes
  // through unchanged.
  const QString rule = RuleStringFromInput(aText);
  Undoable(tr("Rule"), [&] { aRed ? SetRuleStrRed(rule) : SetRuleStrGreen(rule); });
}

void TForm3DMain::OpenAtlas(bool aRedLayer) {
  // Each call opens another atlas window for the chosen layer, and that window deletes itself when
  // closed; a rule picked in it goes through ChangeRuleString and so onto the undo history.
  auto* atlas = new TAtlasWindow(AtlasSetupOf(*FCube, aRedLayer), 0, this);
  atlas->setAttribute(Qt::WA_DeleteOnClose);
  connect(atlas, &TAtlasWindow::RuleChosen, this, GuardedSlot([this](bool aRed, const QString& aRule) {
            ChangeRuleString(aRed, aRule);
          }));
  atlas->show();
}

void TForm3DMain::Undo() {
  SetRunning(false);
  FUndo->Undo();
}

void TForm3DMain::Redo() {
  SetRunning(false);
  FUndo->Redo();
}

// One step per press, clamped to the speed bar's range: 9.5 + 1 gives 10, and -10 - 1 stays -10.
void TForm3DMain::ChangeSpeedBy(float aStep) { SetSpeed(std::clamp(FSpeed + aStep, SlowestSpeed, FastestSpeed)); }

void TForm3DMain::ShowStartUpView() {
  // The view is reset to a default TCubeView, then its three angles are passed to the rotation
  // setters so that the window's rotation matches the reset view.
  CubeView() = TCubeView();
  SetRotX(CubeView().RotationAngleX());
  SetRotY(CubeView().RotationAngleY());
  SetRotZ(CubeView().RotationAngleZ());
  Viewport3D->update();
}

}  // namespace tevix
