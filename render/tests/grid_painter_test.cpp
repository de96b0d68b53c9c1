// The grid painter: each pixel shows the cell that picking finds there, in
// that cell's look; the look of the cube of size 4 in large cells; grid
// lines that fade; parts of a zoomed net.

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "render/cube_painter.h"
#include "render/grid_painter.h"
#include "render/readable_net.h"

namespace tevix {
namespace {

constexpr QRgb Untouched = 0xFF123456;

TCubeGrid RandomGrid(int aSize, unsigned aSeed) {
  std::mt19937 random(aSeed);
  TCubeGrid grid(aSize);
  for (std::int64_t k = 0; k < grid.CellCount(); ++k) {
    grid.SetGreen(k, random() % 3 == 0);
    grid.SetRed(k, random() % 4 == 0);
  }
  return grid;
}

QImage GridCanvas(int aWidth, int aHeight) {
  QImage canvas(aWidth, aHeight, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Untouched);
  return canvas;
}

// Where two pictures first differ, for failure messages.
std::string FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return "at " + std::to_string(x) + ',' + std::to_string(y) + ": " + QString::number(a.pixel(x, y), 16).toStdString() +
               " and " + QString::number(b.pixel(x, y), 16).toStdString();
  return "formats differ";
}

int StateOf(const TCubeGrid& aGrid, const TCellAddress& aCell) {
  return (aGrid.Green(aCell) ? 1 : 0) + (aGrid.Red(aCell) ? 2 : 0);
}

// Whole cells, cells with pixels left over at the panels' edges, cells
// under a pixel, discs and squares; off the canvas on either side.
TEST(GridPainterTest, EveryPixelShowsTheCellPickingFindsThere) {
  struct TCase {
    int Size;
    int FaceSide;
    QPoint At;
  } const cases[] = {
      {6, 100, {3, 5}},     // 16-pixel discs, 4 pixels left over a panel
      {16, 170, {0, 0}},    // 10-pixel squares
      {64, 150, {-20, 7}},  // 2-pixel squares, partly off the canvas
      {64, 40, {1, 1}},     // cells under a pixel
      {256, 300, {0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "size " << c.Size << ", face " << c.FaceSide);
    const TCubeGrid grid = RandomGrid(c.Size, static_cast<unsigned>(c.Size + c.FaceSide));
    TGridPainter painter;
    QImage canvas = GridCanvas(c.FaceSide + 10, c.FaceSide + 8);
    painter.PaintFace(grid, 3, c.FaceSide, canvas, c.At);
    const int side = CellSide(c.Size, c.FaceSide);
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) {
        const auto cell = CellAtPixel(c.Size, c.FaceSide, x - c.At.x(), y - c.At.y());
        if (!cell) {
          ASSERT_EQ(canvas.pixel(x, y), Untouched) << x << ',' << y;
          continue;
        }
        const TPixelRect rect = CellPixels(c.Size, c.FaceSide, cell->Row, cell->Column);
        const int state = StateOf(grid, {3, cell->Row, cell->Column});
        const QPoint inCell = QPoint(x, y) - c.At - QPoint(rect.Left, rect.Top);
        ASSERT_EQ(canvas.pixel(x, y), painter.CellPicture(side, state).pixel(inCell)) << x << ',' << y;
      }
  }
}

// The cell's own colour at its centre, at every side; discs in black cells
// from DiscCellSide up, squares of the colour below.
TEST(GridPainterTest, CellsShowTheirLayersColourAtTheCentre) {
  for (const TPalette palette : {TPalette::Standard, TPalette::ColourBlind}) {
    TGridPainter painter(palette);
    for (const int side : {0, 1, 2, 3, 5, 9, 15, 16, 17, 40, 128}) {
      for (int state = 0; state < 4; ++state) {
        const QImage& cell = painter.CellPicture(side, state);
        ASSERT_EQ(cell.width(), std::max(side, 1));
        const QRgb colour = DiscColoursOf(palette, state).Disc;
        EXPECT_EQ(cell.pixel(cell.width() / 2, cell.height() / 2), colour) << side << ' ' << state;
        EXPECT_EQ(cell.pixel(cell.width() - 1, cell.height() - 1) == colour, side < DiscCellSide)
            << side << ' ' << state;
      }
    }
  }
}

// Lines along a square's top and left fade into its colour as cells shrink.
TEST(GridPainterTest, GridLinesFadeWithTheCellSide) {
  TGridPainter painter;
  const QRgb fill = DiscColoursOf(TPalette::Standard, 0).Disc;
  int before = 0;
  for (int side = 1; side < DiscCellSide; ++side) {
    const QImage& cell = painter.CellPicture(side, 0);
    const int contrast = std::abs(qRed(cell.pixel(0, side / 2)) - qRed(fill));
    EXPECT_EQ(cell.pixel(0, side / 2), cell.pixel(side / 2, 0)) << side;
    if (side <= 3)
      EXPECT_EQ(contrast, 0) << side;
    else
      EXPECT_GT(contrast, before) << side;
    before = contrast;
  }
  EXPECT_EQ(painter.CellPicture(DiscCellSide, 0).pixel(1, DiscCellSide / 2), 0xFF808080U);
}

// Cells of 128 pixels are those of the cube of size 4 in the window's face
// pictures, pixel for pixel.
TEST(GridPainterTest, LargeCellsHaveTheLookOfTheCubeOfSizeFour) {
  for (const TPalette palette : {TPalette::Standard, TPalette::ColourBlind}) {
    TCubeLife cube(1);
    std::mt19937 random(5);
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int p = 0; p < PanelsPerFace; ++p)
        for (int c = 0; c < CellsPerPanel; ++c) cube.GetCell(f, p, c)->SetState(static_cast<int>(random() % 4));
    TCubePainter treePainter(cube);
    treePainter.SetPalette(palette);
    TGridPainter gridPainter(palette);
    const TCubeGrid grid = GridFromState(StateOf(cube));
    for (int f = 0; f < FaceCountOfCube; ++f) {
      QImage tree(FacePictureSize, FacePictureSize, QImage::Format_ARGB32_Premultiplied);
      tree.fill(Qt::transparent);
      treePainter.PaintFaceOn(f, tree, TRect{0, 0, FacePictureSize, FacePictureSize});
      QImage painted = GridCanvas(FacePictureSize, FacePictureSize);
      gridPainter.PaintFace(grid, f, FacePictureSize, painted);
      EXPECT_TRUE(painted == tree) << "face " << f << ' ' << FirstDifference(painted, tree);
    }
  }
}

