#pragma once
// Text helpers shared by every parser of the engine: the splitter, trimming
// and the integer conversion with a default.

#include <cstdint>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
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

// "1 rule", "65,536 rules": a count of things as people read it, digits
// grouped; the plural is the singular with "s" unless given.
[[nodiscard]] std::string CountedText(const std::string& aNumber, bool aOne, std::string_view aSingular,
                                      std::string_view aPlural);
template <std::integral TCount>
[[nodiscard]] std::string Counted(TCount aCount, std::string_view aSingular, std::string_view aPlural = {}) {
  if constexpr (std::is_signed_v<TCount>)
    return CountedText(GroupedNumber(static_cast<long long>(aCount)), aCount == 1, aSingular, aPlural);
  else
    return CountedText(GroupedDigits(static_cast<std::uint64_t>(aCount)), aCount == 1, aSingular, aPlural);
}

}  // namespace tevix
