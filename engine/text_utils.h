#pragma once
// Text helpers shared by every parser of the engine: the splitter, trimming
// and the integer conversion with a default.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tevix {

// Removes leading and trailing characters whose code is 32 or less.
[[nodiscard]] std::string_view Trim(std::string_view aText);

// Splits at every occurrence of aDelimiter (never empty). An empty text gives
// no item, a delimiter at the very end gives no empty last item; items are
// not trimmed.
[[nodiscard]] std::vector<std::string_view> SplitByDelimiter(std::string_view aText,
                                                            std::string_view aDelimiter);

// Blanks before the number, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X". The whole text must be
// the number and the value must fit a signed 32-bit integer; anything else
// gives aDefault.
[[nodiscard]] int StrToIntDef(std::string_view aText, int aDefault);

// Digits in groups of three joined by ",": 42321 -> "42,321", -1234567 ->
// "-1,234,567". For the texts people read (verdicts, progress, counts).
[[nodiscard]] std::string GroupedDigits(std::uint64_t aValue);
[[nodiscard]] std::string GroupedNumber(long long aValue);

}  // namespace tevix
