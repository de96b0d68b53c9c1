#pragma once
// What a rule tells one layer of a cell: the entry for current value v (0 or
// 1) and n living neighbours (0 to 7) is v * 8 + n.

#include <array>
#include <cstdint>
#include <string_view>

namespace tevix {

enum class TAction : std::uint8_t { acNothing = 0, acDie = 1, acLive = 2 };

inline constexpr int RuleSize = 16;
using TRule = std::array<TAction, RuleSize>;

// Parses a rule string: entries "from,count,to" separated by ";". Only births
// (0,n,1) and deaths (1,n,0) with n from 0 to 7 count; everything else is
// skipped silently.
[[nodiscard]] TRule RuleFromString(std::string_view aText);

}  // namespace tevix
