// Painting the six 512 x 512 faces as the window does after every generation,
// TCubePainter against the plain baseline painter, in three looks: numbers
// off, numbers on, and with a background image. Three workloads:
//   Animation       one generation, then the six faces, into the same six
//                   images every time (the window's tick at decimation 1)
//   AllCellsChange  every cell of the cube changes before each repaint
//   Cold            a new painter paints six new images once (first paint)
// And the readable net of the net view (800 x 600) after each generation:
// painting the whole net at faces of 512 and scaling it down (the baseline)
// against TReadableNet, which keeps the six face pictures and scales each.
// And the window's tick for a cube of size 256 (Life, a soup): a generation,
// then the six 512 x 512 face pictures and a 1024 x 768 net view from the
// grid painter, against the tick's budget of 25 ms; and the six faces of
// size 1024 at a texel a cell.

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bench/baseline/baseline_painter.h"
#include "engine/cube/cube_life.h"
#include "render/cube_painter.h"
#include "engine/grid/cube_world.h"
#include "render/grid_painter.h"
#include "engine/grid/grid_encoding.h"
#include "render/readable_net.h"
#include "engine/rules/rule_number.h"
#include "bench/ratio_reporter.h"
#include "engine/cube/start_up.h"

namespace tevix::bench {

namespace {

constexpr int FaceSide = FacePictureSize;  // as the window paints them
constexpr int GenerationsBeforeRestart = 4096;

enum class TLook { NumbersOff, NumbersOn, Background };

// A 256 x 256 BMP with colour everywhere, made once in a temporary folder.
const std::string& BackgroundFile() {
  static QTemporaryDir folder;
  static const std::string path = [] {
    if (!folder.isValid()) throw std::runtime_error("no temporary folder");
    QImage image(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) image.setPixel(x, y, qRgb(x, y, (x * y) / 255));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(40, 90, 200));
    painter.drawEllipse(QRectF(40, 60, 120, 90));
    painter.end();
    const QString file = folder.filePath(QStringLiteral("back.bmp"));
    if (!image.save(file, "BMP")) throw std::runtime_error("cannot write the background");
    return file.toStdString();
  }();
  return path;
}

void StartCube(TCubeLife& aCube, TLook aLook) {
  aCube.SetRuleStrGreen(std::string(StartUpRuleGreen));
  aCube.SetRuleStrRed(std::string(StartUpRuleRed));
  aCube.SetUseRedRule(true);
  aCube.SetPattern(StartUpPattern);
  aCube.SetShowNumbers(aLook == TLook::NumbersOn);
  if (aLook == TLook::Background) {
    const std::string file = BackgroundFile();
    aCube.SetOnGetbackgroundName([file](TCubeLife*) { return file; });
  }
}

using TCanvases = std::array<QImage, FaceCountOfCube>;

TCanvases NewCanvases() {
  TCanvases canvases;
  for (QImage& canvas : canvases) {
    canvas = QImage(FaceSide, FaceSide, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
  }
  return canvases;
}

template <class TPainter>
void PaintCube(TPainter& aPainter, TCanvases& aCanvases) {
  for (int i = 0; i < FaceCountOfCube; ++i)
    aPainter.PaintFaceOn(i, aCanvases[static_cast<std::size_t>(i)], TRect{0, 0, FaceSide, FaceSide});
}

template <class TPainter>
void Animation(benchmark::State& aState, TLook aLook) {
  TCubeLife cube(2);
  StartCube(cube, aLook);
  TPainter painter(cube);
  TCanvases canvases = NewCanvases();
  PaintCube(painter, canvases);
  int generation = 0;
  for (auto _ : aState) {
    aState.PauseTiming();
    if (++generation == GenerationsBeforeRestart) {
      cube.SetPattern(StartUpPattern);
      generation = 0;
    }
    cube.Process();
    aState.ResumeTiming();
    PaintCube(painter, canvases);
  }
}

template <class TPainter>
void AllCellsChange(benchmark::State& aState, TLook aLook) {
  TCubeLife cube(2);
  StartCube(cube, aLook);
  TPainter painter(cube);
  TCanvases canvases = NewCanvases();
  int step = 0;
  for (auto _ : aState) {
    aState.PauseTiming();
    ++step;
    // Every cell takes another of the four states each time.
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int p = 0; p < PanelsPerFace; ++p)
        for (int c = 0; c < CellsPerPanel; ++c) cube.GetCell(f, p, c)->SetState((step + f + p + c) % 4);
    aState.ResumeTiming();
    PaintCube(painter, canvases);
  }
}

template <class TPainter>
void Cold(benchmark::State& aState, TLook aLook) {
  TCubeLife cube(2);
  StartCube(cube, aLook);
  for (auto _ : aState) {
    aState.PauseTiming();
    auto painter = std::make_unique<TPainter>(cube);
    TCanvases canvases = NewCanvases();
    aState.ResumeTiming();
    PaintCube(*painter, canvases);
    aState.PauseTiming();
    painter.reset();
    canvases = {};
    aState.ResumeTiming();
  }
}

constexpr int NetViewFaceSide = 200;

void NetViewBaseline(benchmark::State& aState, TLook aLook) {
  TCubeLife cube(2);
  StartCube(cube, aLook);
  TCubePainter painter(cube);
  for (auto _ : aState) {
    aState.PauseTiming();
    cube.Process();
    aState.ResumeTiming();
    QImage full(4 * ReadableFaceSide, 3 * ReadableFaceSide, QImage::Format_ARGB32_Premultiplied);
    full.fill(Qt::transparent);
    painter.PaintOn(&full, TRect{0, 0, full.width(), full.height()});
    benchmark::DoNotOptimize(
        full.scaled(4 * NetViewFaceSide, 3 * NetViewFaceSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
}

void NetViewProduction(benchmark::State& aState, TLook aLook) {
  TCubeLife cube(2);
  StartCube(cube, aLook);
  TCubePainter painter(cube);
  TReadableNet net(painter);
  for (auto _ : aState) {
    aState.PauseTiming();
    cube.Process();
    aState.ResumeTiming();
    benchmark::DoNotOptimize(net.Picture(NetViewFaceSide));
  }
}

// Each production benchmark right after its baseline twin, so that the two
// run under the same load of a shared machine.
// A Life soup of the size, stepped on one core.
TCubeWorld LifeSoup(int aSize) {
  TGridStepOptions step;
  step.Threads = 1;
  TCubeWorldOptions options;
  options.HistorySize = 0;
  options.Step = step;
  TCubeWorld world(aSize, options);
  const auto life = RuleNumberFromBirthSurvival("B3/S23");
  world.SetRules({life->Number, 0, false, false, life->NeedsCount8});
  world.SetGrid(RandomSoup(aSize, 1, 0, 0.35));
  return world;
}

void GridTick256(benchmark::State& aState) {
  TCubeWorld world = LifeSoup(256);
  TGridPainter painter;
  std::array<QImage, FaceCountOfCube> faces;
  for (QImage& face : faces) face = QImage(FaceSide, FaceSide, QImage::Format_ARGB32_Premultiplied);
  QImage view(1024, 768, QImage::Format_ARGB32_Premultiplied);
  const TNetGeometry net = TNetGeometry::Centred(view.size(), 256);
  for (auto _ : aState) {
    world.Process();
    const TCubeGrid& grid = world.Grid();
    for (int f = 0; f < FaceCountOfCube; ++f) painter.PaintFace(grid, f, FaceSide, faces[static_cast<std::size_t>(f)]);
    view.fill(Qt::black);
    painter.PaintNet(grid, net, view);
    benchmark::DoNotOptimize(view.constBits());
  }
  aState.counters["budget_ns"] = 25e6;
}

void GridFaces1024(benchmark::State& aState) {
  TCubeWorld world = LifeSoup(1024);
  TGridPainter painter;
  std::array<QImage, FaceCountOfCube> faces;
  for (QImage& face : faces) face = QImage(1024, 1024, QImage::Format_ARGB32_Premultiplied);
  const TCubeGrid& grid = world.Grid();
  for (auto _ : aState) {
    for (int f = 0; f < FaceCountOfCube; ++f) painter.PaintFace(grid, f, 1024, faces[static_cast<std::size_t>(f)]);
    benchmark::DoNotOptimize(faces[5].constBits());
  }
}

void RegisterAll() {
  struct TLookName {
    TLook Look;
    const char* Name;
  };
  constexpr TLookName looks[] = {
      {TLook::NumbersOff, "NumbersOff"}, {TLook::NumbersOn, "NumbersOn"}, {TLook::Background, "Background"}};
  // Qt scales and turns large images on its own worker threads: CPU time
  // is counted for the whole process.
  const auto pair = [](const std::string& aName, auto aBaseline, auto aProduction, TLook aLook) {
    benchmark::RegisterBenchmark((aName + "/Baseline").c_str(), aBaseline, aLook)
        ->Unit(benchmark::kMicrosecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark((aName + "/Production").c_str(), aProduction, aLook)
        ->Unit(benchmark::kMicrosecond)
        ->MeasureProcessCPUTime();
  };
  for (const TLookName& look : looks) {
    const std::string tail = std::string("/") + look.Name;
    pair("PaintCube/Animation" + tail, Animation<TBaselinePainter>, Animation<TCubePainter>, look.Look);
    pair("PaintCube/AllCellsChange" + tail, AllCellsChange<TBaselinePainter>, AllCellsChange<TCubePainter>,
         look.Look);
    pair("PaintCube/Cold" + tail, Cold<TBaselinePainter>, Cold<TCubePainter>, look.Look);
  }
  pair("NetView/Animation/NumbersOff", NetViewBaseline, NetViewProduction, TLook::NumbersOff);
  benchmark::RegisterBenchmark("GridTick256/StepFacesAndNet", GridTick256)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("GridFaces1024/SixFaces", GridFaces1024)->Unit(benchmark::kMillisecond);
}

}  // namespace

}  // namespace tevix::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  tevix::bench::RegisterAll();
  return tevix::bench::RunBenchmarks(argc, argv);
}
