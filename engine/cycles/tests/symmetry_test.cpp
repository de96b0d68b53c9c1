// The 48 symmetries of the cube as permutations of its cells: a group, each
// keeping every neighbour set of the built cube, named as they act.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>

#include "engine/testing/random_setup.h"
#include "engine/cycles/symmetry.h"
#include "engine/testing/test_support.h"

namespace tevix::testing {
namespace {

using TMap = std::array<std::uint8_t, 96>;

TMap Compose(const TMap& aFirst, const TMap& aThen) {
  TMap result{};
  for (std::size_t k = 0; k < result.size(); ++k) result[k] = aThen[aFirst[k]];
  return result;
}

// Face grid row and column of cell k.
struct TGridCell {
  int Face, Row, Column;
};
TGridCell GridOf(int aCell) {
  const int panel = aCell / 4 % 4;
  const int cell = aCell % 4;
  return {aCell / 16, 2 * (panel / 2) + cell / 2, 2 * (panel % 2) + cell % 2};
}
int CellAtGrid(int aFace, int aRow, int aColumn) {
  return CellIndex(aFace, 2 * (aRow / 2) + aColumn / 2, 2 * (aRow % 2) + aColumn % 2);
}

const TSymmetry& Named(const std::string& aName) {
  const auto& all = CubeSymmetries();
  const auto found = std::find_if(all.begin(), all.end(), [&](const TSymmetry& s) { return s.Name == aName; });
  EXPECT_NE(found, all.end()) << aName;
  return found == all.end() ? all[0] : *found;
}

TEST(Symmetry, FormTheGroupOfTheCube) {
  const auto& all = CubeSymmetries();
  std::set<TMap> maps;
  for (const TSymmetry& s : all) {
    EXPECT_TRUE(std::is_permutation(s.Map.begin(), s.Map.end(), CubeSymmetries()[0].Map.begin())) << s.Name;
    maps.insert(s.Map);
  }
  ASSERT_EQ(maps.size(), 48U);
  TMap identity{};
  for (std::size_t k = 0; k < identity.size(); ++k) identity[k] = static_cast<std::uint8_t>(k);
  EXPECT_EQ(all[0].Map, identity);
  EXPECT_EQ(all[0].Name, "the identity");
  for (const TSymmetry& a : all) {
    bool hasInverse = false;
    for (const TSymmetry& b : all) {
      const TMap product = Compose(a.Map, b.Map);
      EXPECT_TRUE(maps.contains(product)) << a.Name << " then " << b.Name;
      hasInverse |= product == identity;
    }
    EXPECT_TRUE(hasInverse) << a.Name;
  }
}

TEST(Symmetry, KeepsEveryNeighbourSet) {
  const TCubeLife cube(1);
  std::vector<std::set<int>> neighbours(CellCountOfCube);
  ForEachCell(cube, [&](const TCubeCell& aCell) {
    for (int i = 0; i < aCell.NeighbourCount(); ++i) {
      const TCubeCell& n = *aCell.Neighbour(i);
      neighbours[static_cast<std::size_t>(CellIndex(aCell.Face(), aCell.Panel(), aCell.Cell()))].insert(
          CellIndex(n.Face(), n.Panel(), n.Cell()));
    }
  });
  for (const TSymmetry& s : CubeSymmetries())
    for (std::size_t k = 0; k < neighbours.size(); ++k) {
      std::set<int> image;
      for (const int n : neighbours[k]) image.insert(s.Map[static_cast<std::size_t>(n)]);
      EXPECT_EQ(image, neighbours[s.Map[k]]) << s.Name << ", cell " << k;
    }
}

// Read on the faces alone: a symmetry keeps the faces' handedness when the
// images of a face's column step and row step turn the same way as they do.
TEST(Symmetry, TwentyFourRotationsKeepTheFacesHandedness) {
  int kept = 0;
  for (const TSymmetry& s : CubeSymmetries()) {
    std::set<bool> byFace;
    for (int f = 0; f < FaceCountOfCube; ++f) {
      const TGridCell origin = GridOf(s.Map[static_cast<std::size_t>(CellAtGrid(f, 1, 1))]);
      const TGridCell right = GridOf(s.Map[static_cast<std::size_t>(CellAtGrid(f, 1, 2))]);
      const TGridCell down = GridOf(s.Map[static_cast<std::size_t>(CellAtGrid(f, 2, 1))]);
      ASSERT_EQ(origin.Face, right.Face);
      ASSERT_EQ(origin.Face, down.Face);
      const int turn = (right.Column - origin.Column) * (down.Row - origin.Row) -
                       (right.Row - origin.Row) * (down.Column - origin.Column);
      byFace.insert(turn > 0);
    }
    ASSERT_EQ(byFace.size(), 1U) << s.Name;
    EXPECT_EQ(*byFace.begin(), s.Rotation) << s.Name;
    kept += s.Rotation ? 1 : 0;
  }
  EXPECT_EQ(kept, 24);
}

TEST(Symmetry, CommutesWithTheStep) {
  std::mt19937 random(3);
  for (int run = 0; run < 20; ++run) {
    const TCubeSetup setup = RandomSetup(random);
    TCubeLife cube(1);
    Load(cube, setup);
    cube.Process();
    const TCubeState next = StateOf(cube);
    for (const TSymmetry& s : CubeSymmetries()) {
      TCubeSetup turned = setup;
      turned.State = Apply(s, setup.State);
      Load(cube, turned);
      cube.Process();
      EXPECT_EQ(StateOf(cube), Apply(s, next)) << "run " << run << ", " << s.Name;
    }
  }
}

TEST(Symmetry, NamesSayWhatTheyDo) {
  std::map<std::string, int> kinds;
  std::set<std::string> names;
  for (const TSymmetry& s : CubeSymmetries()) {
    ++kinds[s.Kind];
    names.insert(s.Name);
  }
  EXPECT_EQ(names.size(), 48U);
  const std::map<std::string, int> expected{{"the identity", 1},
                                            {"a quarter turn", 6},
                                            {"a half turn", 9},
                                            {"a third of a turn", 8},
                                            {"a reflection", 9},
                                            {"the point reflection", 1},
                                            {"a quarter turn and a reflection", 6},
                                            {"a sixth of a turn and a reflection", 8}};
  EXPECT_EQ(kinds, expected);

  // Where a named symmetry takes cells, read on the faces as drawn in the
  // net (row 0 at the top, column 0 at the left).
  struct TCase {
    std::string Name;
    TGridCell From, To;
  };
  const TCase cases[] = {
      {"a quarter turn about the axis through faces 0 and 5, clockwise seen from face 0", {0, 0, 0}, {0, 0, 3}},
      {"a quarter turn about the axis through faces 0 and 5, anticlockwise seen from face 0", {0, 0, 0}, {0, 3, 0}},
      {"a quarter turn about the axis through faces 0 and 5, clockwise seen from face 0", {2, 1, 2}, {1, 1, 2}},
      {"a quarter turn about the axis through faces 1 and 3, clockwise seen from face 1", {1, 0, 0}, {1, 0, 3}},
      {"a half turn about the axis through faces 0 and 5", {0, 0, 1}, {0, 3, 2}},
      {"a reflection in the plane halfway between faces 0 and 5", {0, 1, 2}, {5, 2, 2}},
      {"a reflection in the plane halfway between faces 1 and 3", {2, 3, 1}, {2, 3, 2}},
      {"the point reflection through the cube's centre", {2, 0, 0}, {4, 3, 0}},
      {"a third of a turn about the axis through the corner where faces 0, 1 and 2 meet, clockwise seen from that "
       "corner",
       {0, 3, 0},
       {2, 0, 0}},
  };
  for (const TCase& c : cases) {
    const TGridCell to = GridOf(Named(c.Name).Map[static_cast<std::size_t>(CellAtGrid(c.From.Face, c.From.Row, c.From.Column))]);
    EXPECT_EQ(std::tie(to.Face, to.Row, to.Column), std::tie(c.To.Face, c.To.Row, c.To.Column)) << c.Name;
  }
}

TEST(Symmetry, CanonicalStatesMeetExactlyOnImages) {
  std::mt19937 random(9);
  for (int run = 0; run < 30; ++run) {
    const TCubeState state = RandomSetup(random, 20).State;
    const TCubeState canonical = CanonicalState(state);
    for (const TSymmetry& s : CubeSymmetries()) {
      const TCubeState image = Apply(s, state);
      EXPECT_EQ(CanonicalState(image), canonical) << s.Name;
      const int between = SymmetryBetween(state, image);
      ASSERT_GE(between, 0);
      EXPECT_EQ(Apply(CubeSymmetries()[static_cast<std::size_t>(between)], state), image);
    }
    TCubeState other = state;
    other.SetRed(0, !other.Red(0));  // one cell's red layer less or more
    EXPECT_NE(CanonicalState(other), canonical);
    EXPECT_EQ(SymmetryBetween(state, other), -1);
  }
}

}  // namespace
}  // namespace tevix::testing
