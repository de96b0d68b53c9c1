#pragma once
// What the program starts with: the two rule strings and the pattern of 18
// living cells. The window and the runner start from the same cube.

#include <string_view>

namespace tevix {

inline constexpr std::string_view StartUpRuleGreen = "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,1; 1,6,0; 1,7,0; 1,8,0";
inline constexpr std::string_view StartUpRuleRed = "0,2,1; 1,0,0; 1,1,0; 1,3,0";
inline constexpr std::string_view StartUpPattern =
    "0,2,0;0,2,2;0,2,3;1,0,0;1,0,1;1,1,0;2,0,0;2,0,1;2,0,3;2,1,0;2,1,2;2,1,3;2,3,0;2,3,1;2,3,3;"
    "3,2,0;3,2,2;5,1,1";

}  // namespace tevix
