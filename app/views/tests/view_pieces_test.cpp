// Pieces of the views of cubes of every size that need no window: the state
// texels the 3D view uploads and the strokes of the pointer.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "app/views/face_texels.h"
#include "engine/grid/grid_encoding.h"
#include "app/views/stroke_tracker.h"

namespace tevix {
namespace {

TEST(FaceTexels, AreEachCellsStateTimes85RowByRow) {
  std::mt19937_64 random(3);
  for (const int size : {4, 6, 64, 100}) {
    TCubeGrid grid = RandomSoup(size, random(), 0, 0.4);
    for (std::int64_t k = 0; k < grid.CellCount(); ++k)
      if (random() % 3 == 0) grid.SetRed(k, true);
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 7);
    for (int face = 0; face < FaceCountOfCube; ++face) {
      FaceTexels(grid, face, texels);
      for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
          const TCellAddress cell{face, row, column};
          const int state = (grid.Green(cell) ? 1 : 0) + (grid.Red(cell) ? 2 : 0);
          ASSERT_EQ(texels[static_cast<std::size_t>(row * size + column)], state * TexelsPerState)
              << size << ": " << face << "," << row << "," << column;
        }
    }
  }
}

// Cells of one pixel, none left of x = 20 below y = 5 (a hole in the view).
std::optional<TCellAddress> PixelCell(QPointF aPoint) {
  if (aPoint.x() < 0 || aPoint.y() < 0) return std::nullopt;
  if (aPoint.x() < 20 && aPoint.y() >= 5 && aPoint.y() < 6) return std::nullopt;
  return TCellAddress{0, static_cast<int>(std::floor(aPoint.y())), static_cast<int>(std::floor(aPoint.x()))};
}

TEST(StrokeTracker, AFastStrokeLeavesNoGapsAndNamesNoCellTwiceInARow) {
  TStrokeTracker stroke;
  EXPECT_TRUE(stroke.MoveTo({3, 3}, PixelCell).isEmpty()) << "no stroke yet";
  QList<TCellAddress> cells = stroke.Start({0.5, 0.5}, PixelCell);
  ASSERT_EQ(cells.size(), 1);
  cells += stroke.MoveTo({300.5, 40.5}, PixelCell);  // one move, far
  cells += stroke.MoveTo({300.7, 40.2}, PixelCell);  // within the same cell
  EXPECT_EQ(cells.back(), (TCellAddress{0, 40, 300}));
  for (qsizetype i = 1; i < cells.size(); ++i) {
    EXPECT_NE(cells[i], cells[i - 1]);
    EXPECT_LE(std::abs(cells[i].Row - cells[i - 1].Row), 1) << i;
    EXPECT_LE(std::abs(cells[i].Column - cells[i - 1].Column), 1) << i;
  }
  // Across the hole, the cells on both sides and none in it.
  stroke.End();
  cells = stroke.Start({0.5, 2.5}, PixelCell);
  cells += stroke.MoveTo({30.5, 8.5}, PixelCell);
  for (const TCellAddress& cell : cells) EXPECT_FALSE(cell.Row == 5 && cell.Column < 20);
  EXPECT_EQ(cells.back(), (TCellAddress{0, 8, 30}));
  stroke.End();
  EXPECT_FALSE(stroke.Active());
}

}  // namespace
}  // namespace tevix
