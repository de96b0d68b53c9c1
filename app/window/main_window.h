#pragma once
// The main window: the one owner of the automaton. Every user-visible option
// lives in a private field that changes only through its setter; a setter
// compares, stores, brings its control in line, pushes the value into the
// cube and repaints the faces, so field, control and cube stay in step.
//
// Beyond that the window builds the layout, creates the pieces and connects
// them; it holds no capability of its own. What the automaton is after each
// change it publishes to its model (cube_model.h), whose signals the pieces
// (status line, views, undo, atlas) bind to; they read the model, never the
// window, and no piece includes this header.
//
// The cells are held behind one door (cube_automaton.h): the cell tree
// FCube while the cube has size 4, a world of cells at every other size.
//
// main_window.cpp holds the setters, the window's events and start-up;
// main_window_wiring.cpp the layout and every connection;
// main_window_animation.cpp the tick and the frames of generations;
// main_window_commands.cpp the commands (face presses, clear, one
// generation, rules, undo); main_window_life.cpp Life mode;
// main_window_cells.cpp the size, random fills and strokes;
// main_window_files.cpp the INI file, settings files and the background
// image; main_window_workbench.cpp runs ahead in the worker, the population
// graph, the context menu and the session kept over a quit;
// main_window_patterns.cpp Life pattern files, the selection, copy and paste.

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "formats/settings/cube_snapshot.h"

#include "app/commands/actions.h"
#include "app/commands/pattern_actions.h"
#include "app/widgets/control_strip.h"
#include "engine/geometry/cube_geometry.h"
#include "engine/cube/cube_life.h"
#include "app/document/cube_model.h"
#include "render/palette.h"
#include "app/workbench/recent_files.h"
#include "engine/cube/start_up.h"
#include "engine/rules/rule_number.h"
#include "app/commands/view_actions.h"
#include "app/views/view_switcher.h"
#include "app/commands/workbench_actions.h"

class QMenu;

class QMessageBox;

namespace tevix {

class TCellSelection;
class TCubeAutomaton;
class TCubePainter;
class TGenerationPace;
class TCubeRun;
class TPopulationGraph;
struct TCubeRunResult;
class TCubeStatus;
class TCubeView;
class THelpOverlay;
class TRuleField;
class TNetView;
class TPatternClipboard;
class TStatusOverlay;
class TUndoHistory;
class TViewCapture;
class TViewport3D;
struct TCensusChoice;
struct TCubeSnapshot;

class TForm3DMain : public QWidget {
  Q_OBJECT

 public:
  static constexpr int HistorySize = 2;
  static constexpr int ClientWidth = 719;
  static constexpr int ClientHeight = 638;
  // The least client area: the whole control strip (in more rows when it is
  // narrower than built) and this much view below it.
  static constexpr int MinimumClientWidth = 400;
  static constexpr int MinimumViewHeight = 200;
  static constexpr std::uint64_t HundredGenerations = 100;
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
  void SetUseCount8(bool aValue);
  void SetUseDecimation(bool aValue);
  void SetRuleStrGreen(const QString& aValue);
  void SetRuleStrRed(const QString& aValue);
  void SetLatestFile(const QString& aValue);
  void SetDecimation(int aValue);
  void SetSpeed(float aValue);
  // The cube turns (Space); with "Evolve pattern" on, the pattern runs with it.
  void SetRunning(bool aValue);
  // The pattern runs on its own, whether the cube turns or not (Enter).
  void SetEvolving(bool aValue);
  // How fast it runs: TGenerationPace's rate and step exponent.
  void SetGenerationRate(int aValue);
  void SetStepExponent(int aValue);
  void SetRotX(float aValue);
  void SetRotY(float aValue);
  void SetRotZ(float aValue);
  // The options kept in the INI file beside those above.
  void SetView(TViewKind aValue);
  void SetPalette(TPalette aValue);
  // A cube of another size (an even number from 4 to 1024; others are
  // ignored) with each face's cells in the middle of the new face, or cut
  // to the middle of the old one; filled at random instead when the cube
  // was the start-up pattern. The count starts again at 0.
  void SetCubeSize(int aValue);
  // The files opened last (Open Recent), kept in the INI file.
  [[nodiscard]] TRecentFiles& RecentFiles() { return FRecent; }
  [[nodiscard]] const TRecentFiles& RecentFiles() const { return FRecent; }

