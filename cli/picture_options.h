#pragma once
// The picture options that paint, pick and gif share (one face of a square
// size, the cross net of a size, or the readable net of a cell size), the
// numbers they take, and the painting of that picture at any cube size: at
// size 4 by the cell tree's painters, as ever; at other sizes by the grid
// painter, the nets placed by TNetGeometry.

#include <QImage>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "render/cube_painter.h"
#include "render/grid_painter.h"
#include "render/gui_session.h"
#include "render/readable_net.h"
#include "cli/options.h"
#include "cli/start_options.h"

namespace tevix::cli {

// The window's face pictures.
inline constexpr int DefaultFaceSize = FacePictureSize;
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
  std::optional<int> NetCellSize;  // the readable net, 4N C x 3N C
  int Size = DefaultFaceSize;
  // Whether --net WxH paints the readable net rather than the net painter's
  // (at size 4; at other sizes every net is the grid painter's).
  bool ReadableNet = false;
  // The cube's size N, which sets the net's cells (SetCubeSize).
  int CubeSize = DefaultCubeSize;

  // Exactly one of the face and the nets must be given.
  void Check() const;
  // Takes the cube's size, checking the net's cell size against it
  // (TUsageError): from 8 at size 4, where cells show discs, from 1 at other
  // sizes, up to a net of MaxSide pixels across.
  void SetCubeSize(int aSize);
  // Warns when the picture's faces are too small for their discs.
  void WarnOfEmptyDiscs() const;
  // The picture's rectangle, and that of its picking.
  [[nodiscard]] TRect Bounds() const;
  // Where the net lies in the picture at sizes other than 4: at its
  // top-left with cells of NetCellSize, or centred in W x H.
  [[nodiscard]] TNetGeometry NetGeometry() const;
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
// The same for a cube of another size than 4, from its grid.
[[nodiscard]] QImage PaintPicture(TGridPainter& aPainter, const TCubeGrid& aGrid, const TPicture& aPicture);

// The painters of a start cube of any size, for paint and gif: the cell
// tree's at size 4, the grid painter at other sizes. The cube must outlive it.
class TCubePictures {
 public:
  TCubePictures(TStartCube& aCube, TPalette aPalette);
  // Throws EBitmapLoadError at size 4 as the painter does.
  [[nodiscard]] QImage Paint(const TPicture& aPicture);

 private:
  TStartCube& FCube;
  TCubePainter FTreePainter;
  TReadableNet FNet;
  TGridPainter FGridPainter;
};

// --numbers and --background belong to the cube of size 4: TUsageError when
// one of them is given for a cube of aSize.
void CheckLookAtSize(const TLook& aLook, bool aBackground, int aSize);

}  // namespace tevix::cli
