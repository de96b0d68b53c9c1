// tevix3d-cli gif: the run of a cube as an animated GIF, one frame for the
// start and one after every generation and undo of the start options.

#include <QString>

#include <iostream>
#include <optional>
#include <ostream>
#include <string>

#include "command.h"
#include "cube_painter.h"
#include "gif_writer.h"
#include "picture_options.h"
#include "readable_net.h"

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
  bool Numbers = false;
  bool ColourBlind = false;
};

TGifOptions ParseGifOptions(std::span<const std::string_view> anArgs) {
  TGifOptions options;
  options.Start.Generations = DefaultGifGenerations;
  options.Picture.ReadableNet = true;
  TArgReader args(anArgs);
  while (!args.AtEnd()) {
    if (TakeStartOption(args, options.Start) || options.Picture.Take(args, true)) continue;
    const std::string_view name = args.Next();
    if (name == "--out") {
      options.Out = std::string(args.Value(name));
    } else if (name == "--delay") {
      options.DelayMs = args.Count(name);
      if (options.DelayMs > MaxDelayMs)
        throw TUsageError("--delay needs at most " + std::to_string(MaxDelayMs) + " milliseconds");
    } else if (name == "--numbers") {
      options.Numbers = true;
    } else if (name == "--colour-blind") {
      options.ColourBlind = true;
    } else {
      throw TUsageError("unknown option \"" + std::string(name) + "\"");
    }
  }
  options.Picture.Check();
  if (options.Out.empty()) throw TUsageError("missing --out FILE");
  return options;
}

std::string GifUsage() {
  return "usage: tevix3d-cli gif (--face F [--size S] | --net WxH) --out FILE [options]\n"
         "Builds a cube from the start options and writes its run as an animated\n"
         "GIF: the start, then one frame after each generation and each undo.\n"
         "Here --generations defaults to " +
         std::to_string(DefaultGifGenerations) + ".\n\n" + StartOptionsUsage() +
         "GIF options:\n"
         "  --face F             one face (0 to 5) in a square picture\n"
         "  --size S             side of the face picture (default 512)\n"
         "  --net WxH            the cross net, readable, in a W x H picture\n"
         "  --net-cell-size C    the same at 16C x 12C (cells C pixels, C >= 8)\n"
         "  --delay MS           milliseconds per frame (default 100; GIF keeps\n"
         "                       hundredths of a second)\n"
         "  --out FILE           the GIF file to write\n"
         "  --numbers            write the cell, panel and face indices\n"
         "  --colour-blind       paint the layers blue, orange and white\n";
}

int Gif(std::span<const std::string_view> anArgs, std::ostream& /*anOut*/) {
  const TGifOptions options = ParseGifOptions(anArgs);
  const auto cube = MakeStartCube(options.Start);
  cube->SetShowNumbers(options.Numbers);

  RunWithGui([&] {
    TCubePainter painter(*cube);
    painter.SetPalette(options.ColourBlind ? TPalette::ColourBlind : TPalette::Standard);
    TReadableNet net(painter);
    const TRect bounds = options.Picture.Bounds();
    TGifWriter writer(QString::fromStdString(options.Out), QSize(bounds.Width(), bounds.Height()));
    const auto addFrame = [&](const TCubeLife&) {
      writer.AddFrame(PaintPicture(painter, net, options.Picture), options.DelayMs);
    };
    addFrame(*cube);
    RunCube(*cube, options.Start, addFrame);
    writer.Commit();
  });
  return 0;
}

}  // namespace

const TCommand GifCommand{"gif", "build and run a cube, and write its run as an animated GIF", GifUsage, Gif};

}  // namespace tevix::cli
