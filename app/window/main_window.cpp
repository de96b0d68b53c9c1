#include "app/window/main_window.h"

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

#include "app/document/cube_automaton.h"
#include "app/document/generation_pace.h"
#include "render/cube_painter.h"
#include "app/workbench/population_graph.h"
#include "app/widgets/float_track_bar.h"
#include "app/widgets/help_overlay.h"
#include "app/views/net_view.h"
#include "engine/rules/rule_number.h"
#include "app/views/scene_math.h"
#include "app/widgets/status_overlay.h"
#include "app/workbench/undo_history.h"
#include "app/views/viewport3d.h"
#include "app/window/window_title.h"

namespace tevix {

namespace {

// Floats compare widened to double, so NaN never equals anything.
bool SameFloat(float a, float b) { return static_cast<double>(a) == static_cast<double>(b); }

}  // namespace

TForm3DMain::TForm3DMain(const QString& anExeName, QWidget* aParent)
    : QWidget(aParent), FExeName(anExeName) {
  for (QImage& bitmap : FFaceBitmaps) {
    bitmap = QImage(FacePictureSize, FacePictureSize, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
  }
  TimerAnimation.setParent(this);
  TimerAnimation.setObjectName(QStringLiteral("TimerAnimation"));
  BuildLayout();
  BuildPieces();
  BindControls();
  BindCommands();
  TimerAnimation.setInterval(50);
  TimerAnimation.start();
  InitDefaults();  // the window's creation event
  BindViews();     // the net paints with the automaton's painter
  BindWorkbench();
  BindPatterns();
}

TForm3DMain::~TForm3DMain() {
  // Hidden while it is whole: a field that loses the focus then reports its
  // text to handlers whose pieces still live.
  hide();
  FreeCube();
}

void TForm3DMain::Guarded(const std::function<void()>& aHandler, bool aDeferred) {
  try {
    aHandler();
  } catch (const std::exception& e) {
    ReportError(QString::fromStdString(e.what()), aDeferred);
  } catch (...) {
    ReportError(tr("An unknown error occurred."), aDeferred);
  }
}

void TForm3DMain::ReportError(const QString& aMessage, bool aDeferred) {
  if (OnReportError) {
    OnReportError(aMessage);
    return;
  }
  if (!aDeferred) {
    QMessageBox::critical(this, windowTitle(), aMessage);
    return;
  }
  QMetaObject::invokeMethod(
      this, [this, aMessage] { QMessageBox::critical(this, windowTitle(), aMessage); },
      Qt::QueuedConnection);
}

void TForm3DMain::ReportWarnings(const QStringList& aWarnings) {
  if (aWarnings.isEmpty()) return;
  if (FWarnings == nullptr) {
    FWarnings = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                tr("Parts of the settings file could not be used."), QMessageBox::Ok, this);
    FWarnings->setObjectName(QStringLiteral("SettingsWarnings"));
    FWarnings->setAttribute(Qt::WA_DeleteOnClose);
    FWarnings->setWindowModality(Qt::NonModal);
  }
  FWarnings->setInformativeText(aWarnings.join(QStringLiteral("\n\n")));
  FWarnings->show();
  FWarnings->raise();
}

// ---- window events ---------------------------------------------------------------

void TForm3DMain::showEvent(QShowEvent* anEvent) {
  QWidget::showEvent(anEvent);
  if (FShown) return;
  FShown = true;
  Guarded([this] { LoadIni(); });
  Guarded([this] { OfferSession(); });
}

void TForm3DMain::paintEvent(QPaintEvent* anEvent) {
  QWidget::paintEvent(anEvent);
  Guarded([this] { PaintCube(); });
}

void TForm3DMain::closeEvent(QCloseEvent* anEvent) {
  if (!FIniSaved) {
    FIniSaved = true;
    Guarded([this] { SaveIni(); }, false);
    Guarded([this] { SaveSession(); }, false);
  }
  anEvent->accept();
}

// ---- setters ---------------------------------------------------------------------

void TForm3DMain::SetGenerations(std::uint64_t aValue) {
  if (aValue == std::numeric_limits<std::uint64_t>::max()) aValue = 0;
  if (aValue == FGenerations) return;
  FGenerations = aValue;
  FStrip.LabelGenerations->setText(QString::number(FGenerations));
  FModel.SetGenerations(FGenerations);
}

void TForm3DMain::SetShowNumbers(bool aValue) {
  if (aValue == FShowNumbers) return;
  FShowNumbers = aValue;
  FStrip.CheckBoxShowNumbers->setChecked(aValue);
  if (FCube) FCube->SetShowNumbers(aValue);
  Viewport3D->SetShowNumbers(aValue);
  if (FNetView != nullptr) FNetView->SetShowNumbers(aValue);
  PaintCube();
}

void TForm3DMain::SetUseBackground(bool aValue) {
  if (aValue == FUseBackground) return;
  FUseBackground = aValue;
  FStrip.CheckBoxUseBackground->setChecked(aValue);
  PaintCube();
}

void TForm3DMain::SetUseRedRule(bool aValue) {
  if (aValue == FUseRedRule) return;
  FUseRedRule = aValue;
  FStrip.CheckBoxUseRedRule->setChecked(aValue);
  if (FCube) FCube->SetUseRedRule(aValue);
  PublishRules();
  PaintCube();
}

void TForm3DMain::SetUse1ForMissing(bool aValue) {
  if (aValue == FUse1ForMissing) return;
  FUse1ForMissing = aValue;
  FStrip.CheckBoxUse1->setChecked(aValue);
  if (FCube) FCube->SetUse1ForMissing(aValue);
  PublishRules();
  PaintCube();
}

void TForm3DMain::SetUseCount8(bool aValue) {
  if (aValue == FUseCount8) return;
  FUseCount8 = aValue;
  FActions.Count8->setChecked(aValue);
  if (FCube) FCube->SetUseCount8(aValue);
  PublishRules();
  PaintCube();
}

void TForm3DMain::SetUseDecimation(bool aValue) {
  if (aValue == FUseDecimation) return;
  FUseDecimation = aValue;
  FStrip.CheckBoxUseDecimation->setChecked(aValue);
  UpdatePace();
  PaintCube();
}

void TForm3DMain::SetRuleStrGreen(const QString& aValue) {
  if (aValue == FRuleStrGreen) return;
  FRuleStrGreen = aValue;
  FStrip.EditRuleStrGreen->setText(aValue);
  if (FCube) FCube->SetRuleStrGreen(aValue.toStdString());
  PublishRules();
}

void TForm3DMain::SetRuleStrRed(const QString& aValue) {
  if (aValue == FRuleStrRed) return;
  FRuleStrRed = aValue;
  FStrip.EditRuleStrRed->setText(aValue);
  if (FCube) FCube->SetRuleStrRed(aValue.toStdString());
  PublishRules();
}

void TForm3DMain::SetLatestFile(const QString& aValue) {
  // The title names the file again after a soup, though the file is the same.
  setWindowTitle(WindowTitle(aValue));
  if (aValue == FLatestFile) return;
  FLatestFile = aValue;
  FModel.SetLatestFile(aValue);
}

void TForm3DMain::SetDecimation(int aValue) {
  if (aValue == FDecimation) return;
  FDecimation = aValue;
  const QSignalBlocker blocker(FStrip.SpinBoxDecimation);
  FStrip.SpinBoxDecimation->setValue(aValue);
}

void TForm3DMain::SetSpeed(float aValue) {
  if (SameFloat(aValue, FSpeed)) return;
  FSpeed = aValue;
  FStrip.TrackBarSpeed->SetValue(aValue);
}

void TForm3DMain::SetRunning(bool aValue) {
  if (aValue == FRunning) return;
  FRunning = aValue;
  // The speed stays as last set, by the bar or the keys, turning or not.
  FStrip.ButtonRunStop->setText(aValue ? QStringLiteral("Stop (&R)") : QStringLiteral("&Rotate"));
  UpdatePace();
}

void TForm3DMain::SetEvolving(bool aValue) {
  if (aValue == FEvolving) return;
  FEvolving = aValue;
  UpdatePace();
}

void TForm3DMain::SetGenerationRate(int aValue) { FPace->SetRate(aValue); }

void TForm3DMain::SetStepExponent(int aValue) { FPace->SetStepExponent(aValue); }

int TForm3DMain::GenerationRate() const { return FPace->Rate(); }

int TForm3DMain::StepExponent() const { return FPace->StepExponent(); }

void TForm3DMain::SetRotX(float aValue) {
  if (SameFloat(aValue, FRotX)) return;
  FRotX = aValue;
  FStrip.TrackBarX->SetValue(aValue);
  CubeView().SetRotationAngleX(aValue);
  Viewport3D->update();
}

void TForm3DMain::SetRotY(float aValue) {
  if (SameFloat(aValue, FRotY)) return;
  FRotY = aValue;
  FStrip.TrackBarY->SetValue(aValue);
  CubeView().SetRotationAngleY(aValue);
  Viewport3D->update();
}

void TForm3DMain::SetRotZ(float aValue) {
  if (SameFloat(aValue, FRotZ)) return;
  FRotZ = aValue;
  FStrip.TrackBarZ->SetValue(aValue);
  CubeView().SetRotationAngleZ(aValue);
  Viewport3D->update();
}

void TForm3DMain::SetView(TViewKind aValue) { FViews->SetView(aValue); }

TViewKind TForm3DMain::View() const { return FViews->View(); }

void TForm3DMain::SetPalette(TPalette aValue) {
  if (aValue == FPalette) return;
  FPalette = aValue;
  if (FPainter) FPainter->SetPalette(aValue);
  Viewport3D->SetPalette(aValue);
  if (FNetView != nullptr) FNetView->SetPalette(aValue);
  FPublished.reset();  // the views show the same cells anew
  if (FGraph != nullptr) FGraph->SetPalette(aValue);
  if (FStatus != nullptr) FStatus->SetPalette(aValue);
  if (FHelp != nullptr) FHelp->SetPalette(aValue);
  PaintCube();
}

int TForm3DMain::CubeSize() const { return FAutomaton ? FAutomaton->Size() : DefaultCubeSize; }

// ---- painting, the model and start-up ------------------------------------------------

TCubeView& TForm3DMain::CubeView() const { return Viewport3D->CubeView(); }

void TForm3DMain::PaintCube() {
  if (!FCube || !FPainter || !FAutomaton) return;
  if (!FAutomaton->IsTree()) {
    // The views draw the cells of other sizes from the model.
    PublishCells();
    return;
  }
  for (int i = 0; i < FaceCountOfCube; ++i) {
    QImage& bitmap = FFaceBitmaps[static_cast<std::size_t>(i)];
    const qint64 before = bitmap.cacheKey();
    FPainter->PaintFaceOn(i, bitmap, TRect{0, 0, bitmap.width(), bitmap.height()});
    // The painter leaves a face whose cells did not change untouched; only
    // faces it drew on go to the GPU again.
    if (bitmap.cacheKey() != before) Viewport3D->SetFaceImage(i, bitmap);
  }
  PublishCells();
}

void TForm3DMain::PublishCells() {
  if (!FAutomaton) return;
  if (FAutomaton->IsTree()) {
    FModel.SetCells(GridOf(*FCube));
    return;
  }
  // The window's paint events publish too; a cube of a million cells goes
  // out only when it changed.
  if (FPublished == FAutomaton->Version()) return;
  FPublished = FAutomaton->Version();
  FModel.SetCells(FAutomaton->Grid());
}

void TForm3DMain::PublishRules() {
  if (!FCube) return;
  TCubeRules rules;
  // The count-8 entries of the rule strings count with the option only.
  rules.Green = RuleNumberOf(FCube->RuleGreen()) | FCube->Count8Green();
  rules.Red = RuleNumberOf(FCube->RuleRed()) | FCube->Count8Red();
  rules.UseRedRule = FUseRedRule;
  rules.Use1ForMissing = FUse1ForMissing;
  rules.UseCount8 = FUseCount8;
  if (FAutomaton) FAutomaton->SetRules(rules);
  FModel.SetRules(FRuleStrGreen, FRuleStrRed, rules);
}

void TForm3DMain::InitDefaults() {
  FRunning = true;
  SetRunning(false);
  FLatestFile = QStringLiteral("-");
  SetLatestFile(QString());
  setWindowTitle(WindowTitle(QStringLiteral("default pattern")));
  SetGenerations(1);
  SetGenerations(0);
  SetSpeed(0.1f);
  FDecimation = 2;
  SetDecimation(1);
  FCube = std::make_unique<TCubeLife>(HistorySize);
  FCube->SetOnGetbackgroundName([this](TCubeLife* aSender) { return DoGetBackgroundName(aSender); });
  FAutomaton = std::make_unique<TCubeAutomaton>(*FCube);
  connect(FAutomaton.get(), &TCubeAutomaton::NextComputed, this, GuardedSlot([this] {
            if (GenerationDue()) EvolveInBackground();
          }));
  FPainter = std::make_unique<TCubePainter>(*FCube);
  FPainter->SetPalette(FPalette);
  SetUseRedRule(true);
  FUse1ForMissing = true;
  SetUse1ForMissing(false);
  FUseCount8 = true;
  SetUseCount8(false);
  FUseDecimation = false;
  SetUseDecimation(true);
  FCube->SetPattern(DefaultPattern.toStdString());
  SetRuleStrGreen(DefaultRuleGreen);
  SetRuleStrRed(DefaultRuleRed);
  // Not a repaint: the faces show the pattern from the first paint on, but
  // the pieces read the cube as it now stands.
  PublishCells();
}

void TForm3DMain::FreeCube() {
  FAutomaton.reset();  // waits for a generation being computed
  FPainter.reset();
  FCube.reset();
}

}  // namespace tevix
