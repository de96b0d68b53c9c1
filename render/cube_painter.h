#pragma once
// Paints a TCubeLife into QImages: one face as the 3D view shows it, or the
// whole cube unfolded as the cross net. The pictures are those of composing
// each face panel by panel through a panel-sized scratch image, each panel
// cell by cell through a cell-sized one (PaintPanelOn and PaintCellOn do
// just that). Canvases are expected in QImage::Format_ARGB32_Premultiplied.
//
// The engine knows nothing of Qt, so the background images that every panel
// may show live here, one pair per panel (as loaded, and turned a quarter turn
// clockwise for faces 2 and 4; panels that read the same picture share its
// pixels). The painter must not outlive its cube.
//
// The window repaints all six faces on every animation tick, so PaintFaceOn
// does not compose them afresh: it renders each distinct cell picture, digit
// and scaled background once and puts these on the canvas, and on a canvas
// that still holds its own last picture of the face it redraws only the
// cells, digits and areas whose inputs changed. The rule that decides it:
//   - it builds on the canvas only when the canvas's cacheKey() is the one it
//     had right after this painter last painted this face into it: any
//     change to the image since (drawing of any kind, another face painted
//     into it, a conversion, a new image) gives another key; a copy that
//     shares the data has the same key and the same pixels;
//   - the bounds, and each panel's background (the same load of the file),
//     must be those of that paint; the cells' states, the show-numbers flags
//     of cells, panels and face are compared one by one;
//   - a QPainter open on the canvas draws without changing its key, so a
//     paint while one is open composes the whole face and leaves no key;
//   - pixels written behind QImage's back, through a pointer kept from an
//     earlier bits(), go unseen: call a non-const member after such writes.
// Every panel still asks for the background name, checks that the file
// exists and loads or releases its pair on every paint, whatever is skipped.
// Canvases of another format or pixel ratio, backgrounds with transparent
// parts and faces too small to hold their digits are composed the plain way.

#include <QDateTime>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/cube/cube_life.h"
#include "render/palette.h"
#include "render/panel_background.h"
#include "engine/geometry/rect.h"

namespace tevix {

class TPainterSprites;

// A background file that exists but cannot be decoded.
class EBitmapLoadError : public std::runtime_error {
 public:
  explicit EBitmapLoadError(const std::string& aFileName);
  [[nodiscard]] const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
};

// True when aName denotes an existing file (not a folder), following links;
// false for the empty name.
[[nodiscard]] bool FileExists(const QString& aName);

class TCubePainter {
 public:
  explicit TCubePainter(TCubeLife& aCube);
  ~TCubePainter();
  TCubePainter(const TCubePainter&) = delete;
  TCubePainter& operator=(const TCubePainter&) = delete;

  // Paints face aFace (0-5) into aCanvas, laid out from the canvas origin
  // with the width of aBounds (panels) and its size (face digit). A face
  // index out of range or a null canvas paints nothing.
  // Throws EBitmapLoadError when a background file cannot be decoded; the
  // canvas is then left as it was.
  void PaintFaceOn(int aFace, QImage& aCanvas, const TRect& aBounds);
  // The cross net from the canvas origin, aBounds narrowed to 4:3; a null
  // canvas or empty bounds paint nothing.
  void PaintOn(QImage* aCanvas, const TRect& aBounds);

  // The picture of one panel: the background scaled into aBounds, then the
  // four cells from the canvas origin, then the panel digit.
  void PaintPanelOn(const TCubePanel& aPanel, QImage& aCanvas, const TRect& aBounds);
  // The picture of one cell. The frame (only with aClear, after clearing the
  // whole canvas to black) is drawn at aBounds; disc and digit are laid out
  // from the canvas origin with the width and height of aBounds.
  static void PaintCellOn(const TCubeCell& aCell, QImage& aCanvas, const TRect& aBounds, bool aClear,
                          TPalette aPalette = TPalette::Standard);

  // The colours of the layers in every picture painted from now on.
  // Changing it forgets the rendered pictures: the next paint of each face
  // composes it afresh.
  void SetPalette(TPalette aPalette);
  [[nodiscard]] TPalette Palette() const;

  // Whether the panel currently holds its background pair.
  [[nodiscard]] bool HasBackground(int aFace, int aPanel) const;

 private:
  // A file whose decoding failed, as it was then.
  struct TFailedFile {
    QString Name;
    qint64 Size = 0;
    QDateTime Modified;
  };
  using TPanelBackgrounds = std::array<const TPanelBackground*, PanelsPerFace>;

  const TPanelBackground& KeepBackground(const TCubePanel& aPanel);
  void PaintPanelWith(const TCubePanel& aPanel, QImage& aCanvas, const TRect& aBounds,
                      const TPanelBackground& aBackground);
  void PaintFacePlain(const TCubeFace& aFace, QImage& aCanvas, const TRect& aBounds,
                      const TPanelBackgrounds& aBackgrounds);
  // False when the face has to be composed the plain way.
  bool PaintFaceFromSprites(const TCubeFace& aFace, QImage& aCanvas, const TRect& aBounds,
                            const TPanelBackgrounds& aBackgrounds);

  TCubeLife& FCube;
  std::array<TPanelBackground, FaceCountOfCube * PanelsPerFace> FBackgrounds;
  std::optional<TFailedFile> FFailedFile;
  std::uint64_t FLoads = 0;
  // The rendered pictures, and what each face last painted where.
  std::unique_ptr<TPainterSprites> FSprites;
};

}  // namespace tevix
