#pragma once
// The reference painter: every face is composed afresh on every call, panel by
// panel through a panel-sized scratch image and cell by cell through a
// cell-sized one, exactly as the painting rules describe, with nothing cached
// but each panel's background pair. The benchmarks measure TCubePainter
// against it, and the render tests check that both paint the same pictures.
// Keep it plain: it is the yardstick, not a second production painter.

#include <QDateTime>
#include <QImage>
#include <QString>

#include <array>
#include <optional>

#include "engine/cube/cube_life.h"
#include "render/cube_painter.h"
#include "engine/geometry/rect.h"

namespace tevix {

class TBaselinePainter {
 public:
  explicit TBaselinePainter(TCubeLife& aCube);

  // As TCubePainter::PaintFaceOn and TCubePainter::PaintOn.
  void PaintFaceOn(int aFace, QImage& aCanvas, const TRect& aBounds);
  void PaintOn(QImage* aCanvas, const TRect& aBounds);
  void PaintPanelOn(const TCubePanel& aPanel, QImage& aCanvas, const TRect& aBounds);
  static void PaintCellOn(const TCubeCell& aCell, QImage& aCanvas, const TRect& aBounds, bool aClear);
  [[nodiscard]] bool HasBackground(int aFace, int aPanel) const;

 private:
  struct TBackground {
    QImage Plain;
    QImage Turned;
  };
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
