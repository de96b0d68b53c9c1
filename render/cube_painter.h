#pragma once
// Paints a TCubeLife into QImages: one face as the 3D view shows it, or the
// whole cube unfolded as the cross net. Each face is composed panel by panel
// through a panel-sized scratch image, each panel cell by cell through a
// cell-sized one. Canvases are expected in QImage::Format_ARGB32_Premultiplied.
//
// The engine knows nothing of Qt, so the background images that every panel
// may show live here, one pair per panel (as loaded, and turned a quarter turn
// clockwise for faces 2 and 4). The painter must not outlive its cube.

#include <QDateTime>
#include <QImage>
#include <QString>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "cube_life.h"
#include "rect.h"

namespace tevix {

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

  // Paints face aFace (0-5) into aCanvas, laid out from the canvas origin
  // with the width of aBounds (panels) and its size (face digit). A face
  // index out of range or a null canvas paints nothing.
  // Throws EBitmapLoadError when a background file cannot be decoded.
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
  static void PaintCellOn(const TCubeCell& aCell, QImage& aCanvas, const TRect& aBounds, bool aClear);

  // Whether the panel currently holds its background pair.
  [[nodiscard]] bool HasBackground(int aFace, int aPanel) const;

 private:
  struct TBackground {
    QImage Plain;
    QImage Turned;
  };
  // A file whose decoding failed, as it was then.
  struct TFailedFile {
    QString Name;
    qint64 Size = 0;
    QDateTime Modified;
  };

  const TBackground& KeepBackground(const TCubePanel& aPanel);

  TCubeLife& FCube;
  std::array<TBackground, FaceCountOfCube * PanelsPerFace> FBackgrounds;
  std::optional<TFailedFile> FFailedFile;
};

}  // namespace tevix
