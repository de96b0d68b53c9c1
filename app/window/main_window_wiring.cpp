// The window's wiring: the layout (the control strip, then the view area),
// the pieces, and every connection between controls, actions, views and
// pieces. The pieces hold the logic; this file only creates them and
// connects them to the setters and commands.

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <functional>

#include "app/surveys/atlas_launcher.h"
#include "app/surveys/atlas_window.h"
#include "app/surveys/census_window.h"
#include "app/document/generation_pace.h"
#include "render/cube_painter.h"
#include "app/widgets/cube_status.h"
#include "app/widgets/float_track_bar.h"
#include "app/widgets/help_overlay.h"
#include "app/widgets/live_tool_tip.h"
#include "app/views/cell_labels.h"
#include "app/widgets/pace_boxes.h"
#include "app/window/identity.h"
#include "app/window/keys_after_dialogs.h"
#include "app/window/main_window.h"
#include "app/views/net_view.h"
#include "app/widgets/rule_field.h"
#include "app/widgets/settings_dialogs.h"
#include "app/widgets/status_overlay.h"
#include "app/workbench/undo_history.h"
#include "app/workbench/view_capture.h"
#include "app/views/viewport3d.h"

namespace tevix {

// Builds the window's one vertical layout: the strip on top, then the 3D view taking all spare
// height through stretch 1.
void TForm3DMain::BuildLayout() {
  setWindowTitle(QStringLiteral("Tevix 3D"));
  resize(ClientWidth, ClientHeight);

  // Zero margins and spacing put the strip and the view edge to edge with the window.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* panel = new TStripPanel(this);
  layout->addWidget(panel);
  // Before the strip's controls in the focus chain.
  Viewport3D = new TViewport3D(this);
  // Viewport3D is created and added before the strip's controls are built.
  Viewport3D->setObjectName(QStringLiteral("Viewport3D"));
  layout->addWidget(Viewport3D, 1);
  // FStrip is filled here. BuildPieces reads its rule edits, so this method must run first.
  FStrip = BuildControlStrip(panel);
  // The minimum width is the larger of the fixed minimum and the strip's own hint. The minimum
  // height is the strip's height at that width, from heightForWidth, plus MinimumViewHeight, so
  // the view keeps at least that much room.
  const int minimumWidth = std::max(MinimumClientWidth, panel->minimumSizeHint().width());
  setMinimumSize(minimumWidth, panel->heightForWidth(minimumWidth) + MinimumViewHeight);

  // StrongFocus lets the view take keys from both tab and click, and the view starts with the
  // focus.
  Viewport3D->setFocusPolicy(Qt::StrongFocus);
  Viewport3D->setFocus();
}

void TForm3DMain::BuildPieces() {
  // The undo history gets two callbacks: one takes a model snapshot and one restores a snapshot
  // through RestoreSnapshot.
  FUndo = std::make_unique<TUndoHistory>([this] { return FModel.Snapshot(); },
                                         [this](const TCubeSnapshot& aSnapshot) { RestoreSnapshot(aSnapshot); });
  FActions = CreateWindowActions(this);
  // The status overlay starts on Viewport3D. BindViews moves it over the view area.
  FStatus = new TStatusOverlay(Viewport3D);
  FCubeStatus = new TCubeStatus(FModel, *FStatus, this);
  FPace = new TGenerationPace(this);
  FPace->setObjectName(QStringLiteral("GenerationPace"));
  // Status messages follow the generation pace.
  FCubeStatus->FollowPace(*FPace);
  FHelp = new THelpOverlay(Viewport3D, this);
  FHelp->SetAbout(AboutLine());
  // The same TRuleField class serves both layers. Its last argument is false for green and true
  // for red, and that flag comes back as aRed in the field's signals.
  FRuleFieldGreen = new TRuleField(FStrip.EditRuleStrGreen, FModel, false);
  FRuleFieldRed = new TRuleField(FStrip.EditRuleStrRed, FModel, true);
}

void TForm3DMain::BindControls() {
  // Every handler is wrapped in GuardedSlot through this helper.
  const auto guard = [this](auto aHandler) { return GuardedSlot(aHandler); };
  const TControlStrip& s = FStrip;
  // Both rule fields share one set of handlers, and the bool each signal carries picks the layer.
  for (TRuleField* field : {FRuleFieldGreen, FRuleFieldRed}) {
    connect(field, &TRuleField::RuleEntered, this,
            guard([this](bool aRed, const QString&) { aRed ? EditRuleStrRedChange() : EditRuleStrGreenChange(); }));
    connect(field, &TRuleField::RuleRefused, this,
            guard([this](bool aRed, const QString& aReason) { TellRuleRefused(aRed, aReason); }));
    connect(field, &TRuleField::Reverted, this, guard([this](bool aRed) { WithdrawRuleRefused(aRed); }));
    connect(field, &TRuleField::KeysReturned, this, guard([this] { GiveKeysToView(); }));
  }
  connect(s.SpinBoxDecimation, &QDoubleSpinBox::valueChanged, this,
          guard([this](double) { SpinBoxDecimationChange(); }));
  // A decimation read from the INI beyond the box's range shows clamped; a
  // value confirmed in the box then takes effect though the box's value
  // itself did not change.
  connect(s.SpinBoxDecimation, &QDoubleSpinBox::editingFinished, this,
          guard([this] { SpinBoxDecimationChange(); }));
  // Strip controls map one to one onto the setters.
  connect(s.TrackBarSpeed, &TFloatTrackBar::ValueChanged, this, guard([this](float v) { SetSpeed(v); }));
  connect(s.SpinBoxRate, &QSpinBox::valueChanged, this, guard([this](int v) { SetGenerationRate(v); }));
  connect(s.SpinBoxStep, &QSpinBox::valueChanged, this, guard([this](int v) { SetStepExponent(v); }));
  // The blockers stop setValue from firing valueChanged. Without them, a pace change would be fed
  // back into SetGenerationRate and SetStepExponent.
  connect(FPace, &TGenerationPace::Changed, this, [this] {
    const QSignalBlocker rate(FStrip.SpinBoxRate);
    const QSignalBlocker step(FStrip.SpinBoxStep);
    FStrip.SpinBoxRate->setValue(FPace->Rate());
    FStrip.SpinBoxStep->setValue(FPace->StepExponent());
  });
  // A frame the pattern cannot run now (a stroke holds the cells) passes.
  connect(FPace, &TGenerationPace::FrameDue, this, guard([this] { GenerationDue() ? RunFrame() : FPace->Shown(0); }));
  connect(s.TrackBarX, &TFloatTrackBar::ValueChanged, this, guard([this](float v) { SetRotX(v); }));
  connect(s.TrackBarY, &TFloatTrackBar::ValueChanged, this, guard([this](float v) { SetRotY(v); }));
  connect(s.TrackBarZ, &TFloatTrackBar::ValueChanged, this, guard([this](float v) { SetRotZ(v); }));
  connect(s.CheckBoxShowNumbers, &QCheckBox::toggled, this, guard([this](bool v) { SetShowNumbers(v); }));
  connect(s.CheckBoxUseBackground, &QCheckBox::toggled, this, guard([this](bool v) { SetUseBackground(v); }));
  // Of the check boxes, only the red rule and "1 for missing" are undoable steps.
  connect(s.CheckBoxUseRedRule, &QCheckBox::toggled, this,
          guard([this](bool v) { Undoable(tr("Use red rule"), [&] { SetUseRedRule(v); }); }));
  connect(s.CheckBoxUse1, &QCheckBox::toggled, this,
          guard([this](bool v) { Undoable(tr("1 for missing"), [&] { SetUse1ForMissing(v); }); }));
  connect(s.CheckBoxUseDecimation, &QCheckBox::toggled, this, guard([this](bool v) { SetUseDecimation(v); }));
  // The one button toggles between running and stopped through FRunning.
  connect(s.ButtonRunStop, &QPushButton::clicked, this, guard([this](bool) { SetRunning(!FRunning); }));
  // Clear, Load and Reset are each recorded as one undo step. For Load, the step wraps the whole
  // file dialog.
  connect(s.ButtonClear, &QPushButton::clicked, this,
          guard([this](bool) { Undoable(tr("Clear"), [this] { ClearCube(); }); }));
  connect(s.ButtonLoad, &QPushButton::clicked, this,
          guard([this](bool) { Undoable(tr("Load"), [this] { OpenFileDialog(); }); }));
  connect(s.ButtonSave, &QPushButton::clicked, this, guard([this](bool) { SaveSettingsDialog(); }));
  connect(s.ButtonReset, &QPushButton::clicked, this,
          guard([this](bool) { Undoable(tr("Reset"), [this] { ResetToLatestFile(); }); }));
  // Exit alone is not wrapped in GuardedSlot.
  connect(s.ButtonExit, &QPushButton::clicked, this, [this] { close(); });
  connect(&TimerAnimation, &QTimer::timeout, this, guard([this] { TimerAnimationTimer(); }));
  connect(Viewport3D, &TViewport3D::CellClicked, this, guard([this](const TCellAddress& aCell,
                                                                   Qt::KeyboardModifiers aShift) {
            CellClicked(aCell, aShift);
          }));
  connect(Viewport3D, &TViewport3D::StrokeBegan, this, guard([this] { BeginStroke(); }));
  connect(Viewport3D, &TViewport3D::StrokeCells, this,
          guard([this](const QList<TCellAddress>& aCells) { StrokeCells(aCells); }));
  connect(Viewport3D, &TViewport3D::StrokeEnded, this, guard([this] { EndStroke(); }));
  // A drag turn applies all three axis rotations in X, Y, Z order.
  connect(Viewport3D, &TViewport3D::DragTurned, this,
          guard([this](float aDegreesX, float aDegreesY, float aDegreesZ) {
            RotateX(aDegreesX);
            RotateY(aDegreesY);
            RotateZ(aDegreesZ);
          }));
}

// Many keys only click the strip's buttons, so a key and its button share one path, undo steps
// included.
void TForm3DMain::BindCommands() {
  const auto on = [this](QAction* anAction, auto aHandler) {
    connect(anAction, &QAction::triggered, this, GuardedSlot(aHandler));
  };
  on(FActions.NextGeneration, [this] { StepGeneration(); });
  on(FActions.RunStop, [this] { FStrip.ButtonRunStop->click(); });
  on(FActions.Load, [this] { FStrip.ButtonLoad->click(); });
  on(FActions.Save, [this] { FStrip.ButtonSave->click(); });
  on(FActions.Exit, [this] { FStrip.ButtonExit->click(); });
  // The Clear key goes to DeleteCells: it clears the selection, or the whole cube when nothing is
  // selected.
  on(FActions.Clear, [this] { DeleteCells(); });
  on(FActions.Faster, [this] { ChangeSpeedBy(1.0F); });
  on(FActions.Slower, [this] { ChangeSpeedBy(-1.0F); });
  on(FActions.StartUpView, [this] { ShowStartUpView(); });
  on(FActions.Undo, [this] { Undo(); });
  on(FActions.Redo, [this] { Redo(); });
  on(FActions.Help, [this] { FHelp->Toggle(); });
  const auto atlas = [this](bool aRedLayer) {
    // The atlas opens only when the cube has DefaultCubeSize; otherwise a note is shown.
    if (CubeSize() != DefaultCubeSize) {
      FCubeStatus->Tell(tr("The atlas covers the cube of size 4 only"));
      return;
    }
    // A rule clicked in the atlas becomes the layer's rule, undoably.
    connect(OpenAtlas(FModel, aRedLayer, this, FStrip.Panel1->geometry()), &TAtlasWindow::RuleChosen, this,
            GuardedSlot([this](bool aRed, const QString& aRule) { ChangeRuleString(aRed, aRule); }));
  };
  // Both atlas actions share the helper, captured by copy.
  on(FActions.AtlasGreen, [atlas] { atlas(false); });
  on(FActions.AtlasRed, [atlas] { atlas(true); });
  // A census window already open comes forward rather than a second one.
  on(FActions.Census, [this] {
    // An open census window is raised and no file dialog is asked.
    if (RaiseOpenCensus(this) != nullptr) return;
    if (const QString name = AskCensusFileToOpen(this); !name.isEmpty()) OpenCensusFile(name);
  });
  // The Count 8 action passes its checked state, and each change is one undo step.
  on(FActions.Count8, [this](bool aOn) { Undoable(tr("Count 8"), [&] { SetUseCount8(aOn); }); });
  on(FActions.SmallerCube, [this] { ChangeCubeSize(SmallerCubeSize(CubeSize())); });
  on(FActions.LargerCube, [this] { ChangeCubeSize(LargerCubeSize(CubeSize())); });
  on(FActions.RandomFill, [this] { FillWithNewSeed(); });
  on(FActions.RandomFillAsk, [this] { FillAtRandomDialog(); });
  on(FActions.RunPattern, [this] { StartOrStopPattern(); });
  // Each pace change is followed by TellPace, so the new pace is always reported.
  const auto pace = [this](const std::function<void()>& aChange) {
    aChange();
    TellPace();
  };
  on(FActions.FasterGenerations, [this, pace] { pace([this] { FPace->Faster(); }); });
  on(FActions.SlowerGenerations, [this, pace] { pace([this] { FPace->Slower(); }); });
  // The step exponent moves by one. Whatever bounds it has are up to TGenerationPace.
  on(FActions.LargerStep, [this, pace] { pace([this] { FPace->SetStepExponent(FPace->StepExponent() + 1); }); });
  on(FActions.SmallerStep, [this, pace] { pace([this] { FPace->SetStepExponent(FPace->StepExponent() - 1); }); });
  on(FActions.Life, [this] { RunLife(); });
  on(FActions.OfferedRule, [this] { RunOfferedRule(); });
  // Undo and Redo start in the right state. After that, the history's signals keep them in step.
  FActions.Undo->setEnabled(FUndo->CanUndo());
  FActions.Redo->setEnabled(FUndo->CanRedo());
  connect(FUndo.get(), &TUndoHistory::CanUndoChanged, FActions.Undo, &QAction::setEnabled);
  connect(FUndo.get(), &TUndoHistory::CanRedoChanged, FActions.Redo, &QAction::setEnabled);
  // On a size change, the actions and the 3D view learn the new size.
  connect(&FModel, &TCubeModel::SizeChanged, this, [this](int aSize) {
    ShowCubeSize(FActions, aSize);
    Viewport3D->SetCubeSize(aSize);
  });
}

// Needs FStatus, FHelp and FActions from BuildPieces, and the layout from BuildLayout.
void TForm3DMain::BindViews() {
  // The net view shares the 3D view's painter and background colour.
  FNetView = new TNetView(*FPainter, QColor::fromRgba(TViewport3D::BackgroundColor));
  FNetView->setObjectName(QStringLiteral("NetView"));
  FNetView->setFocusPolicy(Qt::StrongFocus);
  // The area takes the 3D view out of the window's layout, its place below
  // the strip and, where the 3D view is not shown, its focus.
  FViews = new TViewSwitcher(Viewport3D, FNetView, TViewport3D::OpenGLAvailable(), this);
  FViews->setObjectName(QStringLiteral("Views"));
  // The cast holds because BuildLayout gave the window a QVBoxLayout. The view area takes the
  // spare height below the strip.
  static_cast<QBoxLayout*>(layout())->addWidget(FViews, 1);
  // Both overlays move over the whole view area, so they show whichever view is active.
  FStatus->MoveOver(FViews);
  FHelp->MoveOver(FViews);
  connect(&FModel, &TCubeModel::CubeChanged, FViews, &TViewSwitcher::CubeChanged);
  connect(&FModel, &TCubeModel::CubeChanged, this, [this] {
    // Off the default size, the 3D view is given the grid on every cube change.
    if (FModel.Size() != DefaultCubeSize) Viewport3D->SetCubeGrid(FModel.Grid());
  });
  // The net view keeps a pointer to the model's grid, not a copy.
  FNetView->SetGrid(&FModel.Grid());
  connect(FNetView, &TNetView::StrokeBegan, this, GuardedSlot([this] { BeginStroke(); }));
  connect(FNetView, &TNetView::StrokeCells, this,
          GuardedSlot([this](const QList<TCellAddress>& aCells) { StrokeCells(aCells); }));
  connect(FNetView, &TNetView::StrokeEnded, this, GuardedSlot([this] { EndStroke(); }));
  // Space in the net view triggers the same Run/Stop action as the key.
  connect(FNetView, &TNetView::SpaceTapped, FActions.RunStop, &QAction::trigger);
  connect(&FModel, &TCubeModel::SizeChanged, FNetView, &TNetView::ResetZoom);
  FNetView->SetShowNumbers(FShowNumbers);
  // What "use numbers" shows at the size and zoom of the moment.
  SetLiveToolTip(FStrip.CheckBoxShowNumbers, [this] {
    // The largest cell side is taken over both views, skipping any view that reports none. If
    // neither reports one, it stays empty.
    std::optional<double> largest;
    for (const auto side : {Viewport3D->LargestCellSide(), FNetView->LargestCellSide()})
      if (side) largest = std::max(largest.value_or(0.0), *side);
    return CellNumbersTip(CubeSize(), largest, NeededCellSide(CubeSize(), FNetView->font()));
  });
  connect(FNetView, &TNetView::CellClicked, this,
          GuardedSlot([this](const TCellAddress& aCell, Qt::KeyboardModifiers aShift) { CellClicked(aCell, aShift); }));

  // The capture calls RecordingStep for each recorded frame.
  FCapture = new TViewCapture(*FViews, FModel, [this] { RecordingStep(); }, this);
  connect(FCapture, &TViewCapture::Saved, FCubeStatus, &TCubeStatus::Tell);
  // The timer pauses while recording: the recording turns and steps itself.
  connect(FCapture, &TViewCapture::RecordingStarted, &TimerAnimation, qOverload<>(&QTimer::stop));
  // The timer starts again when the recording ends.
  connect(FCapture, &TViewCapture::RecordingEnded, &TimerAnimation, qOverload<>(&QTimer::start));
  connect(FCapture, &TViewCapture::Failed, this, [this](const QString& aMessage) { ReportError(aMessage); });

  FViewActions = CreateViewActions(this);
  const auto on = [this](QAction* anAction, auto aHandler) {
    connect(anAction, &QAction::triggered, this, GuardedSlot(aHandler));
  };
  on(FViewActions.NextView, [this] { FViews->NextView(); });
  on(FViewActions.Picture, [this] { FCapture->SavePictureDialog(); });
  on(FViewActions.Animation, [this] { FCapture->RecordAnimationDialog(); });
  // Hovers also reach the status line, so the cell under the pointer is named.
  connect(Viewport3D, &TViewport3D::CellHovered, FCubeStatus, &TCubeStatus::PointAt);
  connect(Viewport3D, &TViewport3D::HoverCleared, FCubeStatus, &TCubeStatus::PointAtNothing);
  connect(FNetView, &TNetView::CellHovered, FCubeStatus, &TCubeStatus::PointAt);
  connect(FNetView, &TNetView::HoverCleared, FCubeStatus, &TCubeStatus::PointAtNothing);
  // The cell under the pointer is named anew when the pointer next moves.
  connect(&FModel, &TCubeModel::SizeChanged, FCubeStatus, &TCubeStatus::PointAtNothing);
  // The palette toggles between standard and colour-blind.
  on(FViewActions.Palette, [this] {
    SetPalette(FPalette == TPalette::Standard ? TPalette::ColourBlind : TPalette::Standard);
  });
  // No pointer to it is kept. Its callback hands the keys back to the view.
  new TKeysAfterDialogs(this, [this] { GiveKeysToView(); });
}

}  // namespace tevix