  // ---- state, read only ----------------------------------------------------
  [[nodiscard]] std::uint64_t Generations() const { return FGenerations; }
  [[nodiscard]] bool ShowNumbers() const { return FShowNumbers; }
  [[nodiscard]] bool UseBackground() const { return FUseBackground; }
  [[nodiscard]] bool UseRedRule() const { return FUseRedRule; }
  [[nodiscard]] bool Use1ForMissing() const { return FUse1ForMissing; }
  [[nodiscard]] bool UseCount8() const { return FUseCount8; }
  [[nodiscard]] bool UseDecimation() const { return FUseDecimation; }
  [[nodiscard]] const QString& RuleStrGreen() const { return FRuleStrGreen; }
  [[nodiscard]] const QString& RuleStrRed() const { return FRuleStrRed; }
  [[nodiscard]] const QString& LatestFile() const { return FLatestFile; }
  [[nodiscard]] int Decimation() const { return FDecimation; }
  [[nodiscard]] int AniCounter() const { return FAniCounter; }
  [[nodiscard]] float Speed() const { return FSpeed; }
  [[nodiscard]] bool Running() const { return FRunning; }
  [[nodiscard]] bool Evolving() const { return FEvolving; }
  // The pattern runs: on its own, or with the turning cube.
  [[nodiscard]] bool PatternRuns() const { return FEvolving || (FRunning && FUseDecimation); }
  [[nodiscard]] int GenerationRate() const;
  [[nodiscard]] int StepExponent() const;
  [[nodiscard]] float RotX() const { return FRotX; }
  [[nodiscard]] float RotY() const { return FRotY; }
  [[nodiscard]] float RotZ() const { return FRotZ; }
  [[nodiscard]] TViewKind View() const;
  [[nodiscard]] TPalette Palette() const { return FPalette; }
  [[nodiscard]] int CubeSize() const;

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
  // Life mode (life_mode.h) as one undoable step, told on the status line;
  // what --life starts the window in.
  void RunLife();
  // The face press: surface point (0..SurfaceSize each way) of the plane of aFace.
  void FaceMouseDown(int aFace, Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, float X, float Y);

  // ---- files ---------------------------------------------------------------
  [[nodiscard]] const QString& ExeName() const { return FExeName; }
  [[nodiscard]] QString IniFileName() const;
  [[nodiscard]] QString BackgroundFileName() const;
  std::string DoGetBackgroundName(TCubeLife* aSender) const;
  void LoadIni();
  void SaveIni();
  void LoadSettings(const QString& aFileName);
  void SaveSettings(const QString& aFileName);
  // A Life pattern file (.rle, .cells) as a new cube, as Life programs open
  // one: empty but for the pattern in the middle of face 0, at the current
  // size or the least that holds it, with the pattern's rule (Life's without
  // one) as the green rule when it reads as one, and the red rule off; the
  // status line tells what was done. A missing file is ignored, as a
  // missing settings file is.
  void OpenPatternFile(const QString& aFileName);
  // Either kind of file, told by its name.
  void OpenFile(const QString& aFileName);
  void OpenFileDialog();
  void SaveSettingsDialog();
  void ResetToLatestFile();

  // Shows an error to the user; the program keeps running. Tests replace it.
  std::function<void(const QString& aMessage)> OnReportError;

 protected:
  void showEvent(QShowEvent* anEvent) override;
  void paintEvent(QPaintEvent* anEvent) override;
  void closeEvent(QCloseEvent* anEvent) override;

 private:
  // Tests reach the pieces through it (app/testing/window_probe.h).
  friend struct TWindowProbe;

  // ---- wiring (main_window_wiring.cpp) ---------------------------------------
  void BuildLayout();
  void BuildPieces();
  void BindControls();
  void BindCommands();
  void BindViews();

  // ---- the model ---------------------------------------------------------------
  // What the automaton's cells and rules are now, for the pieces.
  void PublishCells();
  void PublishRules();

