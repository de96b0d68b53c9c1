#pragma once
// The picture options that paint, pick and gif share (one face of a square
// size, the cross net of a size, or the readable net of a cell size), the
// numbers they take, and the painting of that picture.

#include <QImage>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "cube_painter.h"
#include "readable_net.h"
#include "options.h"
#include "start_options.h"

namespace tevix::cli {

// Beyond this a picture would take gigabytes.
inline constexpr int MaxSide = 16384;
// The window's face pictures.
inline constexpr int DefaultFaceSize = FacePictureSize;
// Below this a readable cell shows little but a blur.
inline constexpr int MinNetCellSize = 8;
// Below this a face painted as the 3D view shows it has no room for its
// cells' discs (each is inset 50 pixels into a quarter of a panel).
inline constexpr int MinFaceWithDiscs = 408;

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

  // Exactly one of the face and the nets must be given.
  void Check() const;
  // Warns when the picture's faces are too small for their discs.
  void WarnOfEmptyDiscs() const;
  // The picture's rectangle, and that of its picking.
  [[nodiscard]] TRect Bounds() const;
};

// --face, --size, --net and --net-cell-size, storing into aPicture; the
// help of --net says whether it is the readable net.
[[nodiscard]] TOptionGroup PictureOptionGroup(TPicture& aPicture);

// --numbers and --colour-blind, for the commands that paint.
struct TLook {
  bool Numbers = false;
  bool ColourBlind = false;
};
[[nodiscard]] std::vector<TOption> LookOptions(TLook& aLook);

// The picture, in Format_ARGB32_Premultiplied: transparent where the net
// has no face. Throws EBitmapLoadError as the painter does.
[[nodiscard]] QImage PaintPicture(TCubePainter& aPainter, TReadableNet& aNet, const TPicture& aPicture);

// Fonts and image plugins need a QGuiApplication: runs aPaint in the one
// there is, or in one made for it on the offscreen platform.
void RunWithGui(const std::function<void()>& aPaint);

}  // namespace tevix::cli
