// The window's wiring of its views: the cube, the net or both in the
// viewport area, the hover outlines, pictures, animations and the palette.
// The pieces (TViewSwitcher, TNetView, TPictureExport, TGifRecorder) hold
// the logic; this file creates them and connects them to the setters.

#include <QAction>
#include <QBoxLayout>

#include <algorithm>

#include "cube_painter.h"
#include "gif_recorder.h"
#include "help_overlay.h"
#include "main_window.h"
#include "net_view.h"
#include "picture_export.h"
#include "status_overlay.h"
#include "viewport3d.h"

namespace tevix {

namespace {

constexpr int AnimationDelayMs = 100;

}  // namespace

void TForm3DMain::BuildViews() {
  FNetView = new TNetView(*FCube, *FPainter, QColor::fromRgba(TViewport3D::BackgroundColor));
  FNetView->setObjectName(QStringLiteral("NetView"));
  FNetView->setFocusPolicy(Qt::StrongFocus);
  // The area takes the 3D view out of the window's layout, its place below
  // the strip and, where the 3D view is not shown, its focus.
  FViews = new TViewSwitcher(*FCube, Viewport3D, FNetView, TViewport3D::OpenGLAvailable(), this);
  FViews->setObjectName(QStringLiteral("Views"));
  static_cast<QBoxLayout*>(layout())->addWidget(FViews, 1);
  FStatus->MoveOver(FViews);
  FHelp->MoveOver(FViews);

  FPictures = std::make_unique<TPictureExport>();
  FRecorder = new TGifRecorder([this] { return FViews->Picture(); }, [this] { RecordingStep(); }, this);
  FViewActions = CreateViewActions(this);

  const auto on = [this](QAction* anAction, auto aHandler) {
    connect(anAction, &QAction::triggered, this, GuardedSlot(aHandler));
  };
  on(FViewActions.NextView, [this] { FViews->NextView(); });
  on(FViewActions.Picture, [this] { SavePictureDialog(); });
  on(FViewActions.Animation, [this] { RecordAnimationDialog(); });
  on(FViewActions.Palette, [this] {
    SetPalette(FPalette == TPalette::Standard ? TPalette::ColourBlind : TPalette::Standard);
  });
  connect(FNetView, &TNetView::CellClicked, this,
          GuardedSlot([this](int aFace, int aPanel, int aCell, Qt::KeyboardModifiers aShift) {
            Undoable(tr("Flip"), [&] { NetCellClicked(aFace, aPanel, aCell, aShift); });
          }));
  // The timer pauses while recording: the recording turns and steps itself.
  const auto resume = [this] { TimerAnimation.start(); };
  connect(FRecorder, &TGifRecorder::Finished, this, [this, resume](const QString& aFileName) {
    FPictures->RememberFolderOf(aFileName);
    resume();
  });
  connect(FRecorder, &TGifRecorder::Cancelled, this, resume);
  connect(FRecorder, &TGifRecorder::Failed, this, [this, resume](const QString& aMessage) {
    resume();
    ReportError(aMessage);
  });
}

void TForm3DMain::NetCellClicked(int aFace, int aPanel, int aCell, Qt::KeyboardModifiers aShift) {
  FlipCell(FCube->Cell(aFace, aPanel, aCell), aShift);
}

void TForm3DMain::SetView(TViewKind aValue) { FViews->SetView(aValue); }

TViewKind TForm3DMain::View() const { return FViews->View(); }

void TForm3DMain::SetPalette(TPalette aValue) {
  if (aValue == FPalette) return;
  FPalette = aValue;
  if (FPainter) FPainter->SetPalette(aValue);
  PaintCube();
}

void TForm3DMain::SavePicture(const QString& aFileName) { FPictures->SavePng(FViews->Picture(), aFileName); }

void TForm3DMain::SavePictureDialog() { FPictures->AskAndSavePng(this, FViews->Picture()); }

void TForm3DMain::RecordAnimation(const QString& aFileName, int aGenerations) {
  if (FRecorder->Recording()) return;
  TimerAnimation.stop();
  try {
    FRecorder->Start(aFileName, aGenerations, AnimationDelayMs);
  } catch (...) {
    TimerAnimation.start();
    throw;
  }
}

void TForm3DMain::RecordAnimationDialog() {
  if (FRecorder->Recording()) return;
  const auto generations = AskGenerations(this);
  if (!generations) return;
  const auto name = FPictures->AskFileName(this, tr("Record an animation"), tr("GIF animations (*.gif)"),
                                           QStringLiteral("gif"));
  if (!name) return;
  RecordAnimation(*name, *generations);
  ShowRecordingProgress(*FRecorder, *generations, this);
}

void TForm3DMain::RecordingStep() {
  // On screen a generation comes every decimation ticks, each turning the
  // cube by the speed.
  if (FRunning)
    for (int tick = 0; tick < std::max(1, FDecimation); ++tick) Spin(FSpeed);
  StepGeneration();
}

}  // namespace tevix
