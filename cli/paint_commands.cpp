// tevix3d-cli paint and pick: the face and net pictures as PNG files, and the
// cell under a point of those pictures, without a window.

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cerrno>
#include <charconv>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <system_error>

#include "command.h"
#include "cube_painter.h"
#include "file_safety.h"
#include "start_options.h"

namespace tevix::cli {

namespace {

// Beyond this a picture would take gigabytes.
constexpr int MaxSide = 16384;
constexpr int DefaultFaceSize = 512;

struct TSize {
  int Width;
  int Height;
};

int WholeNumber(std::string_view anOption, std::string_view aText) {
  int value = 0;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (error != std::errc() || end != aText.data() + aText.size() || aText.empty())
    throw TUsageError(std::string(anOption) + " needs a whole number (got \"" + std::string(aText) + "\")");
  return value;
}

int Side(std::string_view anOption, std::string_view aText) {
  const int value = WholeNumber(anOption, aText);
  if (value < 1 || value > MaxSide)
    throw TUsageError(std::string(anOption) + " needs a side from 1 to " + std::to_string(MaxSide) + " (got \"" +
                      std::string(aText) + "\")");
  return value;
}

TSize NetSize(std::string_view anOption, std::string_view aText) {
  const std::size_t x = aText.find('x');
  if (x == std::string_view::npos)
    throw TUsageError(std::string(anOption) + " needs WIDTHxHEIGHT (got \"" + std::string(aText) + "\")");
  return {Side(anOption, aText.substr(0, x)), Side(anOption, aText.substr(x + 1))};
}

int FaceIndex(std::string_view anOption, std::string_view aText) {
  const int value = WholeNumber(anOption, aText);
  if (value < 0 || value >= FaceCountOfCube)
    throw TUsageError(std::string(anOption) + " needs a face from 0 to 5 (got \"" + std::string(aText) + "\")");
  return value;
}

// The picture both commands work on: one face of a square size, or the net.
struct TPicture {
  std::optional<int> Face;
  std::optional<TSize> Net;
  int Size = DefaultFaceSize;

  // Takes --face, --net or --size; false for any other argument.
  bool Take(TArgReader& anArgs) {
    const std::string_view name = anArgs.Peek();
    if (name != "--face" && name != "--net" && name != "--size") return false;
    anArgs.Next();
    const std::string_view value = anArgs.Value(name);
    if (name == "--face")
      Face = FaceIndex(name, value);
    else if (name == "--net")
      Net = NetSize(name, value);
    else
      Size = Side(name, value);
    return true;
  }
  void Check() const {
    if (Face.has_value() == Net.has_value()) throw TUsageError("give either --face or --net");
  }
  [[nodiscard]] TRect Bounds() const { return Net ? TRect{0, 0, Net->Width, Net->Height} : TRect{0, 0, Size, Size}; }
};

struct TPaintOptions {
  TStartOptions Start;
  TPicture Picture;
  std::string Png;
  bool Numbers = false;
  std::optional<std::string> Background;
};

TPaintOptions ParsePaintOptions(std::span<const std::string_view> anArgs) {
  TPaintOptions options;
  TArgReader args(anArgs);
  while (!args.AtEnd()) {
    if (TakeStartOption(args, options.Start) || options.Picture.Take(args)) continue;
    const std::string_view name = args.Next();
    if (name == "--png")
      options.Png = std::string(args.Value(name));
    else if (name == "--numbers")
      options.Numbers = true;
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
  return "usage: tevix3d-cli paint (--face F | --net WxH) --png FILE [options]\n"
         "Builds a cube from the start options, runs its generations and undos,\n"
         "and paints one face or the cross net into a PNG file.\n\n" +
         StartOptionsUsage() +
         "Paint options:\n"
         "  --face F             paint face F (0 to 5) into a square picture\n"
         "  --size N             side of the face picture (default 512)\n"
         "  --net WxH            paint the cross net into a W x H picture\n"
         "  --png FILE           the PNG file to write\n"
         "  --numbers            write the cell, panel and face indices\n"
         "  --background FILE    show the image in FILE behind every panel\n";
}

// Fonts and image plugins need a QGuiApplication; no window is ever shown.
void RunWithGui(const std::function<void()>& aPaint) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tevix3d-cli";
  static char* argv[] = {name, nullptr};
  const QGuiApplication app(argc, argv);
  aPaint();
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
    const TRect bounds = options.Picture.Bounds();
    QImage image(bounds.Width(), bounds.Height(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) throw std::system_error(ENOMEM, std::generic_category(), "cannot make the picture");
    image.fill(Qt::transparent);
    TCubePainter painter(*cube);
    try {
      if (options.Picture.Face)
        painter.PaintFaceOn(*options.Picture.Face, image, bounds);
      else
        painter.PaintOn(&image, bounds);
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
    if (options.Picture.Take(args)) continue;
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
  return "usage: tevix3d-cli pick (--face F [--size N] | --net WxH) --x X --y Y\n"
         "Prints the cell under pixel (X, Y) of a picture painted by \"paint\" with\n"
         "the same --face, --size or --net, as f,p,c, or \"none\".\n\n"
         "Pick options:\n"
         "  --face F             a face picture (face 0 to 5)\n"
         "  --size N             side of the face picture (default 512)\n"
         "  --net WxH            a cross net picture of W x H\n"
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
