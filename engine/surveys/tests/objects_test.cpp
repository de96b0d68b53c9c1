// Life objects on the cube: the public codes of well-known objects in every
// orientation and phase, the cube's codes of objects at an edge or a corner
// (the same under every symmetry, along an edge and at every size),
// neighbours that interact joined and those that do not kept apart,
// what cannot be named, and every separation held against the plain step.

#include "engine/surveys/objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/grid/grid_step.h"
#include "engine/testing/grid_support.h"
#include "engine/cycles/grid_symmetry.h"
#include "engine/surveys/object_alone.h"
#include "engine/grid/plain_grid_step.h"
#include "engine/rules/rule_number.h"

namespace tevix::testing {
namespace {

TCubeRules Life() {
  TCubeRules rules;
  rules.Green = RuleNumberFromBirthSurvival("B3/S23")->Number;
  rules.UseCount8 = true;
  return rules;
}

using TPicture = std::vector<std::string>;

// The living cells of a picture ("O" living), turned by one of the plane's
// 8 orientations: bit 0 mirrors rows, bit 1 columns, bit 2 swaps them.
std::vector<TFaceCell> Oriented(const TPicture& aPicture, int anOrientation) {
  std::vector<TFaceCell> cells;
  const int height = static_cast<int>(aPicture.size());
  const int width = static_cast<int>(aPicture.front().size());
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      if (aPicture[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != 'O') continue;
      int row = (anOrientation & 1) != 0 ? height - 1 - r : r;
      int column = (anOrientation & 2) != 0 ? width - 1 - c : c;
      if ((anOrientation & 4) != 0) std::swap(row, column);
      cells.push_back({row, column});
    }
  return cells;
}

// The cross net as one plane of 4 N by 3 N cells: faces 1, 2, 3 and 4 side
// by side in the middle band, 0 above 2 and 5 below it. Neighbours in the
// net are neighbours on the cube (faces lie in it unturned), and around
// net point (N, N) faces 0, 1 and 2 meet at a corner, the square above-left
// of it being no face.
void SetOnNet(TCubeGrid& aGrid, int aNetRow, int aNetColumn) {
  const int n = aGrid.Size();
  for (int f = 0; f < FaceCountOfCube; ++f) {
    const TNetPosition at = NetPositions[static_cast<std::size_t>(f)];
    const int row = aNetRow - at.Row * n;
    const int column = aNetColumn - at.Column * n;
    if (row >= 0 && row < n && column >= 0 && column < n) {
      aGrid.SetGreen(TCellAddress{f, row, column}, true);
      return;
    }
  }
  FAIL() << "net place " << aNetRow << "," << aNetColumn << " is on no face";
}

TCubeGrid OnNet(int aSize, const std::vector<TFaceCell>& aCells, int aNetRow, int aNetColumn) {
  TCubeGrid grid(aSize);
  for (const TFaceCell& cell : aCells) SetOnNet(grid, aNetRow + cell.Row, aNetColumn + cell.Column);
  return grid;
}

TCubeGrid Advanced(const TCubeGrid& aGrid, int aGenerations) {
  TGridStep step(aGrid.Size());
  step.SetRules(Life());
  step.Load(aGrid);
  step.Advance(static_cast<std::uint64_t>(aGenerations));
  return step.State();
}

std::vector<std::string> Codes(const TObjectSeparation& aSeparation) {
  std::vector<std::string> codes;
  for (const TLifeObject& object : aSeparation.Objects) codes.push_back(object.Code);
  std::sort(codes.begin(), codes.end());
  return codes;
}

struct TKnown {
  std::string_view Name;
  TPicture Picture;
  std::string_view Code;
  TObjectClass Class;
  int Period;
  int Size;  // the smallest of 16 and 32 whose face holds it 2 cells from its edges
};

const TKnown Known[] = {
    {"block", {"OO", "OO"}, "xs4_33", TObjectClass::Still, 1, 16},
    {"beehive", {".OO.", "O..O", ".OO."}, "xs6_696", TObjectClass::Still, 1, 16},
    {"loaf", {".OO.", "O..O", ".O.O", "..O."}, "xs7_2596", TObjectClass::Still, 1, 16},
    {"boat", {"OO.", "O.O", ".O."}, "xs5_253", TObjectClass::Still, 1, 16},
    {"tub", {".O.", "O.O", ".O."}, "xs4_252", TObjectClass::Still, 1, 16},
    {"ship", {"OO.", "O.O", ".OO"}, "xs6_356", TObjectClass::Still, 1, 16},
    {"pond", {".OO.", "O..O", "O..O", ".OO."}, "xs8_6996", TObjectClass::Still, 1, 16},
    {"blinker", {"OOO"}, "xp2_7", TObjectClass::Oscillator, 2, 16},
    {"toad", {".OOO", "OOO."}, "xp2_7e", TObjectClass::Oscillator, 2, 16},
    {"beacon", {"OO..", "OO..", "..OO", "..OO"}, "xp2_318c", TObjectClass::Oscillator, 2, 16},
    {"glider", {".O.", "..O", "OOO"}, "xq4_153", TObjectClass::Spaceship, 4, 16},
    {"lightweight spaceship", {".O..O", "O....", "O...O", "OOOO."}, "xq4_6frc", TObjectClass::Spaceship, 4, 32},
    {"pentadecathlon", {"..O....O..", "OO.OOOO.OO", "..O....O.."}, "xp15_4r4z4r4", TObjectClass::Oscillator, 15, 32},
    {"pulsar",
     {"..OOO...OOO..", ".............", "O....O.O....O", "O....O.O....O", "O....O.O....O", "..OOO...OOO..",
      ".............", "..OOO...OOO..", "O....O.O....O", "O....O.O....O", "O....O.O....O", ".............",
      "..OOO...OOO.."},
     "xp3_co9nas0san9oczgoldlo0oldlogz1047210127401", TObjectClass::Oscillator, 3, 32},
};

// In the middle of face 2 in each orientation, from several phases (a
// spaceship runs on, still in the face's middle); at size 32 on other
// faces too.
TEST(ObjectsTest, WellKnownObjectsHaveTheirPublicCodes) {
  for (const TKnown& known : Known)
    for (const int size : {16, 32}) {
      if (size < known.Size) continue;
      // Whether or not the whole state comes back within the bound.
      for (const int bound : {1000, 30}) {
      TObjectFinder finder(size, Life(), {bound});
      // Under the sanitizers two orientations, a mirror image among them.
      for (int orientation = 0; orientation < 8; orientation += UnderSanitizers ? 5 : 1) {
        const std::vector<TFaceCell> cells = Oriented(known.Picture, orientation);
        const int height = orientation < 4 ? static_cast<int>(known.Picture.size())
                                           : static_cast<int>(known.Picture.front().size());
        const int width = orientation < 4 ? static_cast<int>(known.Picture.front().size())
                                          : static_cast<int>(known.Picture.size());
        const TCubeGrid start = OnNet(size, cells, size + (size - height) / 2, size + (size - width) / 2);
        for (int phase = 0; phase < std::min(known.Period, 4); ++phase) {
          const TCubeGrid grid = Advanced(start, phase);
          const std::string where = std::string(known.Name) + " size " + std::to_string(size) + " orientation " +
                                    std::to_string(orientation) + " phase " + std::to_string(phase);
          for (const int symmetry : {0, size == 32 ? 17 : 0, size == 32 ? 40 : 0}) {
            const TObjectSeparation found = finder.Find(ApplySymmetry(symmetry, grid));
            ASSERT_EQ(found.Objects.size(), 1U) << where;
            const TLifeObject& object = found.Objects.front();
            EXPECT_EQ(object.Code, known.Code) << where << " symmetry " << symmetry;
            EXPECT_EQ(object.Class, known.Class) << where;
            EXPECT_EQ(object.Period, known.Period) << where;
            EXPECT_EQ(static_cast<std::int64_t>(object.Cells.size()), grid.GreenCount()) << where;
          }
        }
      }
      }
    }
}

TEST(ObjectsTest, ExtendedWechslerForm) {
  const auto body = [](const TPicture& aPicture) {
    std::vector<TChartCell> cells;
    for (const TFaceCell& cell : Oriented(aPicture, 0)) cells.push_back({0, cell.Row, cell.Column});
    return WechslerBody(cells);
  };
  EXPECT_EQ(body({"O.O"}), "101");
  EXPECT_EQ(body({"O..O"}), "1w1");
  EXPECT_EQ(body({"O...O"}), "1x1");
  EXPECT_EQ(body({"O....O"}), "1y01");
  EXPECT_EQ(body({"O" + std::string(39, '.') + "O"}), "1yz1");
  EXPECT_EQ(body({"O" + std::string(40, '.') + "O"}), "1yz01");
  EXPECT_EQ(body({"O" + std::string(79, '.') + "O"}), "1yzyz01");
  EXPECT_EQ(body({".O", "..", "..", "..", "..", "..", "..", "..", "..", "..", "..", "O."}), "01zz2");

  // And back, for every well-known object's phases.
  for (const TKnown& known : Known) {
    const std::string_view code = known.Code;
    const auto cells = WechslerCells(code.substr(code.find('_') + 1));
    ASSERT_TRUE(cells.has_value()) << known.Name;
    EXPECT_EQ(WechslerBody(*cells), code.substr(code.find('_') + 1)) << known.Name;
  }
  for (const std::string_view bad : {"1y", "1_", "w!", "1Z"}) EXPECT_FALSE(WechslerCells(bad).has_value()) << bad;
}

// An object near an edge or a corner gets the cube's code, the same
// wherever it lies along or against the edge, however the cube is turned
// or mirrored, and at every size. Across an edge the surface is the plane:
// the body is the plane's.
TEST(ObjectsTest, EdgeAndCornerCodesDoNotDependOnPlaceTurnOrSize) {
  struct TCase {
    std::string_view Name;
    TPicture Picture;
    int Row;  // of the picture's top left, from net point (N, N)
    int Column;
    std::string_view Code;
  };
  // Row 0 of the net's middle band is the edge of faces 0 and 2 (from
  // column N); column 2 N its edge of faces 2 and 3.
  const TCase cases[] = {
      {"block across an edge", {"OO", "OO"}, -1, 5, "es4_33"},
      {"block beside an edge", {"OO", "OO"}, 0, 5, "es4_33"},
      {"block a cell from an edge", {"OO", "OO"}, 1, 5, "es4_33"},
      {"blinker across an edge", {"O", "O", "O"}, -1, 5, "ep2_7"},
      {"glider crossing an edge", {".O.", "..O", "OOO"}, -1, 5, "eq4_153"},
      {"spaceship along an edge", {".O..O", "O....", "O...O", "OOOO."}, -2, 5, "eq4_6frc"},
      {"block at a corner", {"OO", "OO"}, -1, 0, "cs4_11_3_"},
      {"beehive at a corner", {".O.", "O.O", "O.O", ".O."}, 0, 0, "cs6_696__"},
  };
  for (const TCase& c : cases) {
    std::string first;
    for (const int size : {16, 20, 32}) {
      TObjectFinder finder(size, Life(), {60});
      const int along = c.Column == 0 ? 1 : size / 2 - 3;
      for (const int shift : {0, 1, c.Column == 0 ? 0 : size / 4}) {
        std::vector<TFaceCell> cells;
        for (std::size_t r = 0; r < c.Picture.size(); ++r)
          for (std::size_t k = 0; k < c.Picture[r].size(); ++k)
            if (c.Picture[r][k] == 'O') cells.push_back({static_cast<int>(r), static_cast<int>(k)});
        const int column = c.Column == 0 ? size : size + along + shift;
        const TCubeGrid grid = OnNet(size, cells, size + c.Row, column);
        for (int symmetry = 0; symmetry < SymmetryCount; ++symmetry) {
          const TObjectSeparation found = finder.Find(ApplySymmetry(symmetry, grid));
          ASSERT_EQ(found.Objects.size(), 1U) << c.Name << " size " << size;
          const std::string& code = found.Objects.front().Code;
          if (first.empty()) first = code;
          ASSERT_EQ(code, first) << c.Name << " size " << size << " shift " << shift << " symmetry " << symmetry;
        }
      }
    }
    EXPECT_EQ(first, c.Code) << c.Name;
  }
}


// A pond filling a face of size 6 comes near all four of its edges: no
// chart holds it.
TEST(ObjectsTest, ObjectsNoChartHoldsHaveTheWholeCubesCode) {
  const TCubeGrid grid = OnNet(6, Oriented({".OO.", "O..O", "O..O", ".OO."}, 0), 6 + 1, 6 + 1);
  TObjectFinder finder(6, Life());
  const std::string code = finder.Find(grid).Objects.at(0).Code;
  EXPECT_EQ(code.substr(0, 6), "ws8_6_");
  EXPECT_EQ(code.size(), 6U + 8 * 2);
  for (int symmetry = 1; symmetry < SymmetryCount; ++symmetry)
    EXPECT_EQ(finder.Find(ApplySymmetry(symmetry, grid)).Objects.at(0).Code, code) << "symmetry " << symmetry;
}

// On a face of size 16 with the picture's top left at row 5, column 5.
TObjectSeparation OnFace(const TPicture& aPicture, const TCubeRules& aRules = Life(), const TObjectLimits& aLimits = {}) {
  return FindObjects(OnNet(16, Oriented(aPicture, 0), 16 + 5, 16 + 5), aRules, 0, aLimits);
}

TEST(ObjectsTest, PartsThatInteractAreOneObjectAndOnlyThose) {
  struct TCase {
    std::string_view Name;
    TPicture Picture;
    std::vector<std::string> Codes;  // sorted; "" for unsettled
  };
  const TCase cases[] = {
      // Each part alone becomes a block.
      {"a beacon in its phase of two parts", {"OO..", "O...", "...O", "..OO"}, {"xp2_318c"}},
      {"two blinkers a cell apart", {"OOO.OOO"}, {"xp2_7", "xp2_7"}},
      {"two blocks a column apart", {"OO.OO", "OO.OO"}, {"xs4_33", "xs4_33"}},
      {"a block and a blinker that meet without effect", {"OO...", "OO...", ".....", ".....", "..OOO"},
       {"xp2_7", "xs4_33"}},
      // Any two of them leave the cell between them dead, the three bring it
      // to life: one object, which does not come back.
      {"three blocks that meet only all together", {"OO.OO", "OO.OO", ".....", "...OO", "...OO"}, {""}},
      {"a block a blinker breaks", {"OO.O", "OO.O", "...O"}, {""}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Codes(OnFace(c.Picture)), c.Codes) << c.Name;
}

TEST(ObjectsTest, WhatCannotBeNamedIsSaid) {
  // The R-pentomino settles only after 1,103 generations on the plane.
  const TObjectSeparation r = OnFace({".OO", "OO.", ".O."}, Life(), {100});
  ASSERT_EQ(r.Objects.size(), 1U);
  EXPECT_EQ(r.Objects[0].Class, TObjectClass::Unsettled);
  EXPECT_EQ(r.Objects[0].Period, 0);
  EXPECT_EQ(r.Objects[0].Code, "");
  EXPECT_FALSE(r.Cycled);
  EXPECT_EQ(r.Generations, TObjectLimits{}.Lookahead);

  const TObjectSeparation dying = OnFace({"O", ".", "O"});
  EXPECT_EQ(Codes(dying), std::vector<std::string>({"", ""}));
  EXPECT_TRUE(CountObjects(dying).empty());

  TCubeRules birthInEmptySpace = Life();
  birthInEmptySpace.Green = RuleNumberFromBirthSurvival("B03/S23")->Number;
  const TObjectSeparation none = OnFace({"OO", "OO"}, birthInEmptySpace);
  EXPECT_FALSE(none.Separable);
  EXPECT_TRUE(none.Objects.empty());
  // With "1 for missing" the corner cells count one more: a birth at 1
  // brings them to life on an empty cube.
  TCubeRules corners = Life();
  corners.Green = RuleNumberFromBirthSurvival("B1/S23")->Number;
  EXPECT_TRUE(TObjectFinder(16, corners).Separable());
  corners.Use1ForMissing = true;
  EXPECT_FALSE(TObjectFinder(16, corners).Separable());
  EXPECT_TRUE(FindObjects(TCubeGrid(16), corners).Objects.empty());
}

TEST(ObjectsTest, CountsAreCommonestFirstThenByCode) {
  const auto counts = [](const TPicture& aPicture) {
    return CountObjects(FindObjects(OnNet(32, Oriented(aPicture, 0), 32 + 5, 32 + 5), Life()));
  };
  EXPECT_EQ(counts({"OO...OO...OOO", "OO...OO......", ".............", ".............", ".............", "OOO.........."}),
            (std::vector<TObjectCount>{{"xp2_7", 2}, {"xs4_33", 2}}));
  EXPECT_EQ(counts({"OO...OO...OO", "OO...OO...OO", "............", "............", "............", "OOO........."}),
            (std::vector<TObjectCount>{{"xs4_33", 3}, {"xp2_7", 1}}));
}

// Every object run alone on the plain step, the runs side by side make up
// the whole state's run over the generations the finder looked at, never
// sharing a cell; and each named object comes back as its class says.
TEST(ObjectsTest, ObjectsRunAloneMakeUpTheWholeRunOnThePlainStep) {
  std::mt19937_64 random(29);
  const TObjectLimits limits{60};
  for (int run = 0; run < Cases(24); ++run) {
    const int size = std::array{6, 8, 16}[static_cast<std::size_t>(run % 3)];
    TCubeRules rules = Life();
    if (run % 4 == 3) {
      rules = RandomRules(random);
      rules.Green &= ~(1U | (1U << 1));  // no birth at 0, nor at 1 for the corners
    }
    rules.Use1ForMissing = run % 5 == 1;
    TGridStep step(size);
    step.SetRules(rules);
    step.Load(RandomGrid(size, random, 0.3, 0.0));
    step.Advance(random() % 300);
    const TCubeGrid grid = step.State();
    TObjectFinder finder(size, rules, limits);
    const TObjectSeparation found = finder.Find(grid);
    ASSERT_TRUE(found.Separable);
    const std::string where = "run " + std::to_string(run);

    const TPlainGridStep plain(size);
    std::vector<TCubeGrid> alone;
    std::int64_t cells = 0;
    for (const TLifeObject& object : found.Objects) {
      TCubeGrid own(size);
      for (const std::int32_t cell : object.Cells) {
        ASSERT_TRUE(grid.Green(cell)) << where;
        own.SetGreen(cell, true);
      }
      cells += static_cast<std::int64_t>(object.Cells.size());
      alone.push_back(own);
    }
    ASSERT_EQ(cells, grid.GreenCount()) << where;
    TCubeGrid whole = grid;
    for (int g = 0; g <= found.Generations; ++g) {
      TCubeGrid joined(size);
      for (const TCubeGrid& own : alone)
        for (std::int64_t k = 0; k < joined.CellCount(); ++k)
          if (own.Green(k)) {
            ASSERT_FALSE(joined.Green(k)) << where << " generation " << g << ": two objects share cell " << k;
            joined.SetGreen(k, true);
          }
      ASSERT_EQ(joined.GreenWords().size(), whole.GreenWords().size());
      ASSERT_TRUE(std::equal(joined.GreenWords().begin(), joined.GreenWords().end(), whole.GreenWords().begin()))
          << where << " generation " << g;
      whole = plain(whole, rules);
      for (TCubeGrid& own : alone) own = plain(own, rules);
    }

    for (const TLifeObject& object : found.Objects) {
      if (object.Class != TObjectClass::Still && object.Class != TObjectClass::Oscillator) continue;
      TCubeGrid own(size);
      for (const std::int32_t cell : object.Cells) own.SetGreen(cell, true);
      TCubeGrid later = own;
      for (int g = 1; g <= object.Period; ++g) {
        later = plain(later, rules);
        ASSERT_EQ(later.GreenWords().size(), own.GreenWords().size());
        const bool back = std::equal(later.GreenWords().begin(), later.GreenWords().end(), own.GreenWords().begin());
        ASSERT_EQ(back, g == object.Period) << where << " " << object.Code << " generation " << g;
      }
    }
  }
}


// A code read back into the object alone on a cube is that object again:
// plane codes in the middle of face 0, corner codes at a corner, whole-cube
// codes where they were; codes that do not read give nothing.
TEST(ObjectsTest, ACodeAloneOnTheCubeIsItsObjectAgain) {
  struct TCase {
    int Size;
    std::string_view Code;
    std::string_view Again;  // its code on the cube
  };
  const TCase cases[] = {
      {16, "xs4_33", "xs4_33"},       {16, "xp2_7", "xp2_7"},         {16, "xq4_153", "xq4_153"},
      {16, "xs6_696", "xs6_696"},     {16, "es4_33", "xs4_33"},       {32, "xq4_6frc", "xq4_6frc"},
      {16, "cs4_11_3_", "cs4_11_3_"}, {16, "cs6_696__", "cs6_696__"},
  };
  for (const TCase& c : cases) {
    const std::optional<TCubeGrid> grid = ObjectAloneGrid(c.Size, c.Code);
    ASSERT_TRUE(grid.has_value()) << c.Code;
    const TObjectSeparation found = FindObjects(*grid, Life());
    ASSERT_EQ(found.Objects.size(), 1U) << c.Code;
    EXPECT_EQ(found.Objects.front().Code, c.Again);
  }
  const TCubeGrid pond = OnNet(6, Oriented({".OO.", "O..O", "O..O", ".OO."}, 0), 6 + 1, 6 + 1);
  const std::string whole = FindObjects(pond, Life()).Objects.at(0).Code;
  const std::optional<TCubeGrid> again = ObjectAloneGrid(6, whole);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(FindObjects(*again, Life()).Objects.at(0).Code, whole);
  for (const std::string_view bad : {"", "xs4", "xs4_3!", "cs4_11", "zs4_33"})
    EXPECT_FALSE(ObjectAloneGrid(16, bad).has_value()) << bad;
  EXPECT_FALSE(ObjectAloneGrid(8, whole).has_value());
}

}  // namespace
}  // namespace tevix::testing
