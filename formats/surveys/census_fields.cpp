/*
 * Splits and checks the text of census CSV lines. Fields cuts a line into comma-separated fields,
 * where a quoted field is plain text between two double quotes with no escapes. Number reads a
 * strict unsigned decimal, ControlCharacter gives the refusal text for the first control byte, and
 * Quoted and Shown format text for lines and messages.
 */
#include "formats/surveys/census_fields.h"

#include <charconv>

namespace tevix::census_fields {

std::string Quoted(std::string_view aText) { return '"' + std::string(aText) + '"'; }

std::string Shown(std::string_view aText) {
  constexpr std::size_t Longest = 40;
  // A 50-character field shows as its first 40 characters followed by ...".
  return '"' + std::string(aText.substr(0, Longest)) + (aText.size() > Longest ? "...\"" : "\"");
}

std::optional<std::uint64_t> Number(std::string_view aText) {
  // More than 20 digits cannot fit in 64 bits. "0" alone passes, but "07" is refused.
  if (aText.empty() || aText.size() > 20 || (aText.size() > 1 && aText[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  // from_chars must consume every character, so "12a" is refused; a leading sign is refused too.
  if (error != std::errc() || end != aText.data() + aText.size() || aText[0] == '+' || aText[0] == '-')
    return std::nullopt;
  return value;
}

std::optional<std::vector<TField>> Fields(std::string_view aLine) {
  std::vector<TField> fields;
  std::size_t at = 0;
  for (;;) {
    TField field;
    // A quoted field ends at the next quote, so text after it other than a comma, as in "ab"c,
    // refuses the line.
    if (at < aLine.size() && aLine[at] == '"') {
      const std::size_t close = aLine.find('"', at + 1);
      if (close == std::string_view::npos) return std::nullopt;
      field = {aLine.substr(at + 1, close - at - 1), true};
      at = close + 1;
      if (at < aLine.size() && aLine[at] != ',') return std::nullopt;
    } else {
      const std::size_t comma = aLine.find(',', at);
      field.Text = aLine.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
      if (field.Text.find('"') != std::string_view::npos) return std::nullopt;
      at += field.Text.size();
    }
    fields.push_back(field);
    // A trailing comma yields a final empty field, so "a," gives "a" and "", and an empty line
    // gives one empty field.
    if (at >= aLine.size()) return fields;
    ++at;  // the comma
  }
}

std::optional<std::string> ControlCharacter(std::string_view aLine) {
  for (const char c : aLine) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      static constexpr char Hex[] = "0123456789ABCDEF";
      return std::string("holds a control character (byte 0x") + Hex[byte >> 4] + Hex[byte & 15] + ')';
    }
  }
  return std::nullopt;
}

}  // namespace tevix::census_fields
