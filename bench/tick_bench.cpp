// The window's whole animation tick at decimation 1: a turn, a generation,
// the repaint of the six faces and their upload to the GPU, drawn by the GL
// view; for cubes of other sizes the generation computed in the worker, then
// taken, shown (state texture, status line) and drawn, and the worker's step
// alone. Needs an X server with OpenGL: run under xvfb-run.
//
// Times of the ticks of other sizes: real time is the tick's latency (the
// worker's compute included); CPU time is what the window's own thread
// spends, the time its event loop cannot answer keys and turns.

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QWindow>

#include "app/document/cube_automaton.h"
#include "engine/cube/cube_life.h"
#include "engine/grid/grid_encoding.h"
#include "app/window/main_window.h"
#include "engine/rules/rule_number.h"
#include "bench/ratio_reporter.h"
#include "app/views/viewport3d.h"
#include "app/testing/window_probe.h"

namespace {

bool WaitForExposed(QWidget& aWindow) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (aWindow.windowHandle() != nullptr && aWindow.windowHandle()->isExposed()) return true;
  }
  return false;
}

void AnimationTick(benchmark::State& aState) {
  QTemporaryDir folder;
  tevix::TForm3DMain window(folder.filePath(QStringLiteral("tevix3d")));
  const tevix::TWindowProbe probe = tevix::Probe(window);
  probe.TimerAnimation().stop();  // the benchmark drives the ticks
  window.show();
  if (!WaitForExposed(window)) {
    aState.SkipWithError("the window was never shown");
    return;
  }
  QOpenGLWidget* gl = probe.Viewport3D()->GlWidget();
  if (gl == nullptr) {
    aState.SkipWithError("no OpenGL: run under xvfb-run");
    return;
  }
  window.SetDecimation(1);
  window.SetSpeed(10.0f);
  window.SetRunning(true);
  window.SetShowNumbers(true);
  int ticks = 0;
  for (auto _ : aState) {
    window.Animate();
    // Keep the pattern alive so every tick really repaints.
    if (++ticks % 50 == 0) probe.Cube()->SetPattern(tevix::TForm3DMain::DefaultPattern.toStdString());
    gl->repaint();  // paintGL now: uploads the changed faces and draws
    gl->makeCurrent();
    gl->context()->functions()->glFinish();
    gl->doneCurrent();
  }
  // A tick comes every 50 ms; the program should leave nearly all of it idle.
  aState.counters["budget_ns"] = 2e6;
}
BENCHMARK(AnimationTick)->Unit(benchmark::kMillisecond)->UseRealTime();

// A window showing the 3D view, its GL child ready; null (and the state
// skipped) when there is none.
QOpenGLWidget* ShownGl(tevix::TForm3DMain& aWindow, benchmark::State& aState) {
  const tevix::TWindowProbe probe = tevix::Probe(aWindow);
  probe.TimerAnimation().stop();  // the benchmark drives the ticks
  aWindow.show();
  if (!WaitForExposed(aWindow)) {
    aState.SkipWithError("the window was never shown");
    return nullptr;
  }
  QOpenGLWidget* gl = probe.Viewport3D()->GlWidget();
  if (gl == nullptr) aState.SkipWithError("no OpenGL: run under xvfb-run");
  return gl;
}

void Draw(QOpenGLWidget& aGl) {
  aGl.repaint();  // paintGL now: uploads the state and draws
  aGl.makeCurrent();
  aGl.context()->functions()->glFinish();
  aGl.doneCurrent();
}

// The tick of a cube of size N: a turn, the generation computed in the
// worker and taken, shown and drawn.
void LargeCubeTick(benchmark::State& aState) {
  const int size = static_cast<int>(aState.range(0));
  QTemporaryDir folder;
  tevix::TForm3DMain window(folder.filePath(QStringLiteral("tevix3d")));
  const tevix::TWindowProbe probe = tevix::Probe(window);
  QOpenGLWidget* gl = ShownGl(window, aState);
  if (gl == nullptr) return;
  window.SetCubeSize(size);
  window.SetDecimation(1);
  window.SetSpeed(10.0f);
  window.SetRunning(true);
  std::uint64_t seed = 1;
  for (auto _ : aState) {
    const std::uint64_t before = window.Generations();
    window.Animate();
    // Waits without spinning, so CPU time is the window's own work.
    while (window.Generations() == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Draw(*gl);
    // A fresh soup now and then keeps every generation busy.
    if (window.Generations() % 100 == 0) probe.FillAtRandom(0.3, ++seed);
  }
  aState.counters["budget_ns"] = 50e6;
}
BENCHMARK(LargeCubeTick)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worker's step alone: computed in the worker, taken on this thread.
void WorkerStep(benchmark::State& aState) {
  const int size = static_cast<int>(aState.range(0));
  tevix::TCubeLife tree(2);
  tevix::TCubeAutomaton automaton(tree);
  automaton.SetRules({tevix::RuleNumberFromBirthSurvival("B3/S23")->Number, 0, false, false, false});
  automaton.SetGrid(tevix::RandomSoup(size, 1, 0, 0.3));
  bool computed = false;
  QObject::connect(&automaton, &tevix::TCubeAutomaton::NextComputed, [&computed] { computed = true; });
  for (auto _ : aState) {
    computed = false;
    automaton.ComputeNext();
    while (!computed) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    automaton.TakeNext();
  }
}
BENCHMARK(WorkerStep)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  return tevix::bench::RunBenchmarks(argc, argv);
}
