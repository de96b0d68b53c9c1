#pragma once
// What "use numbers" writes on cubes larger than 4, whose cells are too many
// for the panel and cell numbers of the cube of size 4: each cell's row and
// column ("12,40", as the runner's --at and "pick --address grid" write a
// cell after its face) in its middle, in either view, once the cells are wide
// enough on screen for the widest label of the cube; below that, none at
// all, and CellNumbersTip tells why. Worked out without painting, so tests
// and the views share it.

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "engine/geometry/cube_geometry.h"
#include "render/readable_net.h"
#include "app/views/scene_math.h"

class QPainter;

namespace tevix {

struct TCellLabel {
  TCellAddress Cell;
  QPointF Centre;  // in the view's pixels
  double Side;     // the narrower way across the cell, in pixels
  QString Text;
};

// The label of a cell: its row and column.
[[nodiscard]] QString CellLabelText(const TCellAddress& aCell);
// The font's pixel size for labels in cells aCellSide pixels wide.
[[nodiscard]] int LabelFontPixels(double aCellSide);
// The least cell side, in pixels, at which every label of a cube of
// aCubeSize fits its cell in aFont (at LabelFontPixels).
[[nodiscard]] int NeededCellSide(int aCubeSize, const QFont& aFont);

// The 3D view: the widest a cell of the front faces shows, in pixels (0
// when no face is in front), and the labels of the cells on screen when
// that is at least aNeededSide.
[[nodiscard]] double LargestCellSide(const TCubeView& aView, int aCubeSize, QSize aViewport, float aCameraDistance);
[[nodiscard]] std::vector<TCellLabel> CellLabels(const TCubeView& aView, int aCubeSize, QSize aViewport,
                                                 float aCameraDistance, int aNeededSide);
// The net: the same for the cells of aGeometry within aVisible.
[[nodiscard]] std::vector<TCellLabel> CellLabels(const TNetGeometry& aGeometry, const QRect& aVisible,
                                                 int aNeededSide);

// Writes the labels, light on a dark ground so that they read on every
// colour, each in the size its cell gives it.
void PaintCellLabels(QPainter& aPainter, const std::vector<TCellLabel>& aLabels, const QFont& aFont);

// The tooltip of "use numbers" for a cube of aCubeSize whose cells show at
// most aLargestSide pixels wide in the views on screen (none: no view shows
// cells), where the labels need aNeededSide.
[[nodiscard]] QString CellNumbersTip(int aCubeSize, std::optional<double> aLargestSide, int aNeededSide);

}  // namespace tevix
