// The checks of pattern and state texts: what is refused, in words that
// name the bad part, and that a text passes exactly when the cube would
// read all of it.

#include "engine/cube/cube_text_check.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/cube/cube_life.h"
#include "engine/cube/cube_state.h"
#include "engine/cube/start_up.h"

namespace tevix::testing {
namespace {

TEST(CubeTextCheck, PatternTexts) {
  struct TCase {
    std::string_view Text;
    std::string_view Error;  // empty: fine
  };
  const TCase cases[] = {
      {"", ""},
      {"  ", ""},
      {StartUpPattern, ""},
      {" 0 , 2 , 0 ;1,0,0; ", ""},
      {"5,3,3;;0,0,0", ""},
      {"0,0,$3", ""},
      {"9,9,9", "item 1, \"9,9,9\": face 9 is not 0 to 5"},
      {"0,0,0; 6,0,0", "item 2, \"6,0,0\": face 6 is not 0 to 5"},
      {"0,4,0", "item 1, \"0,4,0\": panel 4 is not 0 to 3"},
      {"0,0,4", "item 1, \"0,0,4\": cell 4 is not 0 to 3"},
      {"-1,0,0", "item 1, \"-1,0,0\": face -1 is not 0 to 5"},
      {"0,0;;1,1,1", "item 1, \"0,0\": not three whole numbers face,panel,cell"},
      {"0,0,0;0,0,0,0", "item 2, \"0,0,0,0\": not three whole numbers face,panel,cell"},
      {"0,a,0", "item 1, \"0,a,0\": \"a\" is not a whole number"},
      {"1 0,0,0", "item 1, \"1 0,0,0\": \"1 0\" is not a whole number"},
      {"0,,0", "item 1, \"0,,0\": \"\" is not a whole number"},
      {"hello", "item 1, \"hello\": not three whole numbers face,panel,cell"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(PatternTextError(c.Text), c.Error);
  }
}

TEST(CubeTextCheck, StateTexts) {
  TCubeLife cube(1);
  cube.SetPattern(StartUpPattern);
  const std::string state = cube.State();
  const auto withFace = [&](int aFace, std::string_view aText) {
    std::string text = state;
    std::size_t begin = 0;
    for (int f = 0; f < aFace; ++f) begin = text.find(':', begin) + 1;
    return text.replace(begin, text.find(':', begin) - begin, aText);
  };
  struct TCase {
    std::string Text;
    std::string_view Error;  // empty: fine
  };
  const TCase cases[] = {
      {state, ""},
      {" " + withFace(2, " 1, 0 ,2,3 ;3,3,3,3,;0,0,0,0;0,0,0,0 ") + " ", ""},
      {withFace(1, "0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0") + ":", ""},
      {"", "the state has 0 faces, not 6 (faces are joined by \":\")"},
      {state.substr(0, state.rfind(':')), "the state has 5 faces, not 6 (faces are joined by \":\")"},
      {state + ":0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0", "the state has 7 faces, not 6 (faces are joined by \":\")"},
      {withFace(3, "0,0,0,0;0,0,0,0;0,0,0,0"),
       "face 3, \"0,0,0,0;0,0,0,0;0,0,0,0\": 3 panels, not 4 (panels are joined by \";\")"},
      {withFace(0, "0,0,0,0;0,0,0;0,0,0,0;0,0,0,0"), "face 0, panel 1, \"0,0,0\": 3 values, not 4"},
      {withFace(5, "0,0,0,0;0,0,0,0;0,0,0,0;1,0,9,0"), "face 5, panel 3, \"1,0,9,0\": \"9\" is not a value from 0 to 3"},
      {withFace(4, "0,x,0,0;0,0,0,0;0,0,0,0;0,0,0,0"), "face 4, panel 0, \"0,x,0,0\": \"x\" is not a value from 0 to 3"},
      {withFace(4, "0,-1,0,0;0,0,0,0;0,0,0,0;0,0,0,0"), "face 4, panel 0, \"0,-1,0,0\": \"-1\" is not a value from 0 to 3"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(StateTextError(c.Text), c.Error);
    EXPECT_EQ(c.Error.empty(), StateFromText(c.Text).has_value()) << "passes exactly when every cell is named";
  }
}

}  // namespace
}  // namespace tevix::testing
