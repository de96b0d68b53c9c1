#pragma once
// The picture options that paint, pick and gif share (one face of a square
// size, the cross net of a size, or the readable net of a cell size), the
// numbers they take, and the painting of that picture.

#include <QImage>

#include <functional>
#include <optional>
#include <string_view>

#include "cube_painter.h"
#include "readable_net.h"
#include "start_options.h"

namespace tevix::cli {

// Beyond this a picture would take gigabytes.
inline constexpr int MaxSide = 16384;
// The window's face pictures.
inline constexpr int DefaultFaceSize = FacePictureSize;
// Below this a readable cell shows little but a blur.
inline constexpr int MinNetCellSize = 8;

struct TSize {
  int Width;
  int Height;
};

[[nodiscard]] int WholeNumber(std::string_view anOption, std::string_view aText);
// A picture's side, 1 to MaxSide.
[[nodiscard]] int Side(std::string_view anOption, std::string_view aText);

struct TPicture {
  std::optional<int> Face;
  std::optional<TSize> Net;
  std::optional<int> NetCellSize;  // the readable net, 16C x 12C
  int Size = DefaultFaceSize;
  // Whether --net WxH paints the readable net rather than the net painter's.
  bool ReadableNet = false;

  // Takes --face, --net, --size and, with aCellSize, --net-cell-size; false
  // for any other argument.
  bool Take(TArgReader& anArgs, bool aCellSize);
  // Exactly one of the face and the nets must be given.
  void Check() const;
  // The picture's rectangle, and that of its picking.
  [[nodiscard]] TRect Bounds() const;
};

// The picture, in Format_ARGB32_Premultiplied: transparent where the net
// has no face. Throws EBitmapLoadError as the painter does.
[[nodiscard]] QImage PaintPicture(TCubePainter& aPainter, TReadableNet& aNet, const TPicture& aPicture);

// Fonts and image plugins need a QGuiApplication: runs aPaint in the one
// there is, or in one made for it on the offscreen platform.
void RunWithGui(const std::function<void()>& aPaint);

}  // namespace tevix::cli
