// tevix3d-cli gif: the run of a cube as an animated GIF, one frame for the
// start and one after every generation and undo of the start options.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "render/cube_painter.h"
#include "render/gif_writer.h"
#include "cli/messages.h"
#include "cli/picture_options.h"
#include "render/readable_net.h"

namespace tevix::cli {

namespace {

constexpr int DefaultGifGenerations = 100;
constexpr int DefaultDelayMs = 100;
constexpr int MaxDelayMs = 655350;  // what a GIF can hold

struct TGifOptions {
  TStartOptions Start;
  TPicture Picture;
  std::string Out;
  int DelayMs = DefaultDelayMs;
  TLook Look;
};

TOptionTable GifTable(TGifOptions& anOptions) {
  std::vector<TOption> own{
      TextOption("--out", "FILE", "the GIF file to write", anOptions.Out),
      CountOption("--delay", "MS",
                  "milliseconds per frame (default " + std::to_string(DefaultDelayMs) +
                      "; GIF keeps\nhundredths of a second)",
                  anOptions.DelayMs, 0, MaxDelayMs),
  };
  for (TOption& option : LookOptions(anOptions.Look)) own.push_back(std::move(option));
  return TOptionTable({StartOptionGroup(anOptions.Start, MaxGifGenerations), PictureOptionGroup(anOptions.Picture),
                       {"GIF options:", std::move(own)}});
}

TGifOptions DefaultGifOptions() {
  TGifOptions options;
  options.Start.Generations = DefaultGifGenerations;
  options.Picture.ReadableNet = true;
  return options;
}

TGifOptions ParseGifOptions(std::span<const std::string_view> anArgs) {
  TGifOptions options = DefaultGifOptions();
  GifTable(options).Parse(anArgs);
  options.Picture.Check();
  if (options.Out.empty()) throw TUsageError("missing --out FILE");
  if (GifDelayOf(options.DelayMs) * 10 != options.DelayMs)
    Warn("--delay " + std::to_string(options.DelayMs) + ": GIF keeps hundredths of a second, so each frame shows " +
         std::to_string(GifDelayOf(options.DelayMs) * 10) + " ms");
  return options;
}

std::string GifUsage() {
  TGifOptions options = DefaultGifOptions();
  return "usage: tevix3d-cli gif (--face F [--size N] | --net WxH | --net-cell-size C) --out FILE [options]\n"
         "Builds a cube from the start options and writes its run as an animated\n"
         "GIF: the start, then one frame after each generation and each undo.\n\n" +
         GifTable(options).Usage();
}

int Gif(std::span<const std::string_view> anArgs, std::ostream& /*anOut*/) {
  TGifOptions options = ParseGifOptions(anArgs);
  TStartCube cube = MakeStartCube(options.Start);
  options.Picture.SetCubeSize(cube.Size());
  CheckLookAtSize(options.Look, false, cube.Size());
  cube.Tree().SetShowNumbers(options.Look.Numbers);

  RunWithGui([&] {
    TCubePictures pictures(cube, options.Look.ColourBlind ? TPalette::ColourBlind : TPalette::Standard);
    const TRect bounds = options.Picture.Bounds();
    TGifWriter writer(QFile::decodeName(QByteArray::fromStdString(options.Out)), QSize(bounds.Width(), bounds.Height()));
    const auto addFrame = [&](const TStartCube&) { writer.AddFrame(pictures.Paint(options.Picture), options.DelayMs); };
    addFrame(cube);
    RunCube(cube, options.Start, addFrame);
    writer.Commit();
  });
  return 0;
}

}  // namespace

const TCommand GifCommand{"gif", "build and run a cube, and write its run as an animated GIF", GifUsage, Gif};

}  // namespace tevix::cli