// A view of a zoomed net shows the same pixels as that part of the whole
// net painted at once; a geometry of another size paints nothing.
TEST(GridPainterTest, PartsOfAZoomedNetAreCropsOfTheWholeNet) {
  const TCubeGrid grid = RandomGrid(16, 9);
  TGridPainter painter;
  const TNetGeometry zoomed{{-300, -140}, 16 * 20, 16};
  QImage whole = GridCanvas(4 * zoomed.FaceSide, 3 * zoomed.FaceSide);
  painter.PaintNet(grid, zoomed, whole, zoomed.Origin);
  for (const QRect view : {QRect(250, 130, 100, 80), QRect(-300, 500, 37, 320), QRect(900, 700, 80, 120)}) {
    QImage part = GridCanvas(view.width(), view.height());
    painter.PaintNet(grid, zoomed, part, view.topLeft());
    const QImage crop = whole.copy(view.translated(-zoomed.Origin));
    EXPECT_TRUE(part == crop) << view.x() << ',' << view.y() << ' ' << FirstDifference(part, crop);
  }
  QImage other = GridCanvas(100, 100);
  painter.PaintNet(grid, TNetGeometry{{0, 0}, 24, 6}, other);
  EXPECT_TRUE(other == GridCanvas(100, 100));
}

}  // namespace
}  // namespace tevix
