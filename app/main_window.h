#pragma once
// The main window: the one owner of the automaton. Every user-visible option
// lives in a private field that changes only through its setter; a setter
// compares, stores, brings its control in line, pushes the value into the
// cube and repaints the faces, so field, control and cube stay in step.
//
// main_window.cpp holds the setters, events and commands; the layout, the
// animation and the files each have a source file of their own
// (main_window_layout.cpp, main_window_animation.cpp, main_window_files.cpp);
// main_window_commands.cpp wires the keys, undo, the overlays and the rule
// fields, which live in files of their own; main_window_views.cpp wires the
// views (cube, net or both), pictures, animations and the palette.

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "actions.h"
#include "cube_life.h"
#include "palette.h"
#include "picture_export.h"
#include "start_up.h"
#include "view_actions.h"
#include "view_switcher.h"

class QCheckBox;
class QDoubleSpinBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tevix {

class TCubePainter;
class TCubeView;
class TCycleStatus;
class TFloatTrackBar;
class TGifRecorder;
class THelpOverlay;
class TNetView;
class TStatusOverlay;
class TUndoHistory;
class TViewport3D;
struct TWindowSnapshot;

// A plane's surface coordinate (0 to 400 along a side) as a pixel of a
// bitmap aBitmapSize wide, a half going to the even neighbour.
[[nodiscard]] int SurfaceToPixel(float aSurface, int aBitmapSize);

class TForm3DMain : public QWidget {
  Q_OBJECT

 public:
  static constexpr int HistorySize = 2;
  static constexpr int FaceBitmapSize = 512;
  static constexpr int ClientWidth = 719;
  static constexpr int ClientHeight = 638;
  static constexpr int PanelHeight = 124;
  static inline const QString DefaultPattern = QString::fromUtf8(StartUpPattern);
  static inline const QString DefaultRuleGreen = QString::fromUtf8(StartUpRuleGreen);
  static inline const QString DefaultRuleRed = QString::fromUtf8(StartUpRuleRed);

  // anExeName is the path the INI file and "back.bmp" are found beside;
  // tests pass a path in their own temporary folder.
  explicit TForm3DMain(const QString& anExeName, QWidget* aParent = nullptr);
  ~TForm3DMain() override;

  // ---- setters -----------------------------------------------------------
  void SetGenerations(std::uint64_t aValue);
  void SetShowNumbers(bool aValue);
  void SetUseBackground(bool aValue);
  void SetUseRedRule(bool aValue);
  void SetUse1ForMissing(bool aValue);
  void SetUseDecimation(bool aValue);
  void SetRuleStrGreen(const QString& aValue);
  void SetRuleStrRed(const QString& aValue);
  void SetLatestFile(const QString& aValue);
  void SetDecimation(int aValue);
  void SetSpeed(float aValue);
  void SetRunning(bool aValue);
  void SetRotX(float aValue);
  void SetRotY(float aValue);
  void SetRotZ(float aValue);

  // ---- state, read only ----------------------------------------------------
  [[nodiscard]] std::uint64_t Generations() const { return FGenerations; }
  [[nodiscard]] bool ShowNumbers() const { return FShowNumbers; }
  [[nodiscard]] bool UseBackground() const { return FUseBackground; }
  [[nodiscard]] bool UseRedRule() const { return FUseRedRule; }
  [[nodiscard]] bool Use1ForMissing() const { return FUse1ForMissing; }
  [[nodiscard]] bool UseDecimation() const { return FUseDecimation; }
  [[nodiscard]] const QString& RuleStrGreen() const { return FRuleStrGreen; }
  [[nodiscard]] const QString& RuleStrRed() const { return FRuleStrRed; }
  [[nodiscard]] const QString& LatestFile() const { return FLatestFile; }
  [[nodiscard]] int Decimation() const { return FDecimation; }
  [[nodiscard]] int AniCounter() const { return FAniCounter; }
  [[nodiscard]] float Speed() const { return FSpeed; }
  [[nodiscard]] float SavedSpeed() const { return FSavedSpeed; }
  [[nodiscard]] bool Running() const { return FRunning; }
  [[nodiscard]] float RotX() const { return FRotX; }
  [[nodiscard]] float RotY() const { return FRotY; }
  [[nodiscard]] float RotZ() const { return FRotZ; }
  [[nodiscard]] TCubeLife* Cube() const { return FCube.get(); }
  [[nodiscard]] const QImage& FaceBitmap(int aFace) const;
  [[nodiscard]] TCubeView& CubeView() const;

