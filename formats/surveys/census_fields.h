#pragma once
// The fields of a census CSV's lines, as every line kind reads them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tevix::census_fields {

[[nodiscard]] std::string Quoted(std::string_view aText);

// A field for a message: whole when short, its start when long.
[[nodiscard]] std::string Shown(std::string_view aText);

// A whole number as the census writes it: decimal digits, no sign, no
// leading zero.
[[nodiscard]] std::optional<std::uint64_t> Number(std::string_view aText);

// The fields of a line: commas apart, a field in double quotes holding
// anything but a quote. Nothing for a line that is not such a list.
struct TField {
  std::string_view Text;
  bool Quoted = false;
};
[[nodiscard]] std::optional<std::vector<TField>> Fields(std::string_view aLine);

// The reason to refuse a line holding a control character, else nothing.
[[nodiscard]] std::optional<std::string> ControlCharacter(std::string_view aLine);

}  // namespace tevix::census_fields
