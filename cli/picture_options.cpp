#include "picture_options.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iostream>
#include <string>
#include <system_error>

#include "messages.h"

namespace tevix::cli {

namespace {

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

}  // namespace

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

TOptionGroup PictureOptionGroup(TPicture& aPicture) {
  return {"Picture options (one of --face, --net and --net-cell-size):",
          {
              {"--face", "F", "one face (0 to 5) in a square picture",
               [&aPicture](std::string_view aValue) { aPicture.Face = FaceIndex("--face", aValue); }},
              {"--size", "N", "side of the face picture (default " + std::to_string(DefaultFaceSize) + ")",
               [&aPicture](std::string_view aValue) { aPicture.Size = Side("--size", aValue); }},
              {"--net", "WxH",
               aPicture.ReadableNet ? "the cross net, readable, in a W x H picture"
                                    : "the cross net in a W x H picture, as the 3D view\n"
                                      "paints faces (discs need faces of " +
                                          std::to_string(MinFaceWithDiscs) + " pixels)",
               [&aPicture](std::string_view aValue) { aPicture.Net = NetSize("--net", aValue); }},
              {"--net-cell-size", "C",
               "the cross net readable, as the window's net view\n"
               "shows it, at 16C x 12C (cells C pixels, C >= " +
                   std::to_string(MinNetCellSize) + ")",
               [&aPicture](std::string_view aValue) {
                 const int cell = WholeNumber("--net-cell-size", aValue);
                 if (cell < MinNetCellSize || 16 * cell > MaxSide)
                   throw TUsageError("--net-cell-size needs a cell size from " + std::to_string(MinNetCellSize) +
                                     " to " + std::to_string(MaxSide / 16) + " (got \"" + std::string(aValue) +
                                     "\")");
                 aPicture.NetCellSize = cell;
               }},
          }};
}

std::vector<TOption> LookOptions(TLook& aLook) {
  return {FlagOption("--numbers", "write the cell, panel and face indices", aLook.Numbers),
          FlagOption("--colour-blind", "paint the layers blue, orange and white", aLook.ColourBlind)};
}

void TPicture::WarnOfEmptyDiscs() const {
  if (!Net || ReadableNet || NetCellSize) return;
  const int face = NarrowToNet(Bounds()).Width() / 4;
  if (face >= MinFaceWithDiscs) return;
  Warn("--net " + std::to_string(Net->Width) + 'x' + std::to_string(Net->Height) + " gives faces of " +
       std::to_string(face) + " pixels, too small for the cells' discs (" + std::to_string(MinFaceWithDiscs) +
       " or more show them); --net-cell-size paints a readable net of any size");
}

void TPicture::Check() const {
  const int given = (Face ? 1 : 0) + (Net ? 1 : 0) + (NetCellSize ? 1 : 0);
  if (given != 1)
    throw TUsageError(NetCellSize ? "give one of --face, --net and --net-cell-size" : "give either --face or --net");
}

TRect TPicture::Bounds() const {
  if (NetCellSize) return {0, 0, 16 * *NetCellSize, 12 * *NetCellSize};
  if (Net) return {0, 0, Net->Width, Net->Height};
  return {0, 0, Size, Size};
}

QImage PaintPicture(TCubePainter& aPainter, TReadableNet& aNet, const TPicture& aPicture) {
  const TRect bounds = aPicture.Bounds();
  QImage image(bounds.Width(), bounds.Height(), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) throw std::system_error(ENOMEM, std::generic_category(), "cannot make the picture");
  image.fill(Qt::transparent);
  if (aPicture.Face) {
    aPainter.PaintFaceOn(*aPicture.Face, image, bounds);
  } else if (aPicture.NetCellSize || aPicture.ReadableNet) {
    const QImage net = aNet.Picture(NarrowToNet(bounds).Width() / 4);
    if (net.size() == image.size()) return net;
    for (int y = 0; y < net.height(); ++y)
      std::copy_n(reinterpret_cast<const QRgb*>(net.constScanLine(y)), net.width(),
                  reinterpret_cast<QRgb*>(image.scanLine(y)));
  } else {
    aPainter.PaintOn(&image, bounds);
  }
  return image;
}

void RunWithGui(const std::function<void()>& aPaint) {
  if (QGuiApplication::instance() != nullptr) {
    aPaint();
    return;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's notes about its environment (no XDG_RUNTIME_DIR, fonts) are no
  // concern of the runner's users; its errors still show.
  qInstallMessageHandler([](QtMsgType aType, const QMessageLogContext&, const QString& aMessage) {
    if (aType == QtCriticalMsg || aType == QtFatalMsg) std::cerr << aMessage.toLocal8Bit().constData() << '\n';
  });
  static int argc = 1;
  static char name[] = "tevix3d-cli";
  static char* argv[] = {name, nullptr};
  const QGuiApplication app(argc, argv);
  aPaint();
}

}  // namespace tevix::cli
