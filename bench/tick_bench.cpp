// The window's whole animation tick at decimation 1: a turn, a generation,
// the repaint of the six faces and their upload to the GPU, drawn by the GL
// view. Needs an X server with OpenGL: run under xvfb-run.

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QWindow>

#include "main_window.h"
#include "ratio_reporter.h"
#include "viewport3d.h"
#include "window_probe.h"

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

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  return tevix::bench::RunBenchmarks(argc, argv);
}
