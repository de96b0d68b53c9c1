#include "engine/support/text_utils.h"

#include <cstdint>
#include <limits>

namespace tevix {

namespace {

bool IsBlankOrControl(char aChar) {
  return static_cast<unsigned char>(aChar) <= 32;
}

int HexDigitValue(char aChar) {
  if (aChar >= '0' && aChar <= '9') return aChar - '0';
  if (aChar >= 'a' && aChar <= 'f') return aChar - 'a' + 10;
  if (aChar >= 'A' && aChar <= 'F') return aChar - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view Trim(std::string_view aText) {
  while (!aText.empty() && IsBlankOrControl(aText.front())) aText.remove_prefix(1);
  while (!aText.empty() && IsBlankOrControl(aText.back())) aText.remove_suffix(1);
  return aText;
}

std::vector<std::string_view> SplitByDelimiter(std::string_view aText,
                                               std::string_view aDelimiter) {
  std::vector<std::string_view> items;
  // Room for every item at once: the parsers split each text of a cube (up
  // to 31 of them for a state) and growing each list step by step would
  // allocate three or four times per text.
  if (!aText.empty() && !aDelimiter.empty()) {
    std::size_t count = 1;
    for (auto at = aText.find(aDelimiter); at != std::string_view::npos; at = aText.find(aDelimiter, at + aDelimiter.size()))
      ++count;
    items.reserve(count);
  }
  while (!aText.empty()) {
    const auto at = aText.find(aDelimiter);
    if (at == std::string_view::npos || aDelimiter.empty()) {
      items.push_back(aText);
      break;
    }
    items.push_back(aText.substr(0, at));
    aText.remove_prefix(at + aDelimiter.size());
  }
  return items;
}

int StrToIntDef(std::string_view aText, int aDefault) {
  std::size_t i = 0;
  while (i < aText.size() && aText[i] == ' ') ++i;

  bool negative = false;
  if (i < aText.size() && (aText[i] == '+' || aText[i] == '-')) {
    negative = aText[i] == '-';
    ++i;
  }

  int base = 10;
  if (i < aText.size() && aText[i] == '$') {
    base = 16;
    ++i;
  } else if (i < aText.size() && (aText[i] == 'x' || aText[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < aText.size() && aText[i] == '0' && (aText[i + 1] == 'x' || aText[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }

  if (i == aText.size()) return aDefault;

  // The magnitude may reach 2^31 for the most negative value.
  const std::int64_t limit = negative ? std::int64_t{1} << 31 : std::numeric_limits<int>::max();
  std::int64_t value = 0;
  for (; i < aText.size(); ++i) {
    const int digit = base == 16 ? HexDigitValue(aText[i])
                                 : (aText[i] >= '0' && aText[i] <= '9' ? aText[i] - '0' : -1);
    if (digit < 0) return aDefault;
    value = value * base + digit;
    if (value > limit) return aDefault;
  }
  return static_cast<int>(negative ? -value : value);
}

std::string GroupedDigits(std::uint64_t aValue) {
  const std::string digits = std::to_string(aValue);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string GroupedNumber(long long aValue) {
  // The magnitude as unsigned, so the smallest value has one too.
  const auto magnitude = aValue < 0 ? 0ULL - static_cast<unsigned long long>(aValue) : static_cast<unsigned long long>(aValue);
  return (aValue < 0 ? "-" : "") + GroupedDigits(magnitude);
}

std::string CountedText(const std::string& aNumber, bool aOne, std::string_view aSingular,
                        std::string_view aPlural) {
  std::string text = aNumber + ' ';
  if (aOne) return text + std::string(aSingular);
  return text + (aPlural.empty() ? std::string(aSingular) + 's' : std::string(aPlural));
}

}  // namespace tevix
