// tevix3d-cli paint and pick: the face and net pictures as PNG files, and the
// cell under a point of those pictures, without a window.

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cerrno>
#include <iostream>
#include <optional>
#include <ostream>
#include <system_error>

#include "command.h"
#include "cube_painter.h"
#include "file_safety.h"
#include "picture_options.h"
#include "readable_net.h"
#include "start_options.h"

namespace tevix::cli {

namespace {

struct TPaintOptions {
  TStartOptions Start;
  TPicture Picture;
  std::string Png;
  bool Numbers = false;
  bool ColourBlind = false;
  std::optional<std::string> Background;
};

TPaintOptions ParsePaintOptions(std::span<const std::string_view> anArgs) {
  TPaintOptions options;
  TArgReader args(anArgs);
  while (!args.AtEnd()) {
    if (TakeStartOption(args, options.Start) || options.Picture.Take(args, true)) continue;
    const std::string_view name = args.Next();
    if (name == "--png")
      options.Png = std::string(args.Value(name));
    else if (name == "--numbers")
      options.Numbers = true;
    else if (name == "--colour-blind")
      options.ColourBlind = true;
    else if (name == "--background")
      options.Background = std::string(args.Value(name));
    else
      throw TUsageError("unknown option \"" + std::string(name) + "\"");
  }
  options.Picture.Check();
  if (options.Png.empty()) throw TUsageError("missing --png FILE");
  return options;
}

std::string PaintUsage() {
  return "usage: tevix3d-cli paint (--face F | --net WxH | --net-cell-size C) --png FILE [options]\n"
         "Builds a cube from the start options, runs its generations and undos,\n"
         "and paints one face or the cross net into a PNG file.\n\n" +
         StartOptionsUsage() +
         "Paint options:\n"
         "  --face F             paint face F (0 to 5) into a square picture\n"
         "  --size N             side of the face picture (default 512)\n"
         "  --net WxH            paint the cross net into a W x H picture\n"
         "  --net-cell-size C    paint the cross net readable, as the window's net\n"
         "                       view does, at 16C x 12C (cells C pixels, C >= 8)\n"
         "  --png FILE           the PNG file to write\n"
         "  --numbers            write the cell, panel and face indices\n"
         "  --colour-blind       paint the layers blue, orange and white\n"
         "  --background FILE    show the image in FILE behind every panel\n";
}

int Paint(std::span<const std::string_view> anArgs, std::ostream& /*anOut*/) {
  const TPaintOptions options = ParsePaintOptions(anArgs);
  const auto cube = BuildCube(options.Start);
  cube->SetShowNumbers(options.Numbers);
  if (options.Background) {
    if (!FileExists(QString::fromStdString(*options.Background)))
      throw std::system_error(ENOENT, std::generic_category(), "no background file \"" + *options.Background + "\"");
    cube->SetOnGetbackgroundName([file = *options.Background](TCubeLife*) { return file; });
  }

  int result = 0;
  RunWithGui([&] {
    TCubePainter painter(*cube);
    painter.SetPalette(options.ColourBlind ? TPalette::ColourBlind : TPalette::Standard);
    TReadableNet net(painter);
    QImage image;
    try {
      image = PaintPicture(painter, net, options.Picture);
    } catch (const EBitmapLoadError& error) {
      std::cerr << "tevix3d-cli paint: " << error.what() << '\n';
      result = 1;
      return;
    }
    // Encoded in memory, then written by the engine's writer rather than
    // QSaveFile: a device target such as /dev/full must be written in place,
    // where QSaveFile would rename its temporary file over the device.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
      throw std::system_error(ENOMEM, std::generic_category(), "cannot encode the picture");
    WriteFileAtomically(options.Png, std::string_view(png.constData(), static_cast<std::size_t>(png.size())),
                        "PNG file");
  });
  return result;
}

struct TPickOptions {
  TPicture Picture;
  std::optional<int> X;
  std::optional<int> Y;
};

TPickOptions ParsePickOptions(std::span<const std::string_view> anArgs) {
  TPickOptions options;
  TArgReader args(anArgs);
  while (!args.AtEnd()) {
    if (options.Picture.Take(args, true)) continue;
    const std::string_view name = args.Next();
    if (name == "--help" || name == "-h") throw THelpRequest{};
    if (name == "--x")
      options.X = WholeNumber(name, args.Value(name));
    else if (name == "--y")
      options.Y = WholeNumber(name, args.Value(name));
    else
      throw TUsageError("unknown option \"" + std::string(name) + "\"");
  }
  options.Picture.Check();
  if (!options.X || !options.Y) throw TUsageError("give both --x and --y");
  return options;
}

std::string PickUsage() {
  return "usage: tevix3d-cli pick (--face F [--size N] | --net WxH | --net-cell-size C) --x X --y Y\n"
         "Prints the cell under pixel (X, Y) of a picture painted by \"paint\" with\n"
         "the same --face, --size, --net or --net-cell-size, as f,p,c, or \"none\".\n\n"
         "Pick options:\n"
         "  --face F             a face picture (face 0 to 5)\n"
         "  --size N             side of the face picture (default 512)\n"
         "  --net WxH            a cross net picture of W x H\n"
         "  --net-cell-size C    a readable cross net picture of 16C x 12C\n"
         "  --x X, --y Y         the pixel, origin at the top-left, y downward\n"
         "  --help               show this text\n";
}

int Pick(std::span<const std::string_view> anArgs, std::ostream& anOut) {
  const TPickOptions options = ParsePickOptions(anArgs);
  const TCubeLife cube(1);
  const TRect bounds = options.Picture.Bounds();
  const TCubeCell* cell = options.Picture.Face ? cube.MouseToFaceCell(*options.Picture.Face, *options.X, *options.Y, bounds)
                                               : cube.MouseToCell(*options.X, *options.Y, bounds);
  if (cell != nullptr)
    anOut << cell->Face() << ',' << cell->Panel() << ',' << cell->Cell() << '\n';
  else
    anOut << "none\n";
  anOut.flush();
  if (!anOut) throw std::system_error(EIO, std::generic_category(), "cannot write the output");
  return 0;
}

}  // namespace

const TCommand PaintCommand{"paint", "build and run a cube, then paint a face or the net into a PNG", PaintUsage,
                            Paint};
const TCommand PickCommand{"pick", "print the cell under a pixel of a painted face or net", PickUsage, Pick};

}  // namespace tevix::cli
