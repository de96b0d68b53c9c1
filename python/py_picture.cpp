/*
 * Paints a cube's net into a QImage for Python. At the default cube size it goes through the cell
 * tree and the readable-net painter; at other sizes the grid painter draws on a transparent image
 * four faces wide and three high. The painting runs inside RunWithGui, and the result is copied
 * out as RGB bytes or saved as a PNG file.
 */
#include "python/py_picture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "render/grid_painter.h"
#include "render/gui_session.h"
#include "render/png_file.h"
#include "render/readable_net.h"

namespace tevix::python {

namespace {

QImage PaintNet(const TPyCube& aCube, int aCellSize) {
  const int size = aCube.Size();
  const int least = size == DefaultCubeSize ? MinNetCellSize : 1;
  // The net is four faces wide, so the largest cell size keeps 4 × size × cell size within
  // MaxSide.
  const int most = MaxSide / (4 * size);
  if (aCellSize < least || aCellSize > most)
    throw std::invalid_argument("--net-cell-size needs a cell size from " + std::to_string(least) + " to " +
                                std::to_string(most) +
                                (size == DefaultCubeSize ? std::string() : " at cube size " + std::to_string(size)) +
                                " (got \"" + std::to_string(aCellSize) + "\")");
  const int faceSide = size * aCellSize;
  if (size == DefaultCubeSize) {
    const std::unique_ptr<TCubeLife> tree = aCube.Tree();
    TCubePainter painter(*tree);
    TReadableNet net(painter);
    return net.Picture(faceSide);
  }
  QImage image(4 * faceSide, 3 * faceSide, QImage::Format_ARGB32_Premultiplied);
  // A null image means the allocation failed; ENOMEM in the generic category reaches Python as an
  // OSError carrying that errno.
  if (image.isNull()) throw std::system_error(ENOMEM, std::generic_category(), "cannot make the picture");
  image.fill(Qt::transparent);
  TGridPainter painter;
  painter.PaintNet(aCube.Grid(), {{0, 0}, faceSide, size}, image);
  return image;
}

}  // namespace

int DefaultNetCellSize(int aCubeSize) { return aCubeSize == DefaultCubeSize ? MinNetCellSize : 4; }

QImage NetPicture(const TPyCube& aCube, int aCellSize) {
  QImage picture;
  RunWithGui([&] { picture = PaintNet(aCube, aCellSize); });
  return picture;
}

void CopyRgb(const QImage& aPicture, std::uint8_t* anOut) {
  // RGB888 scan lines are padded to 4 bytes, so rows are copied one by one, width × 3 bytes each.
  // anOut must hold height × width × 3 bytes.
  const QImage rgb = aPicture.convertToFormat(QImage::Format_RGB888);
  const auto rowBytes = static_cast<std::size_t>(rgb.width()) * 3;
  for (int y = 0; y < rgb.height(); ++y)
    std::memcpy(anOut + static_cast<std::size_t>(y) * rowBytes, rgb.constScanLine(y), rowBytes);
}

void SaveNetPicture(const TPyCube& aCube, int aCellSize, const std::string& aFileName) {
  SavePngFile(NetPicture(aCube, aCellSize), aFileName);
}

}  // namespace tevix::python
