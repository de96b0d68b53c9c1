// tevix3d-cli paint and pick: the face and net pictures as PNG files, and the
// cell under a point of those pictures, without a window.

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
#include "png_file.h"
#include "picture_options.h"
#include "readable_net.h"
#include "start_options.h"

namespace tevix::cli {

namespace {

struct TPaintOptions {
  TStartOptions Start;
  TPicture Picture;
  std::string Png;
  TLook Look;
  std::optional<std::string> Background;
};

TOptionTable PaintTable(TPaintOptions& anOptions) {
  std::vector<TOption> own{
      TextOption("--png", "FILE", "the PNG file to write", anOptions.Png),
      TextOption("--background", "FILE", "show the image in FILE behind every panel", anOptions.Background),
  };
  for (TOption& option : LookOptions(anOptions.Look)) own.push_back(std::move(option));
  return TOptionTable({StartOptionGroup(anOptions.Start), PictureOptionGroup(anOptions.Picture),
                       {"Paint options:", std::move(own)}});
}

TPaintOptions ParsePaintOptions(std::span<const std::string_view> anArgs) {
  TPaintOptions options;
  PaintTable(options).Parse(anArgs);
  options.Picture.Check();
  if (options.Png.empty()) throw TUsageError("missing --png FILE");
  return options;
}

std::string PaintUsage() {
  TPaintOptions options;
  return "usage: tevix3d-cli paint (--face F | --net WxH | --net-cell-size C) --png FILE [options]\n"
         "Builds a cube from the start options, runs its generations and undos,\n"
         "and paints one face or the cross net into a PNG file.\n\n" +
         PaintTable(options).Usage();
}

int Paint(std::span<const std::string_view> anArgs, std::ostream& /*anOut*/) {
  const TPaintOptions options = ParsePaintOptions(anArgs);
  options.Picture.WarnOfEmptyDiscs();
  CheckFileToWrite(options.Png, "PNG file");
  const auto cube = BuildCube(options.Start);
  cube->SetShowNumbers(options.Look.Numbers);
  if (options.Background) {
    if (!FileExists(QString::fromStdString(*options.Background)))
      throw std::system_error(ENOENT, std::generic_category(), "no background file \"" + *options.Background + "\"");
    cube->SetOnGetbackgroundName([file = *options.Background](TCubeLife*) { return file; });
  }

  int result = 0;
  RunWithGui([&] {
    TCubePainter painter(*cube);
    painter.SetPalette(options.Look.ColourBlind ? TPalette::ColourBlind : TPalette::Standard);
    TReadableNet net(painter);
    QImage image;
    try {
      image = PaintPicture(painter, net, options.Picture);
    } catch (const EBitmapLoadError& error) {
      std::cerr << "tevix3d-cli paint: " << error.what() << '\n';
      result = 1;
      return;
    }
    SavePngFile(image, options.Png);
  });
  return result;
}

struct TPickOptions {
  TPicture Picture;
  std::optional<int> X;
  std::optional<int> Y;
};

TOptionTable PickTable(TPickOptions& anOptions) {
  return TOptionTable({PictureOptionGroup(anOptions.Picture),
                       {"Pick options:",
                        {
                            {"--x", "X", "the pixel's column, from the left",
                             [&anOptions](std::string_view aValue) { anOptions.X = WholeNumber("--x", aValue); }},
                            {"--y", "Y", "the pixel's row, from the top",
                             [&anOptions](std::string_view aValue) { anOptions.Y = WholeNumber("--y", aValue); }},
                        }}});
}

TPickOptions ParsePickOptions(std::span<const std::string_view> anArgs) {
  TPickOptions options;
  PickTable(options).Parse(anArgs);
  options.Picture.Check();
  if (!options.X || !options.Y) throw TUsageError("give both --x and --y");
  return options;
}

std::string PickUsage() {
  TPickOptions options;
  return "usage: tevix3d-cli pick (--face F [--size N] | --net WxH | --net-cell-size C) --x X --y Y\n"
         "Prints the cell under pixel (X, Y) of a picture painted by \"paint\" with\n"
         "the same --face, --size, --net or --net-cell-size, as f,p,c, or \"none\".\n\n" +
         PickTable(options).Usage();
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