  // ---- operations ----------------------------------------------------------
  void PaintCube();
  void InitDefaults();
  void FreeCube();
  void Animate();
  void Spin(float aSpeed);
  void RotateX(float aDegrees);
  void RotateY(float aDegrees);
  void RotateZ(float aDegrees);
  void NextGeneration();
  void ClearCube();

  // ---- commands the user can undo (main_window_commands.cpp) -----------------
  // One generation with its count: key N, running or not.
  void StepGeneration();
  // A new rule string for one layer, as typed in its field or chosen
  // elsewhere (a "B…/S…" text is turned into its rule string first).
  void ChangeRuleString(bool aRed, const QString& aText);
  // Both stop the turning first, so the animation does not step on.
  void Undo();
  void Redo();
  [[nodiscard]] TUndoHistory& UndoHistory() const { return *FUndo; }
  // ---- other commands --------------------------------------------------------
  // The speed by aStep, kept within the speed bar's range.
  void ChangeSpeedBy(float aStep);
  // The cube view's start-up orientation, with its angles through the setters.
  void ShowStartUpView();
  // A window of its own with the atlas of one layer's rules for the cube as
  // it stands; a rule clicked there becomes the layer's rule, undoably.
  void OpenAtlas(bool aRedLayer);
  [[nodiscard]] const TWindowActions& Actions() const { return FActions; }
  [[nodiscard]] TStatusOverlay& StatusOverlay() const { return *FStatus; }
  [[nodiscard]] THelpOverlay& HelpOverlay() const { return *FHelp; }

  // The face press: surface point (0..400 each way) of the plane of aFace.
  void FaceMouseDown(int aFace, Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, float X,
                     float Y);
  // A click on a cell of the net: flips as a face press does.
  void NetCellClicked(int aFace, int aPanel, int aCell, Qt::KeyboardModifiers aShift);

  // ---- views, pictures, animations, palette (main_window_views.cpp) ----------
  void SetView(TViewKind aValue);
  [[nodiscard]] TViewKind View() const;
  void SetPalette(TPalette aValue);
  [[nodiscard]] TPalette Palette() const { return FPalette; }
  [[nodiscard]] TViewSwitcher& Views() const { return *FViews; }
  [[nodiscard]] TNetView& NetView() const { return *FNetView; }
  [[nodiscard]] const TViewActions& ViewActions() const { return FViewActions; }
  [[nodiscard]] TGifRecorder& Recorder() const { return *FRecorder; }
  // The current view as shown into a PNG file; throws on a write error.
  void SavePicture(const QString& aFileName);
  void SavePictureDialog();
  // The next aGenerations generations of the current view into a GIF, the
  // cube turning as on screen; runs on through the event loop.
  void RecordAnimation(const QString& aFileName, int aGenerations);
  void RecordAnimationDialog();

  // ---- files ---------------------------------------------------------------
  [[nodiscard]] const QString& ExeName() const { return FExeName; }
  [[nodiscard]] QString IniFileName() const;
  [[nodiscard]] QString BackgroundFileName() const;
  std::string DoGetBackgroundName(TCubeLife* aSender) const;
  void LoadIni();
  void SaveIni();
  void LoadSettings(const QString& aFileName);
  void SaveSettings(const QString& aFileName);
  void LoadSettingsDialog();
  void SaveSettingsDialog();
  void ResetToLatestFile();

  // ---- controls, named as the layout names them ------------------------------
  QWidget* Panel1 = nullptr;
  QLabel* Label7 = nullptr;
  QLineEdit* EditRuleStrGreen = nullptr;
  QLabel* Label8 = nullptr;
  QLineEdit* EditRuleStrRed = nullptr;
  QLabel* Label4 = nullptr;
  TFloatTrackBar* TrackBarX = nullptr;
  QLabel* Label5 = nullptr;
  TFloatTrackBar* TrackBarY = nullptr;
  QLabel* Label6 = nullptr;
  TFloatTrackBar* TrackBarZ = nullptr;
  QCheckBox* CheckBoxShowNumbers = nullptr;
  QCheckBox* CheckBoxUseBackground = nullptr;
  QCheckBox* CheckBoxUseRedRule = nullptr;
  QCheckBox* CheckBoxUse1 = nullptr;
  QLabel* Label3 = nullptr;
  QDoubleSpinBox* SpinBoxDecimation = nullptr;
  QCheckBox* CheckBoxUseDecimation = nullptr;
  QLabel* LabelGenerations = nullptr;
  QLabel* Label2 = nullptr;
  TFloatTrackBar* TrackBarSpeed = nullptr;
  QPushButton* ButtonExit = nullptr;
  QPushButton* ButtonLoad = nullptr;
  QPushButton* ButtonSave = nullptr;
  QPushButton* ButtonReset = nullptr;
  QPushButton* ButtonRunStop = nullptr;
  QPushButton* ButtonClear = nullptr;
  TViewport3D* Viewport3D = nullptr;
  QTimer TimerAnimation;

