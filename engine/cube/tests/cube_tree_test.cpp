// The containment tree: addresses, accessors out of range, copying between
// cubes, and the settings handed down from the cube to its cells.

#include <gtest/gtest.h>

#include "engine/cube/cube_life.h"
#include "engine/rules/cube_rules.h"
#include "engine/testing/test_support.h"

namespace tevix::testing {
namespace {

TEST(CubeTree, FreshCubeIsCompleteAndEmpty) {
  const TCubeLife cube(2);
  EXPECT_EQ(cube.FaceCount(), 6);
  EXPECT_EQ(cube.PanelCount(-5), 4);
  EXPECT_EQ(cube.CellCount(9, 9), 4);
  for (int f = 0; f < 6; ++f) {
    EXPECT_EQ(cube.Face(f)->Face(), f);
    EXPECT_EQ(cube.Face(f)->Parent(), &cube);
    for (int p = 0; p < 4; ++p) {
      const TCubePanel* panel = cube.Panel(f, p);
      EXPECT_EQ(panel->Face(), f);
      EXPECT_EQ(panel->Panel(), p);
      EXPECT_EQ(panel->Parent(), cube.Face(f));
      for (int c = 0; c < 4; ++c) {
        const TCubeCell* cell = cube.Cell(f, p, c);
        EXPECT_EQ(cell, panel->Cell(c));
        EXPECT_EQ(cell, cube.Face(f)->Cell(p, c));
        EXPECT_EQ(AddressOf(*cell), std::to_string(f) + ',' + std::to_string(p) + ',' + std::to_string(c));
        EXPECT_EQ(cell->State(), 0);
        EXPECT_EQ(cell->RuleGreen(), TRule{});
        EXPECT_EQ(cell->RuleRed(), TRule{});
        EXPECT_FALSE(cell->Use1ForMissing());
        EXPECT_FALSE(cell->ShowNumbers());
      }
    }
  }
  EXPECT_EQ(cube.RuleStrGreen(), "");
  EXPECT_EQ(cube.RuleStrRed(), "");
  EXPECT_FALSE(cube.UseRedRule());
  EXPECT_FALSE(cube.Use1ForMissing());
  EXPECT_FALSE(cube.ShowNumbers());
  EXPECT_EQ(cube.HistoryCount(), 0);
}

TEST(CubeTree, IndexOutOfRangeGivesNullAndChangesNothing) {
  TCubeLife cube(2);
  TCubeCell alive(0, 0, 0);
  alive.SetState(3);
  const int badCells[][3] = {{6, 0, 0}, {-1, 0, 0}, {0, 4, 0}, {0, -1, 0}, {0, 0, 4}, {0, 0, -1}};
  for (const auto& b : badCells) {
    EXPECT_EQ(cube.Cell(b[0], b[1], b[2]), nullptr) << b[0] << ',' << b[1] << ',' << b[2];
    cube.SetCell(b[0], b[1], b[2], &alive);
  }
  EXPECT_EQ(cube.Panel(9, 1), nullptr);
  EXPECT_EQ(cube.Panel(0, 4), nullptr);
  EXPECT_EQ(cube.Face(6), nullptr);
  EXPECT_EQ(cube.Face(-1), nullptr);
  EXPECT_EQ(cube.Face(0)->Panel(-1), nullptr);
  EXPECT_EQ(cube.Face(0)->Cell(0, 4), nullptr);
  EXPECT_EQ(cube.Face(0)->Cell(4, 0), nullptr);
  EXPECT_EQ(cube.Panel(0, 0)->Cell(4), nullptr);
  EXPECT_EQ(cube.Cell(0, 0, 0)->Neighbour(-1), nullptr);
  EXPECT_EQ(cube.Cell(0, 0, 0)->Neighbour(7), nullptr);
  EXPECT_EQ(AddressOf(*cube.Cell(0, 0, 0)->Neighbour(0)), "0,0,1");

  TCubeLife donor(2);
  donor.SetPattern("0,0,0;0,0,1;0,0,2;0,0,3;5,3,3");
  cube.SetPanel(9, 1, donor.Panel(0, 0));
  cube.SetPanel(0, 4, donor.Panel(0, 0));
  cube.SetFace(6, donor.Face(0));
  cube.SetFace(-1, donor.Face(0));
  cube.Face(0)->SetPanel(4, donor.Panel(0, 0));
  cube.Face(0)->SetCell(0, 4, &alive);
  cube.Panel(0, 0)->SetCell(-1, &alive);
  cube.SetCell(0, 0, 0, nullptr);
  cube.SetPanel(0, 0, nullptr);
  cube.SetFace(0, nullptr);
  EXPECT_EQ(cube.Pattern(), "");
}

TEST(CubeTree, SetCellCopiesOnlyGreen) {
  TCubeLife cube(2);
  TCubeCell source(3, 3, 3);
  source.SetState(3);
  cube.SetCell(0, 0, 0, &source);
  EXPECT_EQ(cube.Cell(0, 0, 0)->State(), 1);
  source.SetState(0);
  cube.Cell(0, 0, 0)->SetRed(true);
  cube.SetCell(0, 0, 0, &source);
  EXPECT_EQ(cube.Cell(0, 0, 0)->State(), 2);
}

TEST(CubeTree, SetFaceFromAnotherCubeCopiesGreenInPlace) {
  TCubeLife cube(2);
  TCubeLife other(2);
  other.SetState("0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0:3,1,0,2;0,0,0,1;2,2,2,2;1,0,1,0:0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0:"
                 "0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0:0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0:0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0");
  cube.Face(0)->SetState("1,1,1,1;2,2,2,2;3,3,3,3;0,0,0,0");
  cube.Face(0)->SetRuleGreen(RuleFromString("0,3,1"));
  const std::string dump = cube.Face(0)->Dump();

  cube.SetFace(0, other.Face(1));
  //                  green from other's face 1, red as it was on face 0
  EXPECT_EQ(cube.Face(0)->State(), "1,1,0,0;2,2,2,3;2,2,2,2;1,0,1,0");
  EXPECT_EQ(cube.Face(0)->RuleGreen(), RuleFromString("0,3,1"));
  EXPECT_EQ(cube.Face(0)->Dump(), dump);
  EXPECT_EQ(other.Face(1)->State(), "3,1,0,2;0,0,0,1;2,2,2,2;1,0,1,0");

  cube.SetPanel(5, 2, other.Panel(1, 0));
  EXPECT_EQ(cube.Panel(5, 2)->State(), "1,1,0,0");

  const std::string before = cube.State();
  cube.SetFace(0, cube.Face(0));
  cube.SetPanel(0, 1, cube.Panel(0, 1));
  cube.SetCell(0, 2, 2, cube.Cell(0, 2, 2));
  EXPECT_EQ(cube.State(), before);
}

TEST(CubeTree, RuleStringsAreStoredAsGivenAndParsedEveryTime) {
  TCubeLife cube(2);
  cube.SetRuleStrGreen(" 0,3,1 ;junk");
  EXPECT_EQ(cube.RuleStrGreen(), " 0,3,1 ;junk");
  EXPECT_EQ(cube.RuleStrRed(), "");
  const TRule birthAt3 = RuleFromString("0,3,1");
  ForEachCell(cube, [&](const TCubeCell& aCell) { EXPECT_EQ(aCell.RuleGreen(), birthAt3) << AddressOf(aCell); });

  // Writing the same text again is no no-op: it parses and hands down anew.
  cube.Face(4)->SetRuleGreen(TRule{});
  cube.SetRuleStrGreen(" 0,3,1 ;junk");
  ForEachCell(cube, [&](const TCubeCell& aCell) { EXPECT_EQ(aCell.RuleGreen(), birthAt3) << AddressOf(aCell); });

  // A rule written directly may hold any action anywhere and leaves the text alone.
  TRule odd{};
  odd[0] = TAction::acDie;
  odd[15] = TAction::acLive;
  cube.SetRuleRed(odd);
  EXPECT_EQ(cube.RuleStrRed(), "");
  ForEachCell(cube, [&](const TCubeCell& aCell) { EXPECT_EQ(aCell.RuleRed(), odd) << AddressOf(aCell); });

  // Written at a panel, a rule reaches that panel's cells only; reading it
  // higher up gives the first cell's.
  cube.Panel(0, 0)->SetRuleRed(TRule{});
  EXPECT_EQ(cube.RuleRed(), TRule{});
  EXPECT_EQ(cube.Panel(0, 1)->RuleRed(), odd);
}

TEST(CubeTree, Use1ForMissingIsComparedAtTheCubeOnly) {
  TCubeLife cube(2);
  const auto cellsWithUse1 = [&cube] {
    int count = 0;
    ForEachCell(cube, [&](const TCubeCell& aCell) { count += aCell.Use1ForMissing() ? 1 : 0; });
    return count;
  };
  cube.SetUse1ForMissing(true);
  EXPECT_EQ(cellsWithUse1(), 96);
  cube.Face(2)->SetUse1ForMissing(false);
  EXPECT_EQ(cellsWithUse1(), 80);
  cube.SetUse1ForMissing(true);  // unchanged at the cube: nothing handed down
  EXPECT_EQ(cellsWithUse1(), 80);
  cube.Panel(1, 3)->SetUse1ForMissing(false);
  EXPECT_EQ(cellsWithUse1(), 76);
  cube.SetUse1ForMissing(false);
  EXPECT_EQ(cellsWithUse1(), 0);
  cube.Face(2)->SetUse1ForMissing(true);  // faces and panels do not compare
  cube.Face(2)->SetUse1ForMissing(true);
  EXPECT_EQ(cellsWithUse1(), 16);
  cube.SetUse1ForMissing(true);
  EXPECT_EQ(cellsWithUse1(), 96);
}

// Count 8: the rule strings' count-8 entries and the option reach every
// cell; a rule written directly leaves the entries, and a cell's next-value
// table follows all three.
TEST(CubeTree, Count8EntriesAndOptionReachEveryCell) {
  TCubeLife cube(2);
  const auto expectEveryCell = [&cube](TRuleNumber aGreen8, TRuleNumber aRed8, bool aUseCount8) {
    ForEachCell(cube, [&](const TCubeCell& aCell) {
      ASSERT_EQ(aCell.Count8Green(), aGreen8) << AddressOf(aCell);
      ASSERT_EQ(aCell.Count8Red(), aRed8) << AddressOf(aCell);
      ASSERT_EQ(aCell.UseCount8(), aUseCount8) << AddressOf(aCell);
      ASSERT_EQ(aCell.GreenTable(), NextValueTable(RuleNumberOf(aCell.RuleGreen()) | aGreen8, aUseCount8));
      ASSERT_EQ(aCell.RedTable(), NextValueTable(RuleNumberOf(aCell.RuleRed()) | aRed8, aUseCount8));
    });
  };
  EXPECT_FALSE(cube.UseCount8());
  expectEveryCell(0, 0, false);

  cube.SetRuleStrGreen(std::string(StartRuleGreen));  // "1,8,0" at the end
  cube.SetRuleStrRed("0,8,1; 1,8,0; 0,2,1");
  EXPECT_EQ(cube.RuleGreen(), RuleFromString(StartRuleGreen)) << "the TRule is what it always was";
  EXPECT_EQ(cube.Count8Green(), 1U << DeathAt8Bit);
  EXPECT_EQ(cube.Count8Red(), Count8Bits);
  expectEveryCell(1U << DeathAt8Bit, Count8Bits, false);

  cube.SetUseCount8(true);
  expectEveryCell(1U << DeathAt8Bit, Count8Bits, true);
  cube.SetRuleGreen(RuleFromString("0,3,1"));  // leaves the count-8 entries
  expectEveryCell(1U << DeathAt8Bit, Count8Bits, true);
  cube.Panel(3, 2)->SetRuleRed(TRule{});
  expectEveryCell(1U << DeathAt8Bit, Count8Bits, true);
  cube.SetCount8Red(0xFFFFFFFF);  // only the count-8 bits are kept
  expectEveryCell(1U << DeathAt8Bit, Count8Bits, true);
  cube.SetRuleStrRed("0,2,1");
  expectEveryCell(1U << DeathAt8Bit, 0, true);
  cube.SetUseCount8(false);
  expectEveryCell(1U << DeathAt8Bit, 0, false);
}

TEST(CubeTree, ShowNumbersIsStoredAtEveryLevel) {
  TCubeLife cube(2);
  cube.SetShowNumbers(true);
  EXPECT_TRUE(cube.Face(5)->ShowNumbers());
  EXPECT_TRUE(cube.Panel(5, 3)->ShowNumbers());
  EXPECT_TRUE(cube.Cell(5, 3, 3)->ShowNumbers());
  cube.Face(5)->SetShowNumbers(false);
  cube.SetShowNumbers(true);  // unchanged at the cube
  EXPECT_FALSE(cube.Panel(5, 3)->ShowNumbers());
  EXPECT_FALSE(cube.Cell(5, 0, 0)->ShowNumbers());
  EXPECT_TRUE(cube.Cell(4, 0, 0)->ShowNumbers());
}

}  // namespace
}  // namespace tevix::testing
