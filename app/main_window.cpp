#include "main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <exception>
#include <limits>
#include <type_traits>

#include "cube_painter.h"
#include "float_track_bar.h"
#include "mem_ini_file.h"
#include "scene_math.h"
#include "viewport3d.h"

namespace tevix {

namespace {

const QString IniSection = QStringLiteral("settings");

// Floats compare widened to double, so NaN never equals anything.
bool SameFloat(float a, float b) { return static_cast<double>(a) == static_cast<double>(b); }

// v minus v truncated towards zero: keeps the sign of v.
double Frac(double v) { return v - std::trunc(v); }

}  // namespace

int SurfaceToPixel(float aSurface, int aBitmapSize) {
  // The default rounding mode sends halves to the even neighbour.
  return static_cast<int>(std::nearbyint(static_cast<double>(aSurface) * aBitmapSize / 400.0));
}

TForm3DMain::TForm3DMain(const QString& anExeName, QWidget* aParent)
    : QWidget(aParent), FExeName(anExeName) {
  for (QImage& bitmap : FFaceBitmaps) {
    bitmap = QImage(FaceBitmapSize, FaceBitmapSize, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
  }
  BuildLayout();
  BindHandlers();
  TimerAnimation.setInterval(50);
  TimerAnimation.start();
  InitDefaults();  // the window's creation event
}

TForm3DMain::~TForm3DMain() { FreeCube(); }

// ---- layout --------------------------------------------------------------------

void TForm3DMain::BuildLayout() {
  setWindowTitle(QStringLiteral("Tevix 3D"));
  resize(ClientWidth, ClientHeight);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(PanelHeight);
  QFont small = Panel1->font();
  small.setPixelSize(11);
  Panel1->setFont(small);
  layout->addWidget(Panel1);

  Viewport3D = new TViewport3D(this);
  Viewport3D->setObjectName(QStringLiteral("Viewport3D"));
  layout->addWidget(Viewport3D, 1);

  const auto place = [this](auto* aWidget, const char* aName, int x, int y, int w, int h) {
    aWidget->setObjectName(QString::fromLatin1(aName));
    aWidget->setGeometry(x, y, w, h);
    return aWidget;
  };
  const auto label = [&](const char* aName, const QString& aText, int x, int y, int w, int h) {
    return place(new QLabel(aText, Panel1), aName, x, y, w, h);
  };
  const auto check = [&](const char* aName, const QString& aText, int x, int y, int w) {
    return place(new QCheckBox(aText, Panel1), aName, x, y, w, 19);
  };
  const auto button = [&](const char* aName, const QString& aText, int x) {
    return place(new QPushButton(aText, Panel1), aName, x, 100, 57, 19);
  };

  Label7 = label("Label7", QStringLiteral("Green rule"), 2, 10, 58, 17);
  EditRuleStrGreen = place(new QLineEdit(Panel1), "EditRuleStrGreen", 62, 7, 519, 22);
  Label8 = label("Label8", QStringLiteral("Red rule"), 2, 34, 58, 17);
  EditRuleStrRed = place(new QLineEdit(Panel1), "EditRuleStrRed", 62, 31, 519, 22);
  Label4 = label("Label4", QStringLiteral("X"), 2, 60, 11, 19);
  TrackBarX = place(new TFloatTrackBar(0.0f, 360.0f, 10, Panel1), "TrackBarX", 17, 60, 100, 19);
  Label5 = label("Label5", QStringLiteral("Y"), 2, 81, 11, 19);
  TrackBarY = place(new TFloatTrackBar(0.0f, 360.0f, 10, Panel1), "TrackBarY", 17, 81, 100, 19);
  Label6 = label("Label6", QStringLiteral("Z"), 2, 102, 11, 19);
  TrackBarZ = place(new TFloatTrackBar(0.0f, 360.0f, 10, Panel1), "TrackBarZ", 17, 102, 100, 19);
  CheckBoxShowNumbers = check("CheckBoxShowNumbers", QStringLiteral("use numbers"), 166, 60, 103);
  CheckBoxUseBackground = check("CheckBoxUseBackground", QStringLiteral("use background"), 266, 60, 114);
  CheckBoxUseRedRule = check("CheckBoxUseRedRule", QStringLiteral("use red rule"), 394, 60, 97);
  CheckBoxUse1 = check("CheckBoxUse1", QStringLiteral("1 for missing"), 490, 60, 97);
  Label3 = label("Label3", QStringLiteral(" dec: "), 126, 81, 32, 19);
  SpinBoxDecimation = place(new QDoubleSpinBox(Panel1), "SpinBoxDecimation", 169, 81, 68, 19);
  SpinBoxDecimation->setDecimals(0);
  SpinBoxDecimation->setRange(1, 99);
  SpinBoxDecimation->setValue(1);
  CheckBoxUseDecimation = check("CheckBoxUseDecimation", QStringLiteral("Evolve pattern"), 239, 81, 110);
  LabelGenerations = label("LabelGenerations", QStringLiteral("1234567890"), 565, 75, 72, 19);
  LabelGenerations->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label2 = label("Label2", QStringLiteral(" speed: "), 126, 102, 43, 19);
  TrackBarSpeed = place(new TFloatTrackBar(-10.0f, 10.0f, 10, Panel1), "TrackBarSpeed", 169, 102, 100, 19);
  ButtonExit = button("ButtonExit", QStringLiteral("E&xit"), 280);
  ButtonLoad = button("ButtonLoad", QStringLiteral("&Load"), 341);
  ButtonSave = button("ButtonSave", QStringLiteral("&Save"), 401);
  ButtonReset = button("ButtonReset", QStringLiteral("Re&set"), 461);
  ButtonRunStop = button("ButtonRunStop", QStringLiteral("&Rotate"), 522);
  ButtonClear = button("ButtonClear", QStringLiteral("&Clear"), 582);

  const QWidget* tabOrder[] = {ButtonClear,         ButtonRunStop,         ButtonReset,
                               ButtonSave,          ButtonLoad,            ButtonExit,
                               CheckBoxUseDecimation, CheckBoxUseBackground, CheckBoxUse1,
                               CheckBoxUseRedRule,  CheckBoxShowNumbers,   TrackBarSpeed,
                               TrackBarY,           TrackBarZ,             TrackBarX,
                               SpinBoxDecimation,   EditRuleStrGreen,      EditRuleStrRed};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i)
    setTabOrder(const_cast<QWidget*>(tabOrder[i - 1]), const_cast<QWidget*>(tabOrder[i]));

  Viewport3D->setFocusPolicy(Qt::StrongFocus);
  Viewport3D->setFocus();
}

void TForm3DMain::BindHandlers() {
  const auto guard = [this](auto aHandler) {
    // Signals may carry more arguments than a handler takes (QTimer's private tag).
    return [this, aHandler](auto&&... anArgs) {
      Guarded([&] {
        if constexpr (std::is_invocable_v<decltype(aHandler), decltype(anArgs)...>)
          aHandler(anArgs...);
        else
          aHandler();
      });
    };
  };
  connect(EditRuleStrGreen, &QLineEdit::editingFinished, this, guard([this] { EditRuleStrGreenChange(); }));
  connect(EditRuleStrRed, &QLineEdit::editingFinished, this, guard([this] { EditRuleStrRedChange(); }));
  connect(SpinBoxDecimation, &QDoubleSpinBox::valueChanged, this,
          guard([this](double) { SpinBoxDecimationChange(); }));
  connect(TrackBarSpeed, &TFloatTrackBar::ValueChanged, this, guard([this](float v) { SetSpeed(v); }));
  connect(TrackBarX, &TFloatTrackBar::ValueChanged, this, guard([this](float v) { SetRotX(v); }));
  connect(TrackBarY, &TFloatTrackBar::ValueChanged, this, guard([this](float v) { SetRotY(v); }));
  connect(TrackBarZ, &TFloatTrackBar::ValueChanged, this, guard([this](float v) { SetRotZ(v); }));
  connect(CheckBoxShowNumbers, &QCheckBox::toggled, this, guard([this](bool v) { SetShowNumbers(v); }));
  connect(CheckBoxUseBackground, &QCheckBox::toggled, this, guard([this](bool v) { SetUseBackground(v); }));
  connect(CheckBoxUseRedRule, &QCheckBox::toggled, this, guard([this](bool v) { SetUseRedRule(v); }));
  connect(CheckBoxUse1, &QCheckBox::toggled, this, guard([this](bool v) { SetUse1ForMissing(v); }));
  connect(CheckBoxUseDecimation, &QCheckBox::toggled, this, guard([this](bool v) { SetUseDecimation(v); }));
  connect(ButtonRunStop, &QPushButton::clicked, this, guard([this](bool) { SetRunning(!FRunning); }));
  connect(ButtonClear, &QPushButton::clicked, this, guard([this](bool) { ClearCube(); }));
  connect(ButtonLoad, &QPushButton::clicked, this, guard([this](bool) { LoadSettingsDialog(); }));
  connect(ButtonSave, &QPushButton::clicked, this, guard([this](bool) { SaveSettingsDialog(); }));
  connect(ButtonReset, &QPushButton::clicked, this, guard([this](bool) { ResetToLatestFile(); }));
  connect(ButtonExit, &QPushButton::clicked, this, [this] { close(); });
  connect(&TimerAnimation, &QTimer::timeout, this, guard([this] { TimerAnimationTimer(); }));
  connect(Viewport3D, &TViewport3D::FaceMouseDown, this,
          guard([this](int aFace, Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, float X, float Y) {
            FaceMouseDown(aFace, aButton, aShift, X, Y);
          }));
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

// ---- window events ---------------------------------------------------------------

void TForm3DMain::showEvent(QShowEvent* anEvent) {
  QWidget::showEvent(anEvent);
  if (FShown) return;
  FShown = true;
  Guarded([this] { LoadIni(); });
}

void TForm3DMain::paintEvent(QPaintEvent* anEvent) {
  QWidget::paintEvent(anEvent);
  Guarded([this] { PaintCube(); });
}

void TForm3DMain::closeEvent(QCloseEvent* anEvent) {
  if (!FIniSaved) {
    FIniSaved = true;
    Guarded([this] { SaveIni(); }, false);
  }
  anEvent->accept();
}

// ---- setters ---------------------------------------------------------------------

void TForm3DMain::SetGenerations(std::uint64_t aValue) {
  if (aValue == std::numeric_limits<std::uint64_t>::max()) aValue = 0;
  if (aValue == FGenerations) return;
  FGenerations = aValue;
  LabelGenerations->setText(QString::number(FGenerations));
}

void TForm3DMain::SetShowNumbers(bool aValue) {
  if (aValue == FShowNumbers) return;
  FShowNumbers = aValue;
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
  EditRuleStrGreen->setText(aValue);
  if (FCube) FCube->SetRuleStrGreen(aValue.toStdString());
}

void TForm3DMain::SetRuleStrRed(const QString& aValue) {
  if (aValue == FRuleStrRed) return;
  FRuleStrRed = aValue;
  EditRuleStrRed->setText(aValue);
  if (FCube) FCube->SetRuleStrRed(aValue.toStdString());
}

void TForm3DMain::SetLatestFile(const QString& aValue) {
  if (aValue == FLatestFile) return;
  FLatestFile = aValue;
  setWindowTitle(QStringLiteral("Tevix 3D: ") + aValue);
}

void TForm3DMain::SetDecimation(int aValue) {
  if (aValue == FDecimation) return;
  FDecimation = aValue;
  const QSignalBlocker blocker(SpinBoxDecimation);
  SpinBoxDecimation->setValue(aValue);
}

void TForm3DMain::SetSpeed(float aValue) {
  if (SameFloat(aValue, FSpeed)) return;
  FSpeed = aValue;
  TrackBarSpeed->SetValue(aValue);
}

void TForm3DMain::SetRunning(bool aValue) {
  if (aValue == FRunning) return;
  FRunning = aValue;
  if (aValue) {
    SetSpeed(FSavedSpeed);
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
  return FFaceBitmaps.at(static_cast<std::size_t>(aFace));
}

TCubeView& TForm3DMain::CubeView() const { return Viewport3D->CubeView(); }

void TForm3DMain::PaintCube() {
  if (!FCube || !FPainter) return;
  for (int i = 0; i < FaceCountOfCube; ++i) {
    QImage& bitmap = FFaceBitmaps[static_cast<std::size_t>(i)];
    const qint64 before = bitmap.cacheKey();
    FPainter->PaintFaceOn(i, bitmap, TRect{0, 0, bitmap.width(), bitmap.height()});
    // The painter leaves a face whose cells did not change untouched; only
    // faces it drew on go to the GPU again.
    if (bitmap.cacheKey() != before) Viewport3D->SetFaceImage(i, bitmap);
  }
}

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
  FPainter.reset();
  FCube.reset();
}

// ---- animation -------------------------------------------------------------------

void TForm3DMain::TimerAnimationTimer() { Animate(); }

void TForm3DMain::Animate() {
  if (!FRunning) return;
  Spin(FSpeed);
  if (!FUseDecimation) return;
  --FAniCounter;
  if (FAniCounter > 0) return;
  NextGeneration();
  FAniCounter = FDecimation;
  SetGenerations(FGenerations + 1);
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
  FCube->Process();
  PaintCube();
}

// ---- commands --------------------------------------------------------------------

void TForm3DMain::EditRuleStrGreenChange() { SetRuleStrGreen(EditRuleStrGreen->text()); }

void TForm3DMain::EditRuleStrRedChange() { SetRuleStrRed(EditRuleStrRed->text()); }

void TForm3DMain::SpinBoxDecimationChange() {
  // The default rounding mode sends halves to the even neighbour.
  SetDecimation(static_cast<int>(std::nearbyint(SpinBoxDecimation->value())));
}

void TForm3DMain::ClearCube() {
  FCube->Clear();
  SetGenerations(0);
  PaintCube();
}

void TForm3DMain::FaceMouseDown(int aFace, Qt::MouseButton /*aButton*/, Qt::KeyboardModifiers aShift,
                                float X, float Y) {
  const QImage& bitmap = FaceBitmap(aFace);
  const int anX = SurfaceToPixel(X, bitmap.width());
  const int anY = SurfaceToPixel(Y, bitmap.height());
  TCubeCell* cell = FCube->MouseToFaceCell(aFace, anX, anY, TRect{0, 0, bitmap.width(), bitmap.height()});
  if (cell == nullptr) return;  // on the rim, outside the bitmap
  if (aShift.testFlag(Qt::ControlModifier)) {
    for (int i = 0; i < cell->NeighbourCount(); ++i) {
      TCubeCell* neighbour = cell->Neighbour(i);
      neighbour->SetAlive(!neighbour->Alive());
    }
  } else {
    cell->SetAlive(!cell->Alive());
  }
  PaintCube();
}

// ---- files -----------------------------------------------------------------------

QString TForm3DMain::IniFileName() const {
  const qsizetype slash = FExeName.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = FExeName.lastIndexOf(QLatin1Char('.'));
  const QString stem = dot > slash ? FExeName.left(dot) : FExeName;
  return stem + QStringLiteral(".ini");
}

QString TForm3DMain::BackgroundFileName() const {
  if (!FUseBackground) return {};
  const QString name = QFileInfo(FExeName).absolutePath() + QStringLiteral("/back.bmp");
  return QFileInfo(name).isFile() ? name : QString();
}

std::string TForm3DMain::DoGetBackgroundName(TCubeLife* /*aSender*/) const {
  return FUseBackground ? BackgroundFileName().toStdString() : std::string();
}

void TForm3DMain::LoadIni() {
  const TMemIniFile ini(IniFileName());
  SetRunning(ini.ReadBool(IniSection, QStringLiteral("Running"), FRunning));
  const QString latestFile = ini.ReadString(IniSection, QStringLiteral("LatestFile"), FLatestFile);
  SetSpeed(static_cast<float>(ini.ReadFloat(IniSection, QStringLiteral("Speed"), FSpeed)));
  SetDecimation(ini.ReadInteger(IniSection, QStringLiteral("Decimation"), FDecimation));
  SetUseDecimation(ini.ReadBool(IniSection, QStringLiteral("UseDecimation"), FUseDecimation));
  SetUseBackground(ini.ReadBool(IniSection, QStringLiteral("UseBackground"), FUseBackground));
  SetUseRedRule(ini.ReadBool(IniSection, QStringLiteral("UseRedRule"), FUseRedRule));
  SetRotX(static_cast<float>(ini.ReadFloat(IniSection, QStringLiteral("RotX"), FRotX)));
  SetRotY(static_cast<float>(ini.ReadFloat(IniSection, QStringLiteral("RotY"), FRotY)));
  SetRotZ(static_cast<float>(ini.ReadFloat(IniSection, QStringLiteral("RotZ"), FRotZ)));

  const QRect frame = frameGeometry();
  const int left = ini.ReadInteger(IniSection, QStringLiteral("Left"), frame.left());
  const int top = ini.ReadInteger(IniSection, QStringLiteral("Top"), frame.top());
  const int width = ini.ReadInteger(IniSection, QStringLiteral("Width"), frame.width());
  const int height = ini.ReadInteger(IniSection, QStringLiteral("Height"), frame.height());
  // The INI keeps outer bounds; Qt sizes the client area.
  const QSize decoration = frame.size() - geometry().size();
  move(left, top);
  resize(width - decoration.width(), height - decoration.height());

  LoadSettings(latestFile);
  PaintCube();
}

void TForm3DMain::SaveIni() {
  TMemIniFile ini(IniFileName());
  ini.WriteBool(IniSection, QStringLiteral("Running"), FRunning);
  ini.WriteString(IniSection, QStringLiteral("LatestFile"), FLatestFile);
  ini.WriteFloat(IniSection, QStringLiteral("Speed"), FSpeed);
  ini.WriteInteger(IniSection, QStringLiteral("Decimation"), FDecimation);
  ini.WriteBool(IniSection, QStringLiteral("UseDecimation"), FUseDecimation);
  ini.WriteBool(IniSection, QStringLiteral("UseBackground"), FUseBackground);
  ini.WriteBool(IniSection, QStringLiteral("UseRedRule"), FUseRedRule);
  ini.WriteFloat(IniSection, QStringLiteral("RotX"), FRotX);
  ini.WriteFloat(IniSection, QStringLiteral("RotY"), FRotY);
  ini.WriteFloat(IniSection, QStringLiteral("RotZ"), FRotZ);
  const QRect frame = frameGeometry();
  ini.WriteInteger(IniSection, QStringLiteral("Left"), frame.left());
  ini.WriteInteger(IniSection, QStringLiteral("Top"), frame.top());
  ini.WriteInteger(IniSection, QStringLiteral("Width"), frame.width());
  ini.WriteInteger(IniSection, QStringLiteral("Height"), frame.height());
  ini.UpdateFile();
}

void TForm3DMain::LoadSettings(const QString& aFileName) {
  if (aFileName.isEmpty() || !QFileInfo(aFileName).isFile()) return;
  SetLatestFile(aFileName);
  const TMemIniFile ini(aFileName);  // read in full before the cube is touched
  FCube->Clear();
  SetGenerations(0);
  SetRuleStrGreen(ini.ReadString(IniSection, QStringLiteral("RuleStrGreen"), FRuleStrGreen));
  SetRuleStrRed(ini.ReadString(IniSection, QStringLiteral("RuleStrRed"), FRuleStrRed));
  FCube->SetPattern(ini.ReadString(IniSection, QStringLiteral("LatestPattern"),
                                   QString::fromStdString(FCube->Pattern()))
                        .toStdString());
  SetUse1ForMissing(ini.ReadBool(IniSection, QStringLiteral("Use1ForMissing"), FUse1ForMissing));
  PaintCube();
  SetGenerations(0);
}

void TForm3DMain::SaveSettings(const QString& aFileName) {
  SetLatestFile(aFileName);
  TMemIniFile ini(aFileName);
  ini.WriteString(IniSection, QStringLiteral("RuleStrGreen"), FRuleStrGreen);
  ini.WriteString(IniSection, QStringLiteral("RuleStrRed"), FRuleStrRed);
  ini.WriteString(IniSection, QStringLiteral("LatestPattern"), QString::fromStdString(FCube->Pattern()));
  ini.WriteBool(IniSection, QStringLiteral("Use1ForMissing"), FUse1ForMissing);
  ini.UpdateFile();
}

namespace {

QString RunSettingsDialog(QWidget* aParent, const QString& aTitle, QFileDialog::AcceptMode aMode) {
  QFileDialog dialog(aParent, aTitle);
  dialog.setAcceptMode(aMode);
  dialog.setFileMode(QFileDialog::AnyFile);  // a missing file is checked when loading
  dialog.setDefaultSuffix(QStringLiteral("cubesettings"));
  dialog.setNameFilters({QStringLiteral("Settings file (*.cubesettings)"), QStringLiteral("Text files (*.txt)"),
                         QStringLiteral("All files (*.*)")});
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

void TForm3DMain::LoadSettingsDialog() {
  const QString name = RunSettingsDialog(this, QStringLiteral("Load settings"), QFileDialog::AcceptOpen);
  if (!name.isEmpty()) LoadSettings(name);
}

void TForm3DMain::SaveSettingsDialog() {
  const QString name = RunSettingsDialog(this, QStringLiteral("Save settings"), QFileDialog::AcceptSave);
  if (!name.isEmpty()) SaveSettings(name);
}

void TForm3DMain::ResetToLatestFile() { LoadSettings(FLatestFile); }

}  // namespace tevix