  // Shows an error to the user; the program keeps running. Tests replace it.
  std::function<void(const QString& aMessage)> OnReportError;

 protected:
  void showEvent(QShowEvent* anEvent) override;
  void paintEvent(QPaintEvent* anEvent) override;
  void closeEvent(QCloseEvent* anEvent) override;

 private:
  void BuildLayout();
  void BindHandlers();
  void BuildCommands();
  void BindCommands();
  void BuildViews();
  // Flips aCell's green state, or with Ctrl its neighbours', then repaints.
  void FlipCell(TCubeCell* aCell, Qt::KeyboardModifiers aShift);
  // One generation of a recording, with the turns the screen shows before it.
  void RecordingStep();
  // Runs aChange as one step the user can undo.
  void Undoable(const QString& aText, const std::function<void()>& aChange);
  [[nodiscard]] TWindowSnapshot TakeSnapshot() const;
  void RestoreSnapshot(const TWindowSnapshot& aSnapshot);
  void UpdateStatus();
  // A slot that runs aHandler at the event boundary, whatever the signal's
  // arguments it takes.
  template <typename THandler>
  auto GuardedSlot(THandler aHandler) {
    // Signals may carry more arguments than a handler takes (QTimer's private tag).
    return [this, aHandler](auto&&... anArgs) {
      Guarded([&] {
        if constexpr (std::is_invocable_v<THandler, decltype(anArgs)...>)
          aHandler(anArgs...);
        else
          aHandler();
      });
    };
  }
  // Runs a handler at the event boundary: an error is reported, not thrown
  // into Qt's event loop.
  void Guarded(const std::function<void()>& aHandler, bool aDeferred = true);
  // Deferred reports wait for the event loop, so no message box opens inside
  // a paint or a tick; a report while closing is shown at once.
  void ReportError(const QString& aMessage, bool aDeferred = true);
  template <typename TSetter>
  void RotateAxis(float aDegrees, float (TCubeView::*aGet)() const, void (TCubeView::*aSet)(float),
                  TSetter aSetter);

  // Handlers bound by the layout.
  void EditRuleStrGreenChange();
  void EditRuleStrRedChange();
  void SpinBoxDecimationChange();
  void TimerAnimationTimer();

  QString FExeName;
  std::unique_ptr<TCubeLife> FCube;
  std::unique_ptr<TCubePainter> FPainter;
  std::unique_ptr<TUndoHistory> FUndo;
  TWindowActions FActions;
  TStatusOverlay* FStatus = nullptr;  // children of the viewport
  THelpOverlay* FHelp = nullptr;
  std::unique_ptr<TCycleStatus> FCycle;
  TViewSwitcher* FViews = nullptr;  // children of the window
  TNetView* FNetView = nullptr;
  TGifRecorder* FRecorder = nullptr;
  std::unique_ptr<TPictureExport> FPictures;
  TViewActions FViewActions;
  TPalette FPalette = TPalette::Standard;
  std::array<QImage, FaceCountOfCube> FFaceBitmaps;
  int FDecimation = 0;
  int FAniCounter = 0;
  float FSpeed = 0.0f;
  float FSavedSpeed = 0.0f;
  std::uint64_t FGenerations = 0;
  bool FShowNumbers = false;
  bool FUseBackground = false;
  bool FUseRedRule = false;
  bool FUse1ForMissing = false;
  bool FUseDecimation = false;
  QString FRuleStrGreen;
  QString FRuleStrRed;
  QString FLatestFile;
  bool FRunning = false;
  float FRotX = 0.0f;
  float FRotY = 0.0f;
  float FRotZ = 0.0f;
  bool FShown = false;
  bool FIniSaved = false;
};

}  // namespace tevix
