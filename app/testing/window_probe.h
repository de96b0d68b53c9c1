#pragma once
// The tests' one way into the window beyond its public interface: controls
// found by their objectName as a user's tool would find them, the pieces
// and the commands the window keeps private. Probe(w).Cube() and so on.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <stdexcept>
#include <string>

#include "app/document/cube_automaton.h"
#include "app/document/generation_pace.h"
#include "app/workbench/cube_run.h"
#include "app/widgets/float_track_bar.h"
#include "app/workbench/gif_recorder.h"
#include "app/window/main_window.h"
#include "app/views/net_view.h"
#include "app/workbench/population_graph.h"
#include "app/workbench/undo_history.h"
#include "app/workbench/view_capture.h"
#include "app/views/viewport3d.h"

namespace tevix {

struct TWindowProbe {
  TForm3DMain& W;

  // A child of the window by its objectName; throws when there is none, so
  // a renamed control fails the test rather than crashing it.
  template <typename T>
  [[nodiscard]] T* Control(const char* aName) const {
    T* found = W.findChild<T*>(QString::fromLatin1(aName));
    if (found == nullptr) throw std::logic_error(std::string("no control named ") + aName);
    return found;
  }
  [[nodiscard]] QLineEdit* EditRuleStrGreen() const { return Control<QLineEdit>("EditRuleStrGreen"); }
  [[nodiscard]] QLineEdit* EditRuleStrRed() const { return Control<QLineEdit>("EditRuleStrRed"); }
  [[nodiscard]] TFloatTrackBar* TrackBarX() const { return Control<TFloatTrackBar>("TrackBarX"); }
  [[nodiscard]] TFloatTrackBar* TrackBarY() const { return Control<TFloatTrackBar>("TrackBarY"); }
  [[nodiscard]] TFloatTrackBar* TrackBarZ() const { return Control<TFloatTrackBar>("TrackBarZ"); }
  [[nodiscard]] TFloatTrackBar* TrackBarSpeed() const { return Control<TFloatTrackBar>("TrackBarSpeed"); }
  [[nodiscard]] QCheckBox* CheckBoxShowNumbers() const { return Control<QCheckBox>("CheckBoxShowNumbers"); }
  [[nodiscard]] QCheckBox* CheckBoxUseBackground() const { return Control<QCheckBox>("CheckBoxUseBackground"); }
  [[nodiscard]] QCheckBox* CheckBoxUseRedRule() const { return Control<QCheckBox>("CheckBoxUseRedRule"); }
  [[nodiscard]] QCheckBox* CheckBoxUse1() const { return Control<QCheckBox>("CheckBoxUse1"); }
  [[nodiscard]] QCheckBox* CheckBoxUseDecimation() const { return Control<QCheckBox>("CheckBoxUseDecimation"); }
  [[nodiscard]] QDoubleSpinBox* SpinBoxDecimation() const { return Control<QDoubleSpinBox>("SpinBoxDecimation"); }
  [[nodiscard]] QLabel* LabelGenerations() const { return Control<QLabel>("LabelGenerations"); }
  [[nodiscard]] QSpinBox* SpinBoxRate() const { return Control<QSpinBox>("SpinBoxRate"); }
  [[nodiscard]] QSpinBox* SpinBoxStep() const { return Control<QSpinBox>("SpinBoxStep"); }
  [[nodiscard]] QPushButton* ButtonExit() const { return Control<QPushButton>("ButtonExit"); }
  [[nodiscard]] QPushButton* ButtonLoad() const { return Control<QPushButton>("ButtonLoad"); }
  [[nodiscard]] QPushButton* ButtonReset() const { return Control<QPushButton>("ButtonReset"); }
  [[nodiscard]] QPushButton* ButtonRunStop() const { return Control<QPushButton>("ButtonRunStop"); }
  [[nodiscard]] QPushButton* ButtonClear() const { return Control<QPushButton>("ButtonClear"); }
  [[nodiscard]] TViewport3D* Viewport3D() const { return Control<TViewport3D>("Viewport3D"); }
  [[nodiscard]] QWidget* Panel1() const { return W.FStrip.Panel1; }
  [[nodiscard]] QTimer& TimerAnimation() const { return *Control<QTimer>("TimerAnimation"); }

  [[nodiscard]] TCubeLife* Cube() const { return W.FCube.get(); }
  [[nodiscard]] TCubeAutomaton& Automaton() const { return *W.FAutomaton; }
  [[nodiscard]] const TCubeModel& Model() const { return W.FModel; }
  [[nodiscard]] TCubeView& CubeView() const { return W.CubeView(); }
  [[nodiscard]] const QImage& FaceBitmap(int aFace) const { return W.FFaceBitmaps.at(static_cast<std::size_t>(aFace)); }
  [[nodiscard]] const TWindowActions& Actions() const { return W.FActions; }
  [[nodiscard]] const TViewActions& ViewActions() const { return W.FViewActions; }
  [[nodiscard]] TUndoHistory& UndoHistory() const { return *W.FUndo; }
  [[nodiscard]] TStatusOverlay& StatusOverlay() const { return *W.FStatus; }
  [[nodiscard]] THelpOverlay& HelpOverlay() const { return *W.FHelp; }
  [[nodiscard]] TNetView& NetView() const { return *W.FNetView; }
  [[nodiscard]] TViewSwitcher& Views() const { return *W.FViews; }
  [[nodiscard]] TViewCapture& Capture() const { return *W.FCapture; }
  [[nodiscard]] TGifRecorder& Recorder() const { return W.FCapture->Recorder(); }
  [[nodiscard]] const TWorkbenchActions& BenchActions() const { return W.FBenchActions; }
  [[nodiscard]] TCubeRun& Run() const { return *W.FRun; }
  [[nodiscard]] TPopulationGraph& Graph() const { return *W.FGraph; }
  [[nodiscard]] TGenerationPace& Pace() const { return *W.FPace; }
  [[nodiscard]] QMenu* ContextMenu() const { return W.ContextMenu(); }
  [[nodiscard]] QString SessionFileName() const { return W.SessionFileName(); }
  void RecordPopulation() const { W.RecordPopulation(); }

  void StepGeneration() const { W.StepGeneration(); }
  void FillAtRandom(double aDensity, std::uint64_t aSeed) const { W.FillAtRandom(aDensity, aSeed); }
  [[nodiscard]] int AniCounter() const { return W.FAniCounter; }
  void ChangeRuleString(bool aRed, const QString& aText) const { W.ChangeRuleString(aRed, aText); }
  // As the census key does once its dialog is answered.
  void OpenCensusFile(const QString& aFileName) const {
    W.Guarded([&] { W.OpenCensusFile(aFileName); }, false);
  }
  void Undo() const { W.Undo(); }
  void Redo() const { W.Redo(); }
};

[[nodiscard]] inline TWindowProbe Probe(TForm3DMain& aWindow) { return {aWindow}; }

}  // namespace tevix
