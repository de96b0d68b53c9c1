// The cube's 48 symmetries at any size: the size-4 permutations, images
// cell by cell at sizes whose rows take one word or several, their
// commuting with the step, the least image and the symmetry between two
// states.

#include "engine/cycles/grid_symmetry.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/grid/grid_step.h"
#include "engine/testing/grid_support.h"
#include "engine/grid/grid_encoding.h"
#include "engine/cycles/symmetry.h"

namespace tevix::testing {
namespace {

TEST(GridSymmetryTest, AtSizeFourTheyAreTheCubesPermutations) {
  for (int s = 0; s < SymmetryCount; ++s)
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int p = 0; p < PanelsPerFace; ++p)
        for (int c = 0; c < CellsPerPanel; ++c) {
          const int to = CubeSymmetries()[static_cast<std::size_t>(s)].Map[static_cast<std::size_t>(CellIndex(f, p, c))];
          EXPECT_EQ(SymmetryImage(4, s, AddressOfCell(f, p, c)), AddressOfCell(to / 16, to / 4 % 4, to % 4))
              << "symmetry " << s << " cell " << f << "," << p << "," << c;
        }
}

TEST(GridSymmetryTest, ImagesMoveEveryCellToItsImage) {
  std::mt19937_64 random(21);
  for (const int size : {4, 6, 10, 40, 64, 66, 128, 130}) {
    const TCubeGrid grid = RandomGrid(size, random, 0.3, 0.3);
    const TGridImages images(grid);
    // Every cell at small sizes, a sample at large ones.
    const std::int64_t cells = grid.CellCount();
    const std::int64_t checked = std::min<std::int64_t>(cells, Cases(3000));
    for (int s = 0; s < SymmetryCount; ++s) {
      const TCubeGrid image = images.Image(s);
      ASSERT_EQ(image.GreenCount(), grid.GreenCount());
      ASSERT_EQ(image.RedCount(), grid.RedCount());
      for (std::int64_t i = 0; i < checked; ++i) {
        const std::int64_t k = checked == cells ? i : static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(cells));
        const TCellAddress from = tevix::AddressOf(size, k);
        const TCellAddress to = SymmetryImage(size, s, from);
        ASSERT_EQ(image.Green(to), grid.Green(from)) << "size " << size << " symmetry " << s << " cell " << k;
        ASSERT_EQ(image.Red(to), grid.Red(from)) << "size " << size << " symmetry " << s << " cell " << k;
      }
    }
  }
}

TEST(GridSymmetryTest, EverySymmetryCommutesWithTheStep) {
  std::mt19937_64 random(22);
  for (const int size : {6, 8, 70}) {
    for (int run = 0; run < Cases(4); ++run) {
      const TCubeRules rules = RandomRules(random);
      const TCubeGrid grid = RandomGrid(size, random, 0.4, 0.4);
      TGridStep step(size);
      step.SetRules(rules);
      step.Load(grid);
      step.Step();
      const TGridImages after(step.State());
      const TGridImages before(grid);
      for (int s = 0; s < SymmetryCount; ++s) {
        step.Load(before.Image(s));
        step.Step();
        ASSERT_EQ(step.State(), after.Image(s)) << "size " << size << " symmetry " << s;
      }
    }
  }
}

TEST(GridSymmetryTest, TheCanonicalGridIsTheLeastImageOfEveryImage) {
  std::mt19937_64 random(23);
  TCubeGrid oneFace(8);  // symmetric under 8 of the 48: ties to the end
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) oneFace.SetGreen({3, r, c}, true);
  std::vector<TCubeGrid> grids{TCubeGrid(6), oneFace};
  for (const int size : {4, 6, 12, 66}) grids.push_back(RandomGrid(size, random, 0.01, 0.01));
  for (const int size : {4, 6, 12}) grids.push_back(RandomGrid(size, random, 0.5, 0.1));
  for (const TCubeGrid& grid : grids) {
    const TCubeGrid canonical = CanonicalGrid(grid);
    const TGridImages images(grid);
    EXPECT_GE(images.Find(canonical), 0) << "size " << grid.Size();
    for (int s = 0; s < SymmetryCount; ++s) {
      const TCubeGrid image = images.Image(s);
      EXPECT_FALSE(EncodingLess(image, canonical)) << "size " << grid.Size() << " symmetry " << s;
      EXPECT_EQ(CanonicalGrid(image), canonical) << "size " << grid.Size() << " symmetry " << s;
    }
  }
}

TEST(GridSymmetryTest, SymmetryBetweenNamesTheFirstThatFits) {
  std::mt19937_64 random(24);
  for (int run = 0; run < 40; ++run) {
    // Size 4 against the cube's own finder; a sparse state, so that some
    // are symmetric and an earlier symmetry fits too.
    const TCubeGrid grid = RandomGrid(4, random, 0.08, 0.0);
    const int s = static_cast<int>(random() % SymmetryCount);
    const TCubeGrid image = ApplySymmetry(s, grid);
    EXPECT_EQ(SymmetryBetween(grid, image), SymmetryBetween(StateFromGrid(grid), StateFromGrid(image)));
  }
  const TCubeGrid grid = RandomGrid(10, random, 0.5, 0.5);
  EXPECT_EQ(SymmetryBetween(grid, ApplySymmetry(17, grid)), 17);
  TCubeGrid other = grid;
  other.SetRed({0, 0, 0}, !other.Red({0, 0, 0}));
  EXPECT_EQ(SymmetryBetween(grid, other), -1);
}

}  // namespace
}  // namespace tevix::testing