  // ---- commands (main_window_commands.cpp) -------------------------------------
  // The one handler of clicks on a cell in either view, undoably.
  void CellClicked(const TCellAddress& aCell, Qt::KeyboardModifiers aShift);
  // Flips aCell's green state, or with Ctrl its neighbours', then repaints.
  void FlipCell(const TCellAddress& aCell, Qt::KeyboardModifiers aShift);
  // One generation with its count: key N, running or not.
  void StepGeneration();
  // A new rule for one layer, as typed in its field or chosen elsewhere, in
  // one undoable step: a "B…/S…" text is turned into its rule string and
  // switches count 8 on when it needs it, which the status line tells; a
  // text that does not parse changes nothing and the status line says why.
  void ChangeRuleString(bool aRed, const QString& aText);
  void TellRuleRefused(bool aRed, const QString& aReason);
  // The refusal is no longer true: the field shows a rule again.
  void WithdrawRuleRefused(bool aRed);
  // A census file in its window, whose chosen lines load into the cube.
  void OpenCensusFile(const QString& aFileName);
  // A census line's rules, options and state in one undoable step, told on
  // the status line; the window comes to the front to run it.
  void LoadCensusChoice(const TCensusChoice& aChoice);
  // Keys go back to the view shown (the cube's when both are).
  void GiveKeysToView();
  // Both stop the turning first, so the animation does not step on.
  void Undo();
  void Redo();
  // Runs aChange as one step the user can undo.
  void Undoable(const QString& aText, const std::function<void()>& aChange);
  void RestoreSnapshot(const TCubeSnapshot& aSnapshot);
  // ---- patterns (main_window_patterns.cpp) -------------------------------------
  void BindPatterns();
  // Ctrl+V: holds the clipboard's Life pattern under the pointer, or lays
  // the one held down at the pointer; a click lays it at the cell clicked,
  // in one undoable step. Ctrl+C: the selection as RLE, or the cells as
  // grid text. The status line tells what was done, or why nothing was.
  void PastePattern();
  void PlacePattern(const TCellAddress& aCell);
  void CopyCells();
  // Delete: the selection's cells cleared, or the whole cube.
  void DeleteCells();
  // Esc: the pattern held dropped, or else the selection removed.
  void DropPatternOrSelection();
  void ShowMarks();
  void EnableDrop();
  // The speed by aStep, kept within the speed bar's range.
  void ChangeSpeedBy(float aStep);
  // Enter: the pattern starts on its own, or stops (and with it the
  // generations the turning cube would run).
  void StartOrStopPattern();
  // The status line's note of the pace after a key changed it.
  void TellPace();
  // The cube view's start-up orientation, with its angles through the setters.
  void ShowStartUpView();
  // One generation of a recording, with the turns the screen shows before it.
  void RecordingStep();

  // ---- cubes of every size (main_window_cells.cpp) -----------------------------
  // Keys [ and ]: half or twice the size, undoably.
  void ChangeCubeSize(int aSize);
  // The green layer as a random soup of the runner's (red off), the count
  // at 0, undoably; the status line names density and seed.
  void FillAtRandom(double aDensity, std::uint64_t aSeed);
  // R: a new seed at the density used last; Shift+R asks for both.
  void FillWithNewSeed();
  void FillAtRandomDialog();
  // A stroke of the pointer, one undoable step: every cell it passes takes
  // the opposite of the green value of the first one.
  void BeginStroke();
  void StrokeCells(const QList<TCellAddress>& aCells);
  void EndStroke();
  // The status line's note for the cube as it now stands.
  void SetStatusNote(const QString& aNote);

  // ---- Life mode (main_window_life.cpp) ------------------------------------------
  // aGreen as the green rule, red rule off, count 8 on, in one undoable
  // step, told on the status line; aName is the rule as Life writes it.
  void RunInLifeMode(TRuleNumber aGreen, const QString& aName);
  // U: the rule a pasted pattern named, offered by the paste's note.
  void RunOfferedRule();
  // A pasted pattern's rule (as its file writes it; empty for none) is
  // offered for U, in place of any offered before, unless it already runs
  // in Life mode; the paste note's end that says so.
  [[nodiscard]] QString OfferPatternRule(const std::string& aRule);
  // A note on a birth/survival rule just entered for the green layer while
  // the red rule runs too: which key runs it alone. Empty when none is due.
  [[nodiscard]] QString LifeModeHint(const QString& aTyped);

  // ---- frames of generations (main_window_animation.cpp) -------------------------
  // The pattern would run a frame now: on the turning ticks at the rate
  // "dec", else when the pace says one is due.
  [[nodiscard]] bool GenerationDue() const;
  // A frame of the pace's step: at size 4 at once; at other sizes the one
  // the worker has computed, or it starts computing one.
  void RunFrame();
  void EvolveInBackground();
  // What the window does with a frame the automaton has taken: counts it
  // and shows it, cells and count together.
  void ShowFrame(std::uint64_t aGenerations);
  // The pace runs while the pattern does.
  void UpdatePace();
  [[nodiscard]] TCubeView& CubeView() const;

