// Areas of a grid: clearing a rectangle of one face, and a cube carried to
// another size with each face centred in the new one or cut to its middle.

#include "engine/grid/grid_areas.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/testing/grid_support.h"

namespace tevix::testing {
namespace {

TEST(GridAreasTest, ClearingAnAreaTakesBothLayersOfItsCellsOnly) {
  std::mt19937_64 random(5);
  const TCubeGrid grid = RandomGrid(8, random, 0.5, 0.5);
  // The last one runs past the face's corner: the rest of it is ignored.
  for (const TFaceArea area : {TFaceArea{2, 1, 3, 2, 4}, TFaceArea{5, 6, 6, 5, 5}}) {
    TCubeGrid cleared = grid;
    ClearArea(cleared, area);
    for (std::int64_t k = 0; k < grid.CellCount(); ++k) {
      const bool inside = area.Contains(tevix::AddressOf(8, k));
      EXPECT_EQ(cleared.Green(k), !inside && grid.Green(k)) << k;
      EXPECT_EQ(cleared.Red(k), !inside && grid.Red(k)) << k;
    }
  }
}

TEST(GridAreasTest, ALargerCubeCentresEachFaceAndASmallerOneKeepsTheMiddle) {
  TCubeGrid four(4);
  four.SetGreen({0, 0, 0}, true);
  four.SetRed({3, 3, 1}, true);
  const TCubeGrid eight = ResizedGrid(four, 8);
  EXPECT_EQ(eight.GreenCount(), 1);
  EXPECT_TRUE(eight.Green({0, 2, 2}));
  EXPECT_TRUE(eight.Red({3, 5, 3}));

  TCubeGrid ten(10);
  ten.SetGreen({1, 0, 0}, true);  // in the margin a smaller cube cuts off
  ten.SetGreen({1, 2, 7}, true);
  const TCubeGrid six = ResizedGrid(ten, 6);
  EXPECT_EQ(six.GreenCount(), 1);
  EXPECT_TRUE(six.Green({1, 0, 5}));
}

TEST(GridAreasTest, GrowingAndShrinkingBackGivesTheCubeAgain) {
  std::mt19937_64 random(9);
  const std::pair<int, int> sizes[] = {{4, 8}, {6, 8}, {8, 1024}, {64, 66}, {100, 128}};
  for (const auto& [small, large] : sizes) {
    const TCubeGrid grid = RandomGrid(small, random, 0.3, 0.2);
    const TCubeGrid grown = ResizedGrid(grid, large);
    EXPECT_EQ(grown.GreenCount(), grid.GreenCount()) << small << " to " << large;
    EXPECT_EQ(grown.RedCount(), grid.RedCount()) << small << " to " << large;
    EXPECT_EQ(ResizedGrid(grown, small), grid) << small << " to " << large << " and back";
  }
}

}  // namespace
}  // namespace tevix::testing
