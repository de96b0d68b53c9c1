#include "cli/picture_options.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iostream>
#include <string>
#include <system_error>

#include "cli/messages.h"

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
               "shows it, at 4N C x 3N C for a cube of size N (cells\n"
               "C pixels, C >= " +
                   std::to_string(MinNetCellSize) + " at size 4, C >= 1 at other sizes)",
               [&aPicture](std::string_view aValue) {
                 aPicture.NetCellSize = WholeNumber("--net-cell-size", aValue);
               }},
          }};
}

std::vector<TOption> LookOptions(TLook& aLook) {
  return {FlagOption("--numbers", "write the cell, panel and face indices", aLook.Numbers),
          FlagOption("--colour-blind", "paint the layers blue, orange and white", aLook.ColourBlind)};
}

void TPicture::SetCubeSize(int aSize) {
  CubeSize = aSize;
  if (!NetCellSize) return;
  const int least = aSize == DefaultCubeSize ? MinNetCellSize : 1;
  const int most = MaxSide / (4 * aSize);
  if (*NetCellSize < least || *NetCellSize > most)
    throw TUsageError("--net-cell-size needs a cell size from " + std::to_string(least) + " to " +
                      std::to_string(most) +
                      (aSize == DefaultCubeSize ? std::string() : " at cube size " + std::to_string(aSize)) +
                      " (got \"" + std::to_string(*NetCellSize) + "\")");
}

void TPicture::WarnOfEmptyDiscs() const {
  if (!Net || ReadableNet || NetCellSize || CubeSize != DefaultCubeSize) return;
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
  if (NetCellSize) return {0, 0, 4 * CubeSize * *NetCellSize, 3 * CubeSize * *NetCellSize};
  if (Net) return {0, 0, Net->Width, Net->Height};
  return {0, 0, Size, Size};
}

TNetGeometry TPicture::NetGeometry() const {
  if (NetCellSize) return {{0, 0}, CubeSize * *NetCellSize, CubeSize};
  if (Net) return TNetGeometry::Centred({Net->Width, Net->Height}, CubeSize);
  return {};
}

namespace {

QImage EmptyPicture(const TRect& aBounds) {
  QImage image(aBounds.Width(), aBounds.Height(), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) throw std::system_error(ENOMEM, std::generic_category(), "cannot make the picture");
  image.fill(Qt::transparent);
  return image;
}

}  // namespace

QImage PaintPicture(TGridPainter& aPainter, const TCubeGrid& aGrid, const TPicture& aPicture) {
  QImage image = EmptyPicture(aPicture.Bounds());
  if (aPicture.Face)
    aPainter.PaintFace(aGrid, *aPicture.Face, aPicture.Size, image);
  else
    aPainter.PaintNet(aGrid, aPicture.NetGeometry(), image);
  return image;
}

TCubePictures::TCubePictures(TStartCube& aCube, TPalette aPalette)
    : FCube(aCube), FTreePainter(aCube.Tree()), FNet(FTreePainter), FGridPainter(aPalette) {
  FTreePainter.SetPalette(aPalette);
}

QImage TCubePictures::Paint(const TPicture& aPicture) {
  if (const TCubeWorld* world = FCube.World()) return PaintPicture(FGridPainter, world->Grid(), aPicture);
  return PaintPicture(FTreePainter, FNet, aPicture);
}

void CheckLookAtSize(const TLook& aLook, bool aBackground, int aSize) {
  if (aSize == DefaultCubeSize) return;
  if (aLook.Numbers)
    throw TUsageError("--numbers writes the indices of the cells of the cube of size 4 (got size " +
                      std::to_string(aSize) + ")");
  if (aBackground)
    throw TUsageError("--background shows behind the panels of the cube of size 4 (got size " +
                      std::to_string(aSize) + ")");
}

QImage PaintPicture(TCubePainter& aPainter, TReadableNet& aNet, const TPicture& aPicture) {
  const TRect bounds = aPicture.Bounds();
  QImage image = EmptyPicture(bounds);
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

}  // namespace tevix::cli
