// Pattern, state and dump texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/cube/cube_life.h"
#include "engine/testing/test_support.h"

namespace tevix::testing {
namespace {

constexpr std::string_view EmptyFace = "0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0";

std::string CubeStateOf(const std::array<std::string_view, FaceCountOfCube>& aFaces) {
  std::string text;
  for (const auto face : aFaces) text += (text.empty() ? "" : ":") + std::string(face);
  return text;
}

class TextsTest : public ::testing::Test {
 protected:
  TCubeLife FCube{2};
};

TEST_F(TextsTest, PatternRoundTripsInAddressOrder) {
  EXPECT_EQ(FCube.Pattern(), "");
  FCube.SetPattern(StartPattern);
  EXPECT_EQ(FCube.Pattern(), StartPattern);
  FCube.SetPattern("5,3,3;0,0,0;1,1,1;1,1,1");
  EXPECT_EQ(FCube.Pattern(), "0,0,0;1,1,1;5,3,3");
  FCube.SetPattern(" 0 , 2 , 0 ;1,0,0; ");
  EXPECT_EQ(FCube.Pattern(), "0,2,0;1,0,0");
}

TEST_F(TextsTest, PatternSkipsBadItemsOneByOne) {
  const std::string_view badItems[] = {"6,0,0", "0,4,0", "0,0,4", "-1,0,0", "1,2",
                                       "1,2,3,0", "a,b,c", "1 0,2,3", "", "0,,1", "0x1,0,0,0"};
  for (const auto bad : badItems) {
    FCube.SetPattern("1,2,3;" + std::string(bad) + ";3,0,1");
    EXPECT_EQ(FCube.Pattern(), "1,2,3;3,0,1") << '"' << bad << '"';
  }
}

TEST_F(TextsTest, PatternClearsBothLayersFirst) {
  for (const std::string_view text : {"", "0,0,0", "nonsense"}) {
    FCube.SetState(CubeStateOf({"3,3,3,3;3,3,3,3;3,3,3,3;3,3,3,3", EmptyFace, EmptyFace, EmptyFace, EmptyFace,
                                "2,2,2,2;2,2,2,2;2,2,2,2;2,2,2,2"}));
    FCube.SetPattern(text);
    ForEachCell(FCube, [&](const TCubeCell& aCell) {
      EXPECT_FALSE(aCell.Red()) << AddressOf(aCell) << " after \"" << text << '"';
      EXPECT_EQ(aCell.Alive(), text == "0,0,0" && AddressOf(aCell) == "0,0,0") << AddressOf(aCell);
    });
  }
}

TEST_F(TextsTest, PanelStateDecidesCellByCell) {
  struct TCase {
    std::string_view Text;
    std::string_view After;  // the panel starts as 3,3,3,3
  };
  const TCase cases[] = {
      {"1,0,2,3", "1,0,2,3"},   {" 1 , 0 , 2 , 3 ", "1,0,2,3"}, {"1,0,2,3,", "1,0,2,3"},
      {"1,0,2", "3,3,3,3"},     {"1,0,2,3,0", "3,3,3,3"},       {"1,x,2,9", "1,3,2,3"},
      {"-1,4,0,1", "3,3,0,1"},  {"", "3,3,3,3"},                {",1,0,2", "3,1,0,2"},
  };
  TCubePanel& panel = *FCube.Panel(2, 1);
  for (const TCase& c : cases) {
    panel.SetState("3,3,3,3");
    panel.SetState(c.Text);
    EXPECT_EQ(panel.State(), c.After) << '"' << c.Text << '"';
  }
  panel.SetState("1,0,2,3");
  EXPECT_TRUE(panel.Cell(0)->Alive() && !panel.Cell(0)->Red());
  EXPECT_TRUE(!panel.Cell(1)->Alive() && !panel.Cell(1)->Red());
  EXPECT_TRUE(!panel.Cell(2)->Alive() && panel.Cell(2)->Red());
  EXPECT_TRUE(panel.Cell(3)->Alive() && panel.Cell(3)->Red());
}

TEST_F(TextsTest, FaceStateNeedsFourPanels) {
  TCubeFace& face = *FCube.Face(3);
  const std::string start = "1,1,1,1;2,2,2,2;3,3,3,3;0,0,0,0";
  struct TCase {
    std::string_view Text;
    std::string_view After;
  };
  const TCase cases[] = {
      {"0,0,0,1;0,0,1,0;0,1,0,0;1,0,0,0", "0,0,0,1;0,0,1,0;0,1,0,0;1,0,0,0"},
      {"0,0,0,1;0,0,1,0;0,1,0,0;1,0,0,0;", "0,0,0,1;0,0,1,0;0,1,0,0;1,0,0,0"},
      {"0,0,0,0;0,0,0,0;0,0,0,0", start},
      {"0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0", start},
      {"0,0,0,0;bad;0,0,0;0,0,0,0", "0,0,0,0;2,2,2,2;3,3,3,3;0,0,0,0"},
  };
  for (const TCase& c : cases) {
    face.SetState(start);
    face.SetState(c.Text);
    EXPECT_EQ(face.State(), c.After) << '"' << c.Text << '"';
  }
}

TEST_F(TextsTest, CubeStateOfStartPattern) {
  EXPECT_EQ(FCube.State(), CubeStateOf({EmptyFace, EmptyFace, EmptyFace, EmptyFace, EmptyFace, EmptyFace}));
  EXPECT_EQ(FCube.State().size(), 191U);
  FCube.SetPattern(StartPattern);
  EXPECT_EQ(FCube.State(), CubeStateOf({"0,0,0,0;0,0,0,0;1,0,1,1;0,0,0,0", "1,1,0,0;1,0,0,0;0,0,0,0;0,0,0,0",
                                        "1,1,0,1;1,0,1,1;0,0,0,0;1,1,0,1", "0,0,0,0;0,0,0,0;1,0,1,0;0,0,0,0",
                                        EmptyFace, "0,0,0,0;0,1,0,0;0,0,0,0;0,0,0,0"}));
  EXPECT_EQ(FCube.Face(0)->State(), "0,0,0,0;0,0,0,0;1,0,1,1;0,0,0,0");
}

TEST_F(TextsTest, CubeStateNeedsSixFacesAndDoesNotClear) {
  const std::string mixed = CubeStateOf({"1,2,3,0;0,0,0,0;0,0,0,0;0,0,0,3", EmptyFace, "2,2,0,0;0,1,0,0;0,0,0,0;0,0,0,0",
                                         EmptyFace, EmptyFace, "0,0,0,0;0,0,0,0;0,0,0,0;3,2,1,0"});
  FCube.SetState(mixed);
  EXPECT_EQ(FCube.State(), mixed);
  EXPECT_EQ(FCube.Face(5)->State(), "0,0,0,0;0,0,0,0;0,0,0,0;3,2,1,0");  // pieces go to faces in order

  FCube.SetState(mixed + ":");  // a trailing ":" adds no piece
  EXPECT_EQ(FCube.State(), mixed);

  const std::string five = CubeStateOf({EmptyFace, EmptyFace, EmptyFace, EmptyFace, EmptyFace});
  const std::string seven = five + ":" + std::string(EmptyFace) + ":" + std::string(EmptyFace);
  FCube.SetState(five);
  EXPECT_EQ(FCube.State(), mixed);
  FCube.SetState(seven);
  EXPECT_EQ(FCube.State(), mixed);

  // A face whose piece is bad keeps both layers: the cube is not cleared.
  FCube.SetState(CubeStateOf({EmptyFace, EmptyFace, "bad", EmptyFace, EmptyFace, EmptyFace}));
  EXPECT_EQ(FCube.Face(2)->State(), "2,2,0,0;0,1,0,0;0,0,0,0;0,0,0,0");
  EXPECT_EQ(FCube.Face(0)->State(), EmptyFace);

  TCubeLife copy(1);
  copy.SetState(mixed);
  EXPECT_EQ(copy.State(), mixed);
}

TEST_F(TextsTest, DumpListsEveryCellWithCarriageReturnsOnly) {
  const std::string dump = FCube.Dump();
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\r'), 126);
  EXPECT_EQ(dump.find('\n'), std::string::npos);
  EXPECT_EQ(dump.substr(0, dump.find('\r')),
            "[0 0 0: [0,0,1] [0,0,2] [0,0,3] [1,0,0] [1,0,1] [4,1,0] [4,1,1]]");
  // 96 cell lines; one empty line after each panel and a second after each face.
  int cellLines = 0;
  std::string layout;
  std::size_t start = 0;
  for (std::size_t end = dump.find('\r'); end != std::string::npos; start = end + 1, end = dump.find('\r', start)) {
    const bool empty = end == start;
    cellLines += empty ? 0 : 1;
    layout += empty ? '-' : 'c';
  }
  EXPECT_EQ(start, dump.size());
  EXPECT_EQ(cellLines, 96);
  std::string face;
  for (int p = 0; p < 4; ++p) face += "cccc-";
  std::string expected;
  for (int f = 0; f < 6; ++f) expected += face + "-";
  EXPECT_EQ(layout, expected);

  EXPECT_EQ(FCube.Cell(5, 3, 3)->Dump(), "[5 3 3: [5,3,0] [5,3,1] [5,3,2] [3,3,2] [3,3,3] [4,2,2] [4,2,3]]");
  EXPECT_EQ(TCubeCell(1, 2, 3).Dump(), "[1 2 3: ]");
}

}  // namespace
}  // namespace tevix::testing