  // ---- the workbench (main_window_workbench.cpp) --------------------------------
  void BindWorkbench();
  // C runs the cube to its first repeat, Shift+N HundredGenerations on, in
  // the worker; the result is taken as one undoable step.
  void StartRun(bool aToCycle);
  void RunFinished(const TCubeRunResult& aResult);
  // The graph's point for the cube and count shown.
  void RecordPopulation();
  // Every action of the window by group, and the files opened last.
  [[nodiscard]] QMenu* ContextMenu();
  void ShowContextMenu(const QPoint& aGlobal);
  // The session file, beside the INI file: written after it at every quit,
  // offered at the next start when it differs from what was loaded.
  [[nodiscard]] QString SessionFileName() const;
  void SaveSession();
  void OfferSession();
  void RestoreSession();

  // ---- the error boundary --------------------------------------------------------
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
  // What a settings file held that could not be used, one line each naming
  // the file, the key and what was used instead. The box does not wait for
  // an answer; a later load's warnings replace those still shown.
  void ReportWarnings(const QStringList& aWarnings);
  template <typename TSetter>
  void RotateAxis(float aDegrees, float (TCubeView::*aGet)() const, void (TCubeView::*aSet)(float),
                  TSetter aSetter);

  // ---- handlers bound by the layout ------------------------------------------------
  void EditRuleStrGreenChange();
  void EditRuleStrRedChange();
  void SpinBoxDecimationChange();
  void TimerAnimationTimer();

  // ---- controls and scene, named as the layout names them --------------------------
  TControlStrip FStrip;
  TViewport3D* Viewport3D = nullptr;
  QTimer TimerAnimation;
  std::array<QImage, FaceCountOfCube> FFaceBitmaps;

  // ---- pieces ----------------------------------------------------------------------
  TCubeModel FModel;
  std::unique_ptr<TCubePainter> FPainter;
  std::unique_ptr<TUndoHistory> FUndo;
  TWindowActions FActions;
  TViewActions FViewActions;
  TStatusOverlay* FStatus = nullptr;  // children of the view area
  THelpOverlay* FHelp = nullptr;
  TCubeStatus* FCubeStatus = nullptr;  // children of the window
  TRuleField* FRuleFieldGreen = nullptr;  // children of their fields
  TRuleField* FRuleFieldRed = nullptr;
  TNetView* FNetView = nullptr;
  TViewSwitcher* FViews = nullptr;
  TViewCapture* FCapture = nullptr;
  TWorkbenchActions FBenchActions;
  TCubeRun* FRun = nullptr;            // a child of the window
  TPopulationGraph* FGraph = nullptr;  // a child of the view area
  TRecentFiles FRecent;
  std::optional<TCubeSnapshot> FRunFrom;  // the cube the latest run started from
  TPatternClipboard* FPatterns = nullptr;
  TGenerationPace* FPace = nullptr;  // a child of the window
  // The birth/survival rule a paste offered, for U; none when none was.
  std::optional<std::pair<TRuleNumber, QString>> FOfferedRule;
  TCellSelection* FSelection = nullptr;
  TPatternActions FPatternActions;

  // ---- the window's state ------------------------------------------------------------
  QString FExeName;
  std::unique_ptr<TCubeLife> FCube;
  std::unique_ptr<TCubeAutomaton> FAutomaton;
  std::optional<std::uint64_t> FPublished;  // the automaton's version the model shows
  int FDecimation = 0;
  int FAniCounter = 0;
  float FSpeed = 0.0f;
  std::uint64_t FGenerations = 0;
  bool FShowNumbers = false;
  bool FUseBackground = false;
  bool FUseRedRule = false;
  bool FUse1ForMissing = false;
  bool FUseCount8 = false;
  bool FUseDecimation = false;
  QString FRuleStrGreen;
  QString FRuleStrRed;
  QString FLatestFile;
  bool FRunning = false;
  bool FEvolving = false;
  float FRotX = 0.0f;
  float FRotY = 0.0f;
  float FRotZ = 0.0f;
  TPalette FPalette = TPalette::Standard;
  QPointer<QMessageBox> FWarnings;
  bool FShown = false;
  bool FIniSaved = false;
  bool FStroking = false;
  std::optional<bool> FStrokeValue;  // the green value a stroke gives, from its first cell
  double FSoupDensity = 0.3;
  std::uint64_t FSoupSeed = 1;
};

}  // namespace tevix
