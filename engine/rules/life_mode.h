#pragma once
// Life mode: Conway's Life as Life programs run it, on the green layer. The
// green rule is B3/S23, whose death at 8 living neighbours needs count 8
// on; the red rule is off, so no red or yellow cell covers a Life pattern.
// The red rule string and "1 for missing" stay as they are. The window's
// Life mode and the runner's --life both set what this says.

#include <string>
#include <string_view>

namespace tevix {

inline constexpr std::string_view LifeModeRule = "B3/S23";

struct TLifeModeRules {
  std::string RuleStrGreen;  // LifeModeRule as a rule string
  bool UseRedRule = false;
  bool UseCount8 = true;
};

[[nodiscard]] const TLifeModeRules& LifeModeRules();

}  // namespace tevix
