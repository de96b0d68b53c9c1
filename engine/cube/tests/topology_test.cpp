// The neighbour lists of the built cube against the table of every cell's
// neighbours, plus the invariants the folded cube must keep.

#include <gtest/gtest.h>

#include <set>

#include "engine/cube/cube_life.h"
#include "engine/testing/neighbour_table.h"
#include "engine/testing/test_support.h"

namespace tevix::testing {
namespace {

class TopologyTest : public ::testing::Test {
 protected:
  TCubeLife FCube{2};
};

TEST_F(TopologyTest, ListsMatchTableInOrder) {
  int row = 0;
  ForEachCell(FCube, [&](const TCubeCell& aCell) {
    const TNeighbourRow& expected = NeighbourTable[static_cast<std::size_t>(row++)];
    ASSERT_EQ(AddressOf(aCell), expected.Cell);
    EXPECT_EQ(NeighbourAddresses(aCell), expected.Neighbours) << "cell " << expected.Cell;
  });
}

TEST_F(TopologyTest, ListsAreSymmetricWithoutSelfOrRepeat) {
  int total = 0;
  ForEachCell(FCube, [&](const TCubeCell& aCell) {
    std::set<const TCubeCell*> seen;
    for (int i = 0; i < aCell.NeighbourCount(); ++i) {
      const TCubeCell* other = aCell.Neighbour(i);
      ASSERT_NE(other, nullptr);
      EXPECT_NE(other, &aCell) << AddressOf(aCell) << " lists itself";
      EXPECT_TRUE(seen.insert(other).second) << AddressOf(aCell) << " lists " << AddressOf(*other) << " twice";
      bool back = false;
      for (int j = 0; j < other->NeighbourCount(); ++j) back = back || other->Neighbour(j) == &aCell;
      EXPECT_TRUE(back) << AddressOf(*other) << " does not list " << AddressOf(aCell);
    }
    total += aCell.NeighbourCount();
  });
  EXPECT_EQ(total, 744);
}

TEST_F(TopologyTest, CornerCellsHaveSevenOthersEight) {
  ForEachCell(FCube, [](const TCubeCell& aCell) {
    const bool corner = aCell.Panel() == aCell.Cell();
    EXPECT_EQ(aCell.NeighbourCount(), corner ? 7 : 8) << AddressOf(aCell);
  });
}

TEST_F(TopologyTest, FaceCentresStayOnTheirFaceAndOppositeFacesNeverMeet) {
  constexpr int Opposite[FaceCountOfCube] = {5, 3, 4, 1, 2, 0};
  ForEachCell(FCube, [&](const TCubeCell& aCell) {
    const bool centre = aCell.Panel() + aCell.Cell() == 3;
    for (int i = 0; i < aCell.NeighbourCount(); ++i) {
      const int face = aCell.Neighbour(i)->Face();
      EXPECT_NE(face, Opposite[aCell.Face()]) << AddressOf(aCell);
      if (centre) {
        EXPECT_EQ(face, aCell.Face()) << AddressOf(aCell);
      }
    }
  });
}

TEST_F(TopologyTest, SingleLivingCellIsCountedByExactlyItsNeighbours) {
  TCubeCell* lone = FCube.Cell(0, 0, 0);
  lone->SetAlive(true);
  const std::string listed = " " + NeighbourAddresses(*lone) + " ";
  ForEachCell(FCube, [&](const TCubeCell& aCell) {
    const bool isListed = listed.find(" " + AddressOf(aCell) + " ") != std::string::npos;
    EXPECT_EQ(aCell.CountLivingNeighbours(), isListed ? 1 : 0) << AddressOf(aCell);
  });
}

}  // namespace
}  // namespace tevix::testing
