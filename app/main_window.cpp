/*
 * Implements the main window's setters, window events and part of its commands. Each setter
 * returns early on an unchanged value, then stores it and brings its control in line. Depending on
 * the setter, it also passes the value to the cube or view and repaints. So a control's signal
 * that calls the setter back stops at the early return. Every bound handler runs inside Guarded,
 * so an exception becomes an error message instead of reaching Qt's event loop. Cell flips, the
 * rule checkboxes, Clear, Load and Reset go through Undoable.
 */
#include "main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <cmath>
#include <exception>
#include <limits>

#include "cube_painter.h"
#include "cycle_status.h"
#include "float_track_bar.h"
#include "scene_math.h"
#include "undo_history.h"
#include "viewport3d.h"
#include "window_title.h"

namespace tevix {

namespace {

// Floats compare widened to double, so NaN never equals anything.
bool SameFloat(float a, float b) { return static_cast<double>(a) == static_cast<double>(b); }

}  // namespace

// Scales 0..400 onto 0..aBitmapSize. With 512, surface 200 gives 256, and 0.390625 gives exactly
// 0.5, which becomes 0.
int SurfaceToPixel(float aSurface, int aBitmapSize) {
  // The default rounding mode sends halves to the even neighbour.
  return static_cast<int>(std::nearbyint(static_cast<double>(aSurface) * aBitmapSize / 400.0));
}

TForm3DMain::TForm3DMain(const QString& anExeName, QWidget* aParent)
    : QWidget(aParent), FExeName(anExeName) {
  // Each face gets a transparent 512 by 512 target before the cube exists, so PaintCube always
  // draws into bitmaps of a fixed size.
  for (QImage& bitmap : FFaceBitmaps) {
    bitmap = QImage(FaceBitmapSize, FaceBitmapSize, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
  }
  BuildLayout();
  BuildCommands();
  BindHandlers();
  BindCommands();
  // Ticks every 50 ms, twenty times a second, from construction on. Each tick runs
  // TimerAnimationTimer inside the guard.
  TimerAnimation.setInterval(50);
  TimerAnimation.start();
  InitDefaults();  // the window's creation event
  // Built after InitDefaults, so during the default setup FViews is still null and PaintCube skips
  // the views.
  BuildViews();
}

TForm3DMain::~TForm3DMain() { FreeCube(); }

void TForm3DMain::BindHandlers() {
  // Wraps a handler so anything it throws becomes a deferred error report.
  const auto guard = [this](auto aHandler) { return GuardedSlot(aHandler); };
  connect(EditRuleStrGreen, &QLineEdit::editingFinished, this, guard([this] { EditRuleStrGreenChange(); }));
  connect(EditRuleStrRed, &QLineEdit::editingFinished, this, guard([this] { EditRuleStrRedChange(); }));
  connect(SpinBoxDecimation, &QDoubleSpinBox::valueChanged, this,
          guard([this](double) { SpinBoxDecimationChange(); }));
  // A decimation read from the INI beyond the box's range shows clamped; a
  // value confirmed in the box then takes effect though the box's value
  // itself did not change.
  connect(SpinBoxDecimation, &QDoubleSpinBox::editingFinished, this, guard([this] { SpinBoxDecimationChange(); }));
  // SetValue blocks the slider's signals, so a setter moving its own slider does not come back
  // through these connections.
  connect(TrackBarSpeed, &TFloatTrackBar::ValueChanged, this, guard([this](float v) { SetSpeed(v); }));
  connect(TrackBarX, &TFloatTrackBar::ValueChanged, this, guard([this](float v) { SetRotX(v); }));
  connect(TrackBarY, &TFloatTrackBar::ValueChanged, this, guard([this](float v) { SetRotY(v); }));
  connect(TrackBarZ, &TFloatTrackBar::ValueChanged, this, guard([this](float v) { SetRotZ(v); }));
  connect(CheckBoxShowNumbers, &QCheckBox::toggled, this, guard([this](bool v) { SetShowNumbers(v); }));
  connect(CheckBoxUseBackground, &QCheckBox::toggled, this, guard([this](bool v) { SetUseBackground(v); }));
  connect(CheckBoxUseRedRule, &QCheckBox::toggled, this,
          guard([this](bool v) { Undoable(tr("Use red rule"), [&] { SetUseRedRule(v); }); }));
  connect(CheckBoxUse1, &QCheckBox::toggled, this,
          guard([this](bool v) { Undoable(tr("1 for missing"), [&] { SetUse1ForMissing(v); }); }));
  connect(CheckBoxUseDecimation, &QCheckBox::toggled, this, guard([this](bool v) { SetUseDecimation(v); }));
  connect(ButtonRunStop, &QPushButton::clicked, this, guard([this](bool) { SetRunning(!FRunning); }));
  connect(ButtonClear, &QPushButton::clicked, this,
          guard([this](bool) { Undoable(tr("Clear"), [this] { ClearCube(); }); }));
  connect(ButtonLoad, &QPushButton::clicked, this,
          guard([this](bool) { Undoable(tr("Load"), [this] { LoadSettingsDialog(); }); }));
  connect(ButtonSave, &QPushButton::clicked, this, guard([this](bool) { SaveSettingsDialog(); }));
  connect(ButtonReset, &QPushButton::clicked, this,
          guard([this](bool) { Undoable(tr("Reset"), [this] { ResetToLatestFile(); }); }));
  // Left unguarded: close() runs closeEvent, which guards SaveIni itself.
  connect(ButtonExit, &QPushButton::clicked, this, [this] { close(); });
  connect(&TimerAnimation, &QTimer::timeout, this, guard([this] { TimerAnimationTimer(); }));
  // A face press is one undoable Flip. X and Y are the surface point on the face's plane, 0 to 400
  // each way.
  connect(Viewport3D, &TViewport3D::FaceClicked, this,
          guard([this](int aFace, Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, float X, float Y) {
            Undoable(tr("Flip"), [&] { FaceMouseDown(aFace, aButton, aShift, X, Y); });
          }));
}

void TForm3DMain::Guarded(const std::function<void()>& aHandler, bool aDeferred) {
  // A std::exception is reported with its own text, and anything else with a fixed message.
  // Nothing is rolled back, so changes the handler made before throwing remain.
  try {
    aHandler();
  } catch (const std::exception& e) {
    ReportError(QString::fromStdString(e.what()), aDeferred);
  } catch (...) {
    ReportError(tr("An unknown error occurred."), aDeferred);
  }
}

void TForm3DMain::ReportError(const QString& aMessage, bool aDeferred) {
  // A set OnReportError takes every report, deferred or not, and no message box opens.
  if (OnReportError) {
    OnReportError(aMessage);
    return;
  }
  if (!aDeferred) {
    QMessageBox::critical(this, windowTitle(), aMessage);
    return;
  }
  // aMessage is captured by copy because the queued call runs after this function has returned.
  QMetaObject::invokeMethod(
      this, [this, aMessage] { QMessageBox::critical(this, windowTitle(), aMessage); },
      Qt::QueuedConnection);
}

// ---- window events ---------------------------------------------------------------

void TForm3DMain::showEvent(QShowEvent* anEvent) {
  QWidget::showEvent(anEvent);
  // Only the first show loads the INI. Hiding and showing the window again keeps its current
  // settings.
  if (FShown) return;
  FShown = true;
  Guarded([this] { LoadIni(); });
}

void TForm3DMain::paintEvent(QPaintEvent* anEvent) {
  QWidget::paintEvent(anEvent);
  Guarded([this] { PaintCube(); });
}

void TForm3DMain::closeEvent(QCloseEvent* anEvent) {
  // FIniSaved keeps a second close from saving again. A save error is shown at once, before the
  // close is accepted, rather than queued.
  if (!FIniSaved) {
    FIniSaved = true;
    Guarded([this] { SaveIni(); }, false);
  }
  anEvent->accept();
}

// ---- setters ---------------------------------------------------------------------

void TForm3DMain::SetGenerations(std::uint64_t aValue) {
  // The top uint64 value is stored as 0, so a count at the end of the range reads 0 rather than
  // the largest number.
  if (aValue == std::numeric_limits<std::uint64_t>::max()) aValue = 0;
  if (aValue == FGenerations) return;
  FGenerations = aValue;
  LabelGenerations->setText(QString::number(FGenerations));
  UpdateStatus();
}

void TForm3DMain::SetShowNumbers(bool aValue) {
  if (aValue == FShowNumbers) return;
  FShowNumbers = aValue;
  // setChecked emits toggled, which calls this setter again. The early return above ends that
  // round.
  CheckBoxShowNumbers->setChecked(aValue);
  if (FCube) FCube->SetShowNumbers(aValue);
  PaintCube();
}

void TForm3DMain::SetUseBackground(bool aValue) {
  if (aValue == FUseBackground) return;
  FUseBackground = aValue;
  CheckBoxUseBackground->setChecked(aValue);
  PaintCube();
}

void TForm3DMain::SetUseRedRule(bool aValue) {
  if (aValue == FUseRedRule) return;
  FUseRedRule = aValue;
  CheckBoxUseRedRule->setChecked(aValue);
  if (FCube) FCube->SetUseRedRule(aValue);
  PaintCube();
}

void TForm3DMain::SetUse1ForMissing(bool aValue) {
  if (aValue == FUse1ForMissing) return;
  FUse1ForMissing = aValue;
  CheckBoxUse1->setChecked(aValue);
  if (FCube) FCube->SetUse1ForMissing(aValue);
  PaintCube();
}

void TForm3DMain::SetUseDecimation(bool aValue) {
  if (aValue == FUseDecimation) return;
  FUseDecimation = aValue;
  CheckBoxUseDecimation->setChecked(aValue);
  PaintCube();
}

void TForm3DMain::SetRuleStrGreen(const QString& aValue) {
  if (aValue == FRuleStrGreen) return;
  FRuleStrGreen = aValue;
  // setText does not emit editingFinished, so EditRuleStrGreenChange does not run again from here.
  EditRuleStrGreen->setText(aValue);
  if (FCube) FCube->SetRuleStrGreen(aValue.toStdString());
  UpdateStatus();  // a verdict holds for the rules it was found under
}

void TForm3DMain::SetRuleStrRed(const QString& aValue) {
  if (aValue == FRuleStrRed) return;
  FRuleStrRed = aValue;
  EditRuleStrRed->setText(aValue);
  if (FCube) FCube->SetRuleStrRed(aValue.toStdString());
  UpdateStatus();  // a verdict holds for the rules it was found under
}

void TForm3DMain::SetLatestFile(const QString& aValue) {
  if (aValue == FLatestFile) return;
  FLatestFile = aValue;
  // InitDefaults overrides this title right afterwards for the default pattern.
  setWindowTitle(LiteralTitle(QStringLiteral("Tevix 3D: ") + aValue));
}

void TForm3DMain::SetDecimation(int aValue) {
  if (aValue == FDecimation) return;
  FDecimation = aValue;
  // The blocker keeps setValue from calling SpinBoxDecimationChange. The box clamps aValue to its
  // range, so it can show a different number than FDecimation holds.
  const QSignalBlocker blocker(SpinBoxDecimation);
  SpinBoxDecimation->setValue(aValue);
}

void TForm3DMain::SetSpeed(float aValue) {
  // SameFloat is false for NaN, so a NaN speed is stored and pushed to the slider on every call.
  if (SameFloat(aValue, FSpeed)) return;
  FSpeed = aValue;
  TrackBarSpeed->SetValue(aValue);
}

void TForm3DMain::SetRunning(bool aValue) {
  if (aValue == FRunning) return;
  FRunning = aValue;
  // Starting restores the speed saved at the last stop. Stopping only saves it and leaves FSpeed
  // as it is.
  if (aValue) {
    SetSpeed(FSavedSpeed);
    // The '&' marks the mnemonic, so both labels answer Alt+R.
    ButtonRunStop->setText(QStringLiteral("Stop (&R)"));
  } else {
    FSavedSpeed = FSpeed;
    ButtonRunStop->setText(QStringLiteral("&Rotate"));
  }
}

void TForm3DMain::SetRotX(float aValue) {
  if (SameFloat(aValue, FRotX)) return;
  FRotX = aValue;
  TrackBarX->SetValue(aValue);
  // The slider moves silently and the view takes the angle too. The viewport is then only asked to
  // repaint.
  CubeView().SetRotationAngleX(aValue);
  Viewport3D->update();
}

void TForm3DMain::SetRotY(float aValue) {
  if (SameFloat(aValue, FRotY)) return;
  FRotY = aValue;
  TrackBarY->SetValue(aValue);
  CubeView().SetRotationAngleY(aValue);
  Viewport3D->update();
}

void TForm3DMain::SetRotZ(float aValue) {
  if (SameFloat(aValue, FRotZ)) return;
  FRotZ = aValue;
  TrackBarZ->SetValue(aValue);
  CubeView().SetRotationAngleZ(aValue);
  Viewport3D->update();
}

// ---- painting and start-up -----------------------------------------------------------

const QImage& TForm3DMain::FaceBitmap(int aFace) const {
  // at() throws std::out_of_range for a face outside 0..FaceCountOfCube-1.
  return FFaceBitmaps.at(static_cast<std::size_t>(aFace));
}

TCubeView& TForm3DMain::CubeView() const { return Viewport3D->CubeView(); }

void TForm3DMain::PaintCube() {
  // Before InitDefaults creates the cube and painter, a repaint does nothing.
  if (!FCube || !FPainter) return;
  for (int i = 0; i < FaceCountOfCube; ++i) {
    QImage& bitmap = FFaceBitmaps[static_cast<std::size_t>(i)];
    // QImage's cacheKey changes when its pixels are written, which tells a redrawn face from an
    // untouched one.
    const qint64 before = bitmap.cacheKey();
    FPainter->PaintFaceOn(i, bitmap, TRect{0, 0, bitmap.width(), bitmap.height()});
    // The painter leaves a face whose cells did not change untouched; only
    // faces it drew on go to the GPU again.
    if (bitmap.cacheKey() != before) Viewport3D->SetFaceImage(i, bitmap);
  }
  // FViews is null until BuildViews, which runs after InitDefaults.
  if (FViews != nullptr) FViews->CubeChanged();
  UpdateStatus();
}

// Each field is first forced away from its default, so the setter that follows sees a change and
// updates its control. For example, FRunning = true makes SetRunning(false) store the speed and
// set the button text, and SetGenerations(1) then (0) writes "0" into the label.
void TForm3DMain::InitDefaults() {
  FRunning = true;
  SetRunning(false);
  FLatestFile = QStringLiteral("-");
  SetLatestFile(QString());
  setWindowTitle(QStringLiteral("Tevix 3D: default pattern"));
  SetGenerations(1);
  SetGenerations(0);
  SetSpeed(0.1f);
  FSavedSpeed = 0.1f;
  FDecimation = 2;
  SetDecimation(1);
  // The cube must exist before the option and rule setters below, which pass their values to it
  // only when FCube is set. SetUseRedRule(true) needs no forcing because FUseRedRule starts false.
  FCube = std::make_unique<TCubeLife>(HistorySize);
  FCube->SetOnGetbackgroundName([this](TCubeLife* aSender) { return DoGetBackgroundName(aSender); });
  FPainter = std::make_unique<TCubePainter>(*FCube);
  SetUseRedRule(true);
  FUse1ForMissing = true;
  SetUse1ForMissing(false);
  FUseDecimation = false;
  SetUseDecimation(true);
  FCube->SetPattern(DefaultPattern.toStdString());
  SetRuleStrGreen(DefaultRuleGreen);
  SetRuleStrRed(DefaultRuleRed);
}

void TForm3DMain::FreeCube() {
  // The painter was built from *FCube, so it is released before the cube.
  FPainter.reset();
  FCube.reset();
}

// ---- animation -------------------------------------------------------------------
// ---- commands --------------------------------------------------------------------

void TForm3DMain::EditRuleStrGreenChange() { ChangeRuleString(false, EditRuleStrGreen->text()); }

void TForm3DMain::EditRuleStrRedChange() { ChangeRuleString(true, EditRuleStrRed->text()); }

// Rounds the box's value half to even, so 2.5 becomes 2 and 3.5 becomes 4.
void TForm3DMain::SpinBoxDecimationChange() {
  // The default rounding mode sends halves to the even neighbour.
  SetDecimation(static_cast<int>(std::nearbyint(SpinBoxDecimation->value())));
}

// Needs the cube InitDefaults created. The generation count starts again at 0 along with the
// cleared cells.
void TForm3DMain::ClearCube() {
  FCube->Clear();
  SetGenerations(0);
  PaintCube();
}

void TForm3DMain::FaceMouseDown(int aFace, Qt::MouseButton /*aButton*/, Qt::KeyboardModifiers aShift,
                                float X, float Y) {
  // Any mouse button flips. A point with no cell under it comes to FlipCell as null and is ignored
  // there.
  FlipCell(FaceCellAt(*FCube, aFace, X, Y), aShift);
}

void TForm3DMain::FlipCell(TCubeCell* aCell, Qt::KeyboardModifiers aShift) {
  if (aCell == nullptr) return;  // on the rim, outside the bitmap
  // With Ctrl each neighbour flips, and the clicked cell keeps its state.
  if (aShift.testFlag(Qt::ControlModifier)) {
    for (int i = 0; i < aCell->NeighbourCount(); ++i) {
      TCubeCell* neighbour = aCell->Neighbour(i);
      neighbour->SetAlive(!neighbour->Alive());
    }
  } else {
    aCell->SetAlive(!aCell->Alive());
  }
  PaintCube();
}

}  // namespace tevix
