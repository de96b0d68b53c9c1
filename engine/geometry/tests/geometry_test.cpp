// The geometry's neighbour rule, picking rule and the grid's conversions
// against the cell tree of the cube of size 4, and the neighbour rule's
// invariants at other sizes.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>

#include "engine/geometry/cube_geometry.h"
#include "engine/grid/cube_grid.h"
#include "engine/cube/cube_life.h"

namespace tevix::testing {
namespace {

using TKey = std::tuple<int, int, int>;

TKey Key(const TCellAddress& a) { return {a.Face, a.Row, a.Column}; }

TEST(GeometryTest, NeighboursAtSizeFourAreTheCellTreesLists) {
  const TCubeLife cube(1);
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c) {
        const TCubeCell& cell = *cube.GetCell(f, p, c);
        std::set<TKey> expected;
        for (int i = 0; i < cell.NeighbourCount(); ++i) {
          const TCubeCell& other = *cell.Neighbour(i);
          expected.insert(Key(AddressOfCell(other.Face(), other.Panel(), other.Cell())));
        }
        const TNeighbours found = NeighboursOf(4, AddressOfCell(f, p, c));
        std::set<TKey> got;
        for (int i = 0; i < found.Count; ++i) got.insert(Key(found.Cells[static_cast<std::size_t>(i)]));
        EXPECT_EQ(got, expected) << "cell " << f << "," << p << "," << c;
      }
}

TEST(GeometryTest, NeighboursAtOtherSizesKeepTheInvariants) {
  for (const int size : {6, 8, 16}) {
    int sevens = 0;
    for (std::int64_t k = 0; k < CellCount(size); ++k) {
      const TCellAddress cell = tevix::AddressOf(size, k);
      ASSERT_EQ(FlatIndex(size, cell), k);
      const TNeighbours n = NeighboursOf(size, cell);
      ASSERT_TRUE(n.Count == 7 || n.Count == 8) << size << ": " << k;
      sevens += n.Count == 7 ? 1 : 0;
      std::set<TKey> seen;
      for (int i = 0; i < n.Count; ++i) {
        const TCellAddress& other = n.Cells[static_cast<std::size_t>(i)];
        ASSERT_TRUE(IsInCube(size, other));
        EXPECT_NE(Key(other), Key(cell));
        EXPECT_TRUE(seen.insert(Key(other)).second);
        const TNeighbours back = NeighboursOf(size, other);
        EXPECT_TRUE(std::any_of(back.Cells.begin(), back.Cells.begin() + back.Count,
                                [&](const TCellAddress& a) { return a == cell; }))
            << "size " << size << ": link " << k << " -> " << FlatIndex(size, other) << " is one-way";
      }
    }
    EXPECT_EQ(sevens, 24) << "size " << size;
  }
}

TEST(GeometryTest, PanelsAreTheFaceQuartersAtEverySize) {
  for (const int size : {4, 6, 10}) {
    for (int r = 0; r < size; ++r)
      for (int c = 0; c < size; ++c) {
        const int panel = PanelOf(size, r, c);
        const int cell = CellInPanel(size, r, c);
        EXPECT_EQ(RowOf(size, panel, cell), r);
        EXPECT_EQ(ColumnOf(size, panel, cell), c);
      }
  }
}

TEST(GeometryTest, PickingAtSizeFourIsTheCellTreesPicking) {
  const TCubeLife cube(1);
  for (const int side : {8, 9, 10, 11, 37, 100, 512}) {
    for (int y = -1; y <= side; ++y)
      for (int x = -1; x <= side; ++x) {
        const TCubeCell* cell = cube.MouseToFaceCell(3, x, y, TRect{0, 0, side, side});
        const auto at = CellAtPixel(4, side, x, y);
        ASSERT_EQ(cell != nullptr, at.has_value()) << side << ": " << x << "," << y;
        if (cell == nullptr) continue;
        EXPECT_EQ(AddressOfCell(3, cell->Panel(), cell->Cell()), (TCellAddress{3, at->Row, at->Column}));
        const TPixelRect rect = CellPixels(4, side, at->Row, at->Column);
        EXPECT_TRUE(x >= rect.Left && x < rect.Left + rect.Width && y >= rect.Top && y < rect.Top + rect.Height);
      }
  }
}

// A cell's rectangle holds exactly the pixels that pick it, at every size
// and picture side: whole squares, squares with pixels left over at the
// panels' edges, and pictures too small for a pixel a cell, where every
// pixel of the panels picks one.
TEST(GeometryTest, CellRectanglesHoldExactlyThePixelsThatPickThem) {
  for (const int size : {4, 6, 16, 64}) {
    for (const int side : {2, 3, 7, 10, 33, 64, 100, 129, 512}) {
      SCOPED_TRACE(::testing::Message() << "size " << size << ", side " << side);
      const bool shared = CellSide(size, side) == 0;
      long long picked = 0;
      for (int y = -1; y <= side; ++y)
        for (int x = -1; x <= side; ++x) {
          const auto at = CellAtPixel(size, side, x, y);
          const bool inPanels = x >= 0 && y >= 0 && x < side / 2 * 2 && y < side / 2 * 2;
          if (shared) {
            ASSERT_EQ(at.has_value(), inPanels) << x << "," << y;
          }
          if (!at) continue;
          ++picked;
          const TPixelRect rect = CellPixels(size, side, at->Row, at->Column);
          ASSERT_TRUE(x >= rect.Left && x < rect.Left + rect.Width && y >= rect.Top && y < rect.Top + rect.Height)
              << x << "," << y;
        }
      long long area = 0;
      for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
          const TPixelRect rect = CellPixels(size, side, r, c);
          ASSERT_GE(rect.Width, 0);
          area += static_cast<long long>(rect.Width) * rect.Height;
        }
      EXPECT_EQ(area, picked);
    }
  }
}

TEST(GeometryTest, GridAndStateConvertBothWays) {
  std::mt19937_64 random(7);
  for (int round = 0; round < 20; ++round) {
    TCubeState state;
    state.GreenLow = random();
    state.RedLow = random();
    state.GreenHigh = static_cast<std::uint32_t>(random());
    state.RedHigh = static_cast<std::uint32_t>(random());
    const TCubeGrid grid = GridFromState(state);
    EXPECT_EQ(StateFromGrid(grid), state);
    EXPECT_EQ(grid.GreenCount(), state.GreenCount());
    EXPECT_EQ(grid.RedCount(), state.RedCount());
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int p = 0; p < PanelsPerFace; ++p)
        for (int c = 0; c < CellsPerPanel; ++c)
          EXPECT_EQ(grid.Green(AddressOfCell(f, p, c)), state.Green(CellIndex(f, p, c)));
  }
}

}  // namespace
}  // namespace tevix::testing
