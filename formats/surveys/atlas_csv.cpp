#include "formats/surveys/atlas_csv.h"

#include <charconv>

#include "engine/geometry/cube_geometry.h"
#include "engine/cube/cube_life.h"
#include "engine/cube/cube_state.h"
#include "formats/files/file_safety.h"

namespace tevix {

namespace {

std::string StartStateText(const TAtlasSetup& aSetup) {
  TCubeLife cube(1);
  ApplyState(cube, aSetup.Start);
  return cube.State();
}

// The run's parameters: one row each, the only place that names them.
struct TAtlasParameter {
  std::string_view Name;
  std::string (*Value)(const TAtlasSetup& aSetup);
};

const TAtlasParameter AtlasParameters[] = {
    {"layer", [](const TAtlasSetup& aSetup) -> std::string { return aSetup.RedLayer ? "red" : "green"; }},
    {"other_rule", [](const TAtlasSetup& aSetup) { return std::to_string(aSetup.OtherRule); }},
    {"use_red_rule", [](const TAtlasSetup& aSetup) { return std::to_string(aSetup.UseRedRule ? 1 : 0); }},
    {"use1", [](const TAtlasSetup& aSetup) { return std::to_string(aSetup.Use1ForMissing ? 1 : 0); }},
    {"count8", [](const TAtlasSetup& aSetup) { return std::to_string(aSetup.UseCount8 ? 1 : 0); }},
    {"max_generations", [](const TAtlasSetup& aSetup) { return std::to_string(aSetup.MaxGenerations); }},
    {"start_state", StartStateText},
};

// A field for a message: whole when short, its start when long.
std::string ShownText(std::string_view aText) {
  constexpr std::size_t Longest = 40;
  return '"' + std::string(aText.substr(0, Longest)) + (aText.size() > Longest ? "...\"" : "\"");
}

// A whole number as AtlasCsvLine writes it: decimal digits, no sign, no
// leading zero, no more than nine digits.
std::optional<int> AtlasNumber(std::string_view aText) {
  if (aText.empty() || aText.size() > 9 || (aText.size() > 1 && aText[0] == '0')) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (error != std::errc() || end != aText.data() + aText.size() || aText[0] == '-' || aText[0] == '+')
    return std::nullopt;
  return value;
}

}  // namespace

TAtlasParameters AtlasParametersOf(const TAtlasSetup& aSetup) {
  TAtlasParameters parameters;
  for (const TAtlasParameter& parameter : AtlasParameters)
    parameters.emplace_back(parameter.Name, parameter.Value(aSetup));
  return parameters;
}

std::string AtlasParameterLine(const TAtlasParameters& aParameters) {
  std::string line(AtlasParametersStart);
  for (const auto& [name, value] : aParameters) line += ' ' + name + '=' + value;
  return line;
}

std::optional<TAtlasParameters> AtlasParametersFrom(std::string_view aLine) {
  if (!aLine.starts_with(AtlasParametersStart)) return std::nullopt;
  aLine.remove_prefix(AtlasParametersStart.size());
  if (!aLine.empty() && aLine[0] != ' ') return std::nullopt;
  TAtlasParameters parameters;
  while (!aLine.empty()) {
    aLine.remove_prefix(1);  // the blank before each pair
    const std::string_view pair = aLine.substr(0, aLine.find(' '));
    aLine.remove_prefix(pair.size());
    const std::size_t equals = pair.find('=');
    if (equals == 0 || equals == std::string_view::npos) return std::nullopt;
    const std::string name(pair.substr(0, equals));
    for (const auto& [seen, value] : parameters)
      if (seen == name) return std::nullopt;
    parameters.emplace_back(name, pair.substr(equals + 1));
  }
  return parameters;
}

std::string AtlasCsvLine(TRuleNumber aRule, const TLaneCycle& aCycle) {
  std::string line = std::to_string(aRule) + ",\"" + CanonicalRuleString(aRule) + "\",";
  if (aCycle.Verdict == TLaneVerdict::Cycle)
    line += std::to_string(aCycle.Start) + ',' + std::to_string(aCycle.Period);
  else
    line += ',';
  return line + ',' + std::to_string(aCycle.State.GreenCount()) + ',' + std::to_string(aCycle.State.RedCount());
}

std::pair<std::optional<TAtlasCsvRow>, std::string> ReadAtlasCsvLine(std::string_view aLine,
                                                                     std::optional<int> aMaxGenerations,
                                                                     int aRuleSpace) {
  const auto refuse = [](std::string aWhy) { return std::pair{std::optional<TAtlasCsvRow>(), std::move(aWhy)}; };
  for (const char c : aLine) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      static constexpr char Hex[] = "0123456789ABCDEF";
      return refuse(std::string("holds a control character (byte 0x") + Hex[byte >> 4] + Hex[byte & 15] + ')');
    }
  }
  const std::string_view shape = "is not rule,\"rule_string\",start,period,green,red";
  const std::size_t comma = aLine.find(',');
  if (comma == std::string_view::npos) return refuse(std::string(shape));
  const std::optional<int> rule = AtlasNumber(aLine.substr(0, comma));
  if (!rule) return refuse("has no rule number: " + ShownText(aLine.substr(0, comma)));
  if (*rule >= aRuleSpace)
    return refuse("rule " + std::to_string(*rule) + " is beyond the last rule, " + std::to_string(aRuleSpace - 1) +
                  (aRuleSpace < RuleNumberCountWithCount8 ? " (without count 8)" : ""));

  std::string_view rest = aLine.substr(comma + 1);
  const std::size_t close = rest.size() > 1 && rest[0] == '"' ? rest.find('"', 1) : std::string_view::npos;
  if (close == std::string_view::npos || close + 1 >= rest.size() || rest[close + 1] != ',')
    return refuse("has no rule string in quotes");
  const std::string_view ruleString = rest.substr(1, close - 1);
  rest.remove_prefix(close + 2);

  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t next = rest.find(',', at);
    fields.push_back(rest.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) break;
    at = next + 1;
  }
  if (fields.size() != 4)
    return refuse("has " + std::to_string(fields.size()) + " fields after the rule string, not 4 (" +
                  "start,period,green,red)");

  TAtlasCsvRow row;
  row.Rule = static_cast<TRuleNumber>(*rule);
  const char* names[] = {"start", "period", "green", "red"};
  std::optional<int> values[4];
  for (std::size_t i = 0; i < 4; ++i) {
    if (i < 2 && fields[i].empty()) continue;
    values[i] = AtlasNumber(fields[i]);
    if (!values[i]) return refuse(std::string(names[i]) + " is no whole number: " + ShownText(fields[i]));
  }
  if (values[0].has_value() != values[1].has_value())
    return refuse("start and period must be both empty (no cycle) or both numbers");
  if (values[0]) {
    if (*values[1] < 1) return refuse("period 0: a cycle has a period of at least 1");
    if (aMaxGenerations && static_cast<long long>(*values[0]) + *values[1] > *aMaxGenerations)
      return refuse("start + period is beyond max_generations, " + std::to_string(*aMaxGenerations));
  }
  for (std::size_t i = 2; i < 4; ++i)
    if (*values[i] > CellCountOfCube)
      return refuse(std::string(names[i]) + ' ' + std::to_string(*values[i]) + " is more than the cube's " +
                    std::to_string(CellCountOfCube) + " cells");
  row.Start = values[0];
  row.Period = values[1];
  row.Green = *values[2];
  row.Red = *values[3];
  if (const std::string canonical = CanonicalRuleString(row.Rule); ruleString != canonical)
    return refuse("the rule string " + ShownText(ruleString) + " is not that of rule " + std::to_string(row.Rule) +
                  ", \"" + canonical + '"');
  return {row, {}};
}

void WriteAtlasCsv(const std::string& aFileName, const TAtlas& anAtlas, std::span<const TRuleNumber> aRules) {
  std::string text = AtlasParameterLine(AtlasParametersOf(anAtlas.Setup)) + '\n';
  text += AtlasCsvHeader;
  text += '\n';
  for (const TRuleNumber rule : aRules) {
    text += AtlasCsvLine(rule, anAtlas.At(rule));
    text += '\n';
  }
  WriteFileAtomically(aFileName, text, "CSV file");
}

}  // namespace tevix
