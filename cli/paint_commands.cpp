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

#include "cli/command.h"
#include "render/cube_painter.h"
#include "formats/files/file_safety.h"
#include "render/png_file.h"
#include "cli/picture_options.h"
#include "render/readable_net.h"
#include "cli/start_options.h"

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
  TPaintOptions options = ParsePaintOptions(anArgs);
  CheckFileToWrite(options.Png, "PNG file");
  TStartCube cube = MakeStartCube(options.Start);
  options.Picture.SetCubeSize(cube.Size());
  CheckLookAtSize(options.Look, options.Background.has_value(), cube.Size());
  options.Picture.WarnOfEmptyDiscs();
  RunCube(cube, options.Start);
  cube.Tree().SetShowNumbers(options.Look.Numbers);
  if (options.Background) {
    if (!FileExists(QString::fromStdString(*options.Background)))
      throw std::system_error(ENOENT, std::generic_category(), "no background file \"" + *options.Background + "\"");
    cube.Tree().SetOnGetbackgroundName([file = *options.Background](TCubeLife*) { return file; });
  }

  int result = 0;
  RunWithGui([&] {
    TCubePictures pictures(cube, options.Look.ColourBlind ? TPalette::ColourBlind : TPalette::Standard);
    QImage image;
    try {
      image = pictures.Paint(options.Picture);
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
  std::optional<int> CubeSize;
  bool GridAddress = false;
};

TOptionTable PickTable(TPickOptions& anOptions) {
  return TOptionTable({PictureOptionGroup(anOptions.Picture),
                       {"Pick options:",
                        {
                            {"--x", "X", "the pixel's column, from the left",
                             [&anOptions](std::string_view aValue) { anOptions.X = WholeNumber("--x", aValue); }},
                            {"--y", "Y", "the pixel's row, from the top",
                             [&anOptions](std::string_view aValue) { anOptions.Y = WholeNumber("--y", aValue); }},
                            CubeSizeOption(anOptions.CubeSize, "default 4"),
                            {"--address", "panel|grid",
                             "print the cell as f,p,c (face, panel, cell in the\n"
                             "panel; the default) or as f,r,c (face, row, column)",
                             [&anOptions](std::string_view aValue) {
                               if (aValue != "panel" && aValue != "grid")
                                 throw TUsageError("--address takes panel or grid (got \"" + std::string(aValue) +
                                                   "\")");
                               anOptions.GridAddress = aValue == "grid";
                             }},
                        }}});
}

TPickOptions ParsePickOptions(std::span<const std::string_view> anArgs) {
  TPickOptions options;
  PickTable(options).Parse(anArgs);
  options.Picture.Check();
  if (!options.X || !options.Y) throw TUsageError("give both --x and --y");
  options.Picture.SetCubeSize(options.CubeSize.value_or(DefaultCubeSize));
  return options;
}

std::string PickUsage() {
  TPickOptions options;
  return "usage: tevix3d-cli pick (--face F [--size N] | --net WxH | --net-cell-size C) --x X --y Y\n"
         "Prints the cell under pixel (X, Y) of a picture painted by \"paint\" with\n"
         "the same --cube-size, --face, --size, --net or --net-cell-size, as f,p,c\n"
         "(or f,r,c), or \"none\".\n\n" +
         PickTable(options).Usage();
}

// The cell under the point, found as the picture was painted.
std::optional<TCellAddress> PickedCell(const TPicture& aPicture, int anX, int anY) {
  if (aPicture.CubeSize == DefaultCubeSize) {
    const TCubeLife cube(1);
    const TRect bounds = aPicture.Bounds();
    const TCubeCell* cell = aPicture.Face ? cube.MouseToFaceCell(*aPicture.Face, anX, anY, bounds)
                                          : cube.MouseToCell(anX, anY, bounds);
    if (cell == nullptr) return std::nullopt;
    return AddressOfCell(cell->Face(), cell->Panel(), cell->Cell());
  }
  if (aPicture.Face) {
    const auto cell = CellAtPixel(aPicture.CubeSize, aPicture.Size, anX, anY);
    if (!cell) return std::nullopt;
    return TCellAddress{*aPicture.Face, cell->Row, cell->Column};
  }
  return aPicture.NetGeometry().CellAt({anX, anY});
}

int Pick(std::span<const std::string_view> anArgs, std::ostream& anOut) {
  const TPickOptions options = ParsePickOptions(anArgs);
  const int size = options.Picture.CubeSize;
  if (const auto cell = PickedCell(options.Picture, *options.X, *options.Y)) {
    anOut << cell->Face << ',';
    if (options.GridAddress)
      anOut << cell->Row << ',' << cell->Column << '\n';
    else
      anOut << PanelOf(size, cell->Row, cell->Column) << ',' << CellInPanel(size, cell->Row, cell->Column) << '\n';
  } else {
    anOut << "none\n";
  }
  return 0;
}

}  // namespace

const TCommand PaintCommand{"paint", "build and run a cube, then paint a face or the net into a PNG", PaintUsage,
                            Paint};
const TCommand PickCommand{"pick", "print the cell under a pixel of a painted face or net", PickUsage, Pick};

}  // namespace tevix::cli
