/*
 * Writes and reads census CSV files. The first line holds the run's parameters, rendered through
 * the one Parameters table, and after it comes one line per rule and attractor, each rule's object
 * lines following its attractor lines. CensusParameterLine and CensusSetupFrom turn a setup into
 * that line and back, and CensusCsvLine and ReadCensusCsvLine do the same for entries, the reader
 * checking every field against the setup. TCensusWriter gathers lines in a buffer and writes them
 * in large pieces until Commit. TCensusReader reads up to the header, then NextRule returns one
 * rule at a time, keeping the first entry of the next rule in FPending so that it can check rule
 * order, missing rules and each rule's soup total.
 */
#include "formats/surveys/census_csv.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_set>

#include "engine/surveys/census_code.h"
#include "formats/files/file_safety.h"
#include "engine/cycles/symmetry.h"
#include "formats/files/text_lines.h"
#include "formats/surveys/census_fields.h"
#include "formats/surveys/census_object_rows.h"

namespace tevix {

namespace {

using namespace census_fields;

// With no format given, to_chars writes the shortest text that reads back to the same double, so
// 0.3 is written "0.3" and TakeParameter reads back exactly the density that was written.
std::string DensityText(double aDensity) {
  char text[32];
  // -0 is 0: written so, it compares equal to the 0 of another shard.
  const auto [end, error] = std::to_chars(text, text + sizeof text, aDensity == 0 ? 0.0 : aDensity);
  return error == std::errc() ? std::string(text, end) : std::string("nan");
}

// Gives "all" for the whole rule space of count8, a single number when the range holds one rule (7
// to 7 gives "7"), and otherwise "first-last" (5 to 9 gives "5-9").
std::string RulesText(const TCensusSetup& aSetup) {
  const auto last = static_cast<TRuleNumber>(RuleNumberSpace(aSetup.UseCount8) - 1);
  if (aSetup.FirstRule == 0 && aSetup.LastRule == last) return "all";
  if (aSetup.FirstRule == aSetup.LastRule) return std::to_string(aSetup.FirstRule);
  return std::to_string(aSetup.FirstRule) + '-' + std::to_string(aSetup.LastRule);
}

// The parameters, one row each: the only place that names them.
struct TParameter {
  // Both the key written on the parameter line and the name that CensusSetupFrom and TakeParameter
  // match.
  std::string_view Name;
  // Renders the parameter from a setup; the same text serves for writing the line and for
  // comparing setups in CensusDifference.
  std::string (*Value)(const TCensusSetup& aSetup);
};

// Rows are written in this order and CensusDifference reports the first row that differs.
// CensusSetupFrom accepts the rows in any order, but needs every row except objects.
const TParameter Parameters[] = {
    {"size", [](const TCensusSetup& aSetup) { return std::to_string(aSetup.Size); }},
    {"layer", [](const TCensusSetup& aSetup) -> std::string { return aSetup.RedLayer ? "red" : "green"; }},
    {"other_rule", [](const TCensusSetup& aSetup) { return std::to_string(aSetup.OtherRule); }},
    {"use_red_rule", [](const TCensusSetup& aSetup) { return std::to_string(aSetup.UseRedRule ? 1 : 0); }},
    {"use1", [](const TCensusSetup& aSetup) { return std::to_string(aSetup.Use1ForMissing ? 1 : 0); }},
    {"count8", [](const TCensusSetup& aSetup) { return std::to_string(aSetup.UseCount8 ? 1 : 0); }},
    {"rules", RulesText},
    {"soups", [](const TCensusSetup& aSetup) { return std::to_string(aSetup.Soups); }},
    {"seed", [](const TCensusSetup& aSetup) { return std::to_string(aSetup.Seed); }},
    {"density", [](const TCensusSetup& aSetup) { return DensityText(aSetup.Density); }},
    {"max_generations", [](const TCensusSetup& aSetup) { return std::to_string(aSetup.MaxGenerations); }},
    {"shard",
     [](const TCensusSetup& aSetup) { return std::to_string(aSetup.Shard) + '/' + std::to_string(aSetup.ShardCount); }},
    // Written only when on: files of censuses without objects, older ones
    // too, lack it.
    {"objects", [](const TCensusSetup& aSetup) { return std::to_string(aSetup.CountObjects ? 1 : 0); }},
};

// Leaves out objects=… when objects are off, so such a census writes the same line as a file that
// never had the parameter.
bool Written(const TParameter& aParameter, const TCensusSetup& aSetup) {
  return aParameter.Name != "objects" || aSetup.CountObjects;
}

// Takes the value of one parameter into aSetup; false when it does not read.
bool TakeParameter(TCensusSetup& aSetup, std::string_view aName, std::string_view aValue) {
  // Reads a whole number and refuses it when it is above aMost, before the cast can wrap;
  // size=2147483648 is refused against MostInt.
  const auto whole = [](std::string_view aText, auto& aTarget, std::uint64_t aMost) {
    const std::optional<std::uint64_t> value = Number(aText);
    if (!value || *value > aMost) return false;
    aTarget = static_cast<std::remove_reference_t<decltype(aTarget)>>(*value);
    return true;
  };
  // Only the exact texts "0" and "1" read; "true", "01" and an empty value are refused.
  const auto flag = [](std::string_view aText, bool& aTarget) {
    if (aText != "0" && aText != "1") return false;
    aTarget = aText == "1";
    return true;
  };
  // The largest value of a 32-bit signed int, the bound for size, max_generations and the two
  // numbers of shard.
  constexpr std::uint64_t MostInt = 0x7FFFFFFF;
  if (aName == "size") return whole(aValue, aSetup.Size, MostInt);
  // RedLayer is set before the value is checked, but a value other than red or green returns
  // false, and CensusSetupFrom then refuses the whole line.
  if (aName == "layer") {
    aSetup.RedLayer = aValue == "red";
    return aValue == "red" || aValue == "green";
  }
  if (aName == "other_rule") return whole(aValue, aSetup.OtherRule, 0xFFFFFFFF);
  if (aName == "use_red_rule") return flag(aValue, aSetup.UseRedRule);
  if (aName == "use1") return flag(aValue, aSetup.Use1ForMissing);
  if (aName == "count8") return flag(aValue, aSetup.UseCount8);
  if (aName == "rules") {
    if (aValue == "all") {
      // The space is known once count8 is: see CensusSetupFrom.
      aSetup.FirstRule = 0;
      // The largest rule number stands as a marker until CensusSetupFrom puts the real last rule
      // in its place.
      aSetup.LastRule = std::numeric_limits<TRuleNumber>::max();
      return true;
    }
    // With no dash, substr(0, npos) is the whole value: "12" gives rules 12 to 12, and "12-40"
    // gives 12 to 40.
    const std::size_t dash = aValue.find('-');
    if (!whole(aValue.substr(0, dash), aSetup.FirstRule, 0xFFFFFFFF)) return false;
    if (dash == std::string_view::npos) {
      aSetup.LastRule = aSetup.FirstRule;
      return true;
    }
    return whole(aValue.substr(dash + 1), aSetup.LastRule, 0xFFFFFFFF);
  }
  if (aName == "soups") return whole(aValue, aSetup.Soups, ~std::uint64_t{0});
  if (aName == "seed") return whole(aValue, aSetup.Seed, ~std::uint64_t{0});
  if (aName == "density") {
    double value = 0;
    // from_chars accepts no leading '+' or blank, and the end check refuses trailing text such as
    // "0.3x". It does read "inf" and "nan", which isfinite then refuses.
    const auto [end, error] = std::from_chars(aValue.data(), aValue.data() + aValue.size(), value);
    if (aValue.empty() || error != std::errc() || end != aValue.data() + aValue.size() || !std::isfinite(value))
      return false;
    aSetup.Density = value == 0 ? 0.0 : value;  // an older file's -0 is 0
    return true;
  }
  if (aName == "objects") return flag(aValue, aSetup.CountObjects);
  if (aName == "max_generations") return whole(aValue, aSetup.MaxGenerations, MostInt);
  // Both the shard number and the shard count must read, as in "2/8"; a value without a slash is
  // refused.
  if (aName == "shard") {
    const std::size_t slash = aValue.find('/');
    return slash != std::string_view::npos && whole(aValue.substr(0, slash), aSetup.Shard, MostInt) &&
           whole(aValue.substr(slash + 1), aSetup.ShardCount, MostInt);
  }
  // CensusSetupFrom has already refused names missing from Parameters, so this is reached only for
  // a name that is in the table but has no branch here.
  return false;
}

// Returns the position of the named symmetry in CubeSymmetries, or -1 when no name matches;
// ReadCensusCsvLine refuses both -1 and position 0.
int SymmetryNamed(std::string_view aName) {
  const auto& symmetries = CubeSymmetries();
  for (std::size_t s = 0; s < symmetries.size(); ++s)
    if (symmetries[s].Name == aName) return static_cast<int>(s);
  return -1;
}

// The living and red counts of a hex code's state, or nothing for digits
// that are no lower-case hex.
std::optional<std::pair<std::int64_t, std::int64_t>> HexCounts(std::string_view aCode) {
  // The first half of the digits counts into the first count and the second half into the second.
  // For "f001", the digits 'f' and '0' give 4 and '0' and '1' give 1, so the result is (4, 1).
  // With an odd length the middle digit goes to the second half.
  std::int64_t counts[2] = {0, 0};
  for (std::size_t i = 0; i < aCode.size(); ++i) {
    const char c = aCode[i];
    int value = 0;
    if (c >= '0' && c <= '9')
      value = c - '0';
    else if (c >= 'a' && c <= 'f')
      value = c - 'a' + 10;
    else
      return std::nullopt;
    // Each set bit of a digit counts one cell.
    counts[i < aCode.size() / 2 ? 0 : 1] += std::popcount(static_cast<unsigned>(value));
  }
  return std::pair{counts[0], counts[1]};
}

}  // namespace

// Starts from CensusParametersStart and adds " name=value" for each written parameter in table
// order, as in "… size=4 layer=green …".
std::string CensusParameterLine(const TCensusSetup& aSetup) {
  std::string line(CensusParametersStart);
  for (const TParameter& parameter : Parameters)
    if (Written(parameter, aSetup)) line += ' ' + std::string(parameter.Name) + '=' + parameter.Value(aSetup);
  return line;
}

std::pair<std::optional<TCensusSetup>, std::string> CensusSetupFrom(std::string_view aLine) {
  const auto refuse = [](std::string aWhy) { return std::pair{std::optional<TCensusSetup>(), std::move(aWhy)}; };
  if (!aLine.starts_with(CensusParametersStart)) return refuse("is no line of census parameters");
  aLine.remove_prefix(CensusParametersStart.size());
  TCensusSetup setup;
  std::vector<std::string_view> seen;
  while (!aLine.empty()) {
    // Exactly one blank must come before each pair. A second blank leaves an empty pair, and a
    // trailing blank leaves one at the end; both are refused below as no name=value pair.
    if (aLine[0] != ' ') return refuse("has no blank before " + Shown(aLine));
    aLine.remove_prefix(1);
    // A pair runs to the next blank, so no value can hold a blank.
    const std::string_view pair = aLine.substr(0, aLine.find(' '));
    aLine.remove_prefix(pair.size());
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return refuse(Shown(pair) + " is no name=value pair");
    const std::string_view name = pair.substr(0, equals);
    const std::string_view value = pair.substr(equals + 1);
    bool known = false;
    // An unknown name is refused before the check for names given twice, and a repeated name is
    // refused even when both values agree.
    for (const TParameter& parameter : Parameters) known = known || parameter.Name == name;
    if (!known) return refuse("names an unknown parameter " + Shown(name));
    for (const std::string_view before : seen)
      if (before == name) return refuse("names " + std::string(name) + " twice");
    seen.push_back(name);
    // The entries in seen point into aLine and stay valid for the whole call.
    if (!TakeParameter(setup, name, value)) return refuse(std::string(name) + '=' + Shown(value) + " does not read");
  }
  // Every table row but objects must have been given. A line without objects keeps CountObjects as
  // TCensusSetup starts it.
  for (const TParameter& parameter : Parameters) {
    bool found = false;
    for (const std::string_view name : seen) found = found || name == parameter.Name;
    if (!found && parameter.Name != "objects") return refuse("lacks " + std::string(parameter.Name));
  }
  // The space of rule numbers depends on count8, which may come after rules on the line, so "all"
  // is settled only once every pair has been read.
  if (setup.LastRule == std::numeric_limits<TRuleNumber>::max())
    setup.LastRule = static_cast<TRuleNumber>(RuleNumberSpace(setup.UseCount8) - 1);
  // CheckCensusSetup reports a setup that is no census by throwing invalid_argument; the message
  // becomes the reason for refusing.
  try {
    CheckCensusSetup(setup);
  } catch (const std::invalid_argument& error) {
    return refuse(std::string("describes no census: ") + error.what());
  }
  return {setup, {}};
}

// Compares the rendered text of each parameter in table order. For shard only the counts are
// compared, so 0/4 and 3/4 agree and 0/4 and 0/8 differ. Density is compared as text, which is why
// DensityText writes -0 as 0.
std::string CensusDifference(const TCensusSetup& anOwn, const TCensusSetup& aReference) {
  for (const TParameter& parameter : Parameters) {
    std::string own = parameter.Value(anOwn);
    std::string reference = parameter.Value(aReference);
    if (parameter.Name == "shard" ? anOwn.ShardCount != aReference.ShardCount : own != reference)
      return std::string(parameter.Name) + '=' + own + " against " + std::string(parameter.Name) + '=' + reference;
  }
  return {};
}

// Always writes 11 fields. Class none leaves the six fields from period to code empty, and every
// class but turned leaves symmetric_period and symmetry empty.
std::string CensusCsvLine(const TCensusEntry& anEntry) {
  const TAttractor& a = anEntry.Attractor;
  std::string line = std::to_string(anEntry.Rule) + ',' + Quoted(CanonicalRuleString(anEntry.Rule)) + ',' +
                     std::string(CensusClassName(a.Class)) + ',';
  if (a.Class == TCensusClass::None) {
    line += ",,,,,";
  } else {
    line += std::to_string(a.Period) + ',';
    if (a.Class == TCensusClass::Turned)
      line += std::to_string(a.SymmetricPeriod) + ',' +
              Quoted(CubeSymmetries()[static_cast<std::size_t>(a.Symmetry)].Name) + ',';
    else
      line += ",,";
    line += std::to_string(a.Green) + ',' + std::to_string(a.Red) + ',' + a.Code;
  }
  return line + ',' + std::to_string(anEntry.Count) + ',' + std::to_string(anEntry.FirstSoup);
}

std::pair<std::optional<TCensusEntry>, std::string> ReadCensusCsvLine(std::string_view aLine,
                                                                     const TCensusSetup& aSetup) {
  const auto refuse = [](std::string aWhy) { return std::pair{std::optional<TCensusEntry>(), std::move(aWhy)}; };
  // Control characters are refused before the line is split into fields, and the reason comes from
  // ControlCharacter.
  if (std::optional<std::string> control = ControlCharacter(aLine)) return refuse(std::move(*control));
  const std::optional<std::vector<TField>> read = Fields(aLine);
  if (!read) return refuse("is no list of fields (a quote out of place)");
  const std::vector<TField>& f = *read;
  if (f.size() != 11) return refuse("has " + std::to_string(f.size()) + " fields, not 11 (" + std::string(CensusCsvHeader) + ')');
  // Every field except rule_string and symmetry must be unquoted. A quoted symmetry is checked
  // below, according to the class.
  for (const std::size_t unquoted : {0U, 2U, 3U, 4U, 6U, 7U, 8U, 9U, 10U})
    if (f[unquoted].Quoted) return refuse("field " + std::to_string(unquoted + 1) + " is quoted");
  if (!f[1].Quoted) return refuse("has no rule string in quotes");

  TCensusEntry entry;
  TAttractor& a = entry.Attractor;
  const std::optional<std::uint64_t> rule = Number(f[0].Text);
  if (!rule) return refuse("has no rule number: " + Shown(f[0].Text));
  // The range check comes before the cast to TRuleNumber, so a number too large for the type
  // cannot wrap into the range.
  if (*rule < aSetup.FirstRule || *rule > aSetup.LastRule)
    return refuse("rule " + std::to_string(*rule) + " is not among the census's rules " + RulesText(aSetup));
  entry.Rule = static_cast<TRuleNumber>(*rule);
  // The text must equal the canonical string exactly, so any other spelling of the same rule is
  // refused.
  if (const std::string canonical = CanonicalRuleString(entry.Rule); f[1].Text != canonical)
    return refuse("the rule string " + Shown(f[1].Text) + " is not that of rule " + std::to_string(entry.Rule) +
                  ", \"" + canonical + '"');
  const std::optional<TCensusClass> kind = CensusClassFrom(f[2].Text);
  if (!kind) return refuse("the class " + Shown(f[2].Text) + " is none of empty, still, oscillator, turned, none");
  a.Class = *kind;

  // For class none, fields 4 to 9 must be empty and unquoted, exactly as CensusCsvLine writes
  // them.
  if (a.Class == TCensusClass::None) {
    for (std::size_t i = 3; i <= 8; ++i)
      if (!f[i].Text.empty() || f[i].Quoted) return refuse("soups without a cycle have no period, counts or code");
  } else {
    const std::optional<std::uint64_t> period = Number(f[3].Text);
    // The period must be between 1 and MaxGenerations.
    if (!period || *period < 1 || *period > static_cast<std::uint64_t>(aSetup.MaxGenerations))
      return refuse("the period " + Shown(f[3].Text) + " is no whole number from 1 to max_generations, " +
                    std::to_string(aSetup.MaxGenerations));
    a.Period = static_cast<int>(*period);
    // Empty and still must have period 1, and the other classes must not: an oscillator of period
    // 1 or a still of period 2 is refused.
    const bool single = a.Class == TCensusClass::Empty || a.Class == TCensusClass::Still;
    if (single != (a.Period == 1))
      return refuse("a class " + std::string(f[2].Text) + " with period " + std::to_string(a.Period));
    if (a.Class == TCensusClass::Turned) {
      const std::optional<std::uint64_t> symmetric = Number(f[4].Text);
      // The symmetric period must be a proper divisor of the period. For period 6, the values 1, 2
      // and 3 pass, while 4 and 6 are refused.
      if (!symmetric || *symmetric < 1 || *symmetric >= *period || *period % *symmetric != 0)
        return refuse("the symmetric period " + Shown(f[4].Text) + " does not divide the period " +
                      std::to_string(a.Period) + " as a turned one's must");
      a.SymmetricPeriod = static_cast<int>(*symmetric);
      a.Symmetry = SymmetryNamed(f[5].Text);
      // The name must be quoted and match a symmetry other than the one at position 0.
      if (a.Symmetry <= 0 || !f[5].Quoted) return refuse("the symmetry " + Shown(f[5].Text) + " is no turn or mirror of the cube");
    } else if (!f[4].Text.empty() || !f[5].Text.empty() || f[5].Quoted) {
      return refuse("only a turned one has a symmetric period and a symmetry");
    }
    const std::int64_t cells = CellCount(aSetup.Size);
    const std::optional<std::uint64_t> green = Number(f[6].Text);
    const std::optional<std::uint64_t> red = Number(f[7].Text);
    // Each count is bounded by the cells of a cube of the setup's size, CellCount(Size).
    if (!green || !red || *green > static_cast<std::uint64_t>(cells) || *red > static_cast<std::uint64_t>(cells))
      return refuse("green and red are no counts of the cube's " + std::to_string(cells) + " cells");
    a.Green = static_cast<std::int64_t>(*green);
    a.Red = static_cast<std::int64_t>(*red);
    // Class empty holds exactly when both counts are zero.
    if ((a.Class == TCensusClass::Empty) != (a.Green == 0 && a.Red == 0))
      return refuse(a.Class == TCensusClass::Empty ? "an empty cube with living cells" : "an empty cube not called empty");
    a.Code = std::string(f[8].Text);
    const std::optional<std::pair<std::int64_t, std::int64_t>> counts = HexCounts(a.Code);
    // The code needs the length for the size and only lower-case hex digits.
    if (a.Code.size() != CensusCodeLength(aSetup.Size) || !counts)
      return refuse("the code " + Shown(a.Code) + " is not " + std::to_string(CensusCodeLength(aSetup.Size)) +
                    " lower-case hex digits");
    // Only sizes up to LargestHexCodeSize have their counts compared with the counts that
    // HexCounts finds in the code.
    if (aSetup.Size <= LargestHexCodeSize && *counts != std::pair{a.Green, a.Red})
      return refuse("green and red are not the counts of the code's state");
  }

  // The rule's position in the setup's range; rule >= FirstRule was checked above, so the
  // subtraction cannot wrap.
  const std::uint64_t ruleIndex = entry.Rule - aSetup.FirstRule;
  const std::optional<std::uint64_t> count = Number(f[9].Text);
  // The count must be at least 1 and at most the number of soups this shard holds of the rule.
  if (!count || *count < 1 || *count > ShardSoupsOfRule(aSetup, ruleIndex))
    return refuse("the count " + Shown(f[9].Text) + " is not from 1 to the " +
                  std::to_string(ShardSoupsOfRule(aSetup, ruleIndex)) + " soups the shard holds of the rule");
  entry.Count = *count;
  const std::optional<std::uint64_t> first = Number(f[10].Text);
  // A soup's number across the census is ruleIndex * Soups + first, and the shard is that number
  // modulo ShardCount. With Soups 10, ShardCount 4, rule index 1 and first soup 3, 13 % 4 = 1, so
  // only shard 1 accepts the line.
  if (!first || *first >= aSetup.Soups ||
      (ruleIndex * aSetup.Soups + *first) % static_cast<std::uint64_t>(aSetup.ShardCount) !=
          static_cast<std::uint64_t>(aSetup.Shard))
    return refuse("the first soup " + Shown(f[10].Text) + " is not one of the shard's soups of the rule");
  entry.FirstSoup = *first;
  return {std::move(entry), {}};
}

// ---- writing ---------------------------------------------------------------

TCensusWriter::TCensusWriter(const std::string& aFileName, const TCensusSetup& aSetup)
    : FFile(std::make_unique<TOutputFile>(aFileName, "CSV file")) {
  // The output file is opened in the initializer, but the first lines stay in the buffer until Add
  // or Commit writes them.
  FBuffer = CensusParameterLine(aSetup) + '\n';
  // The object header is a "#" line that does not start with CensusParametersStart, so
  // TCensusReader's header loop skips it.
  if (aSetup.CountObjects) FBuffer += "# " + std::string(CensusObjectHeader) + '\n';
  FBuffer += std::string(CensusCsvHeader) + '\n';
}

// Defined here, where TOutputFile is a complete type, because the header only declares it and
// unique_ptr needs the complete type to delete it.
TCensusWriter::~TCensusWriter() = default;

void TCensusWriter::Add(std::span<const TCensusEntry> anEntries, std::span<const TObjectEntry> anObjects) {
  // Each rule's object lines after its attractor lines.
  std::size_t object = 0;
  for (std::size_t i = 0; i < anEntries.size(); ++i) {
    FBuffer += CensusCsvLine(anEntries[i]);
    FBuffer += '\n';
    const TRuleNumber rule = anEntries[i].Rule;
    // A rule's objects are written only after its last entry, so one rule's entries and objects
    // never interleave.
    if (i + 1 < anEntries.size() && anEntries[i + 1].Rule == rule) continue;
    for (; object < anObjects.size() && anObjects[object].Rule == rule; ++object) {
      FBuffer += CensusObjectCsvLine(anObjects[object]);
      FBuffer += '\n';
    }
  }
  // An object left over had a rule that matched no rule's turn. It throws, and lines already added
  // stay in the buffer.
  if (object != anObjects.size()) throw std::logic_error("object lines of a rule without attractor lines");
  // Writes once the buffer reaches 1 << 20 bytes (1048576), so the file is written in large pieces
  // and not line by line.
  if (FBuffer.size() >= (std::size_t{1} << 20)) {
    FFile->Write(FBuffer);
    FBuffer.clear();
  }
}

// Writes what remains in the buffer, then commits the file; the buffer is cleared so the lines are
// not written again.
void TCensusWriter::Commit() {
  FFile->Write(FBuffer);
  FBuffer.clear();
  FFile->Commit();
}

// Writes a whole census in one Add.
void WriteCensusFile(const std::string& aFileName, const TCensusSetup& aSetup,
                     std::span<const TCensusEntry> anEntries, std::span<const TObjectEntry> anObjects) {
  TCensusWriter writer(aFileName, aSetup);
  writer.Add(anEntries, anObjects);
  writer.Commit();
}

// ---- reading ---------------------------------------------------------------

TCensusReader::TCensusReader(const std::string& aFileName)
    : FLines(std::make_unique<TTextLines>(aFileName, MaxCensusCsvLine, "CSV file")) {
  // Messages here use notCensus with FLines->Number(), while Refuse prefixes messages with
  // FLines->Where().
  const std::string notCensus = Quoted(aFileName) + " is not a census CSV: ";
  bool hasSetup = false;
  for (;;) {
    const std::optional<std::string> line = NextLine();
    if (!line) throw std::runtime_error(notCensus + "it has no header line " + std::string(CensusCsvHeader));
    if (*line == CensusCsvHeader) break;
    // Blank lines are skipped anywhere before the header, and every other line there must be a "#"
    // line.
    if (line->empty()) continue;
    if (!line->starts_with('#'))
      throw std::runtime_error(notCensus + "line " + std::to_string(FLines->Number()) +
                               " is neither a \"#\" line nor the header " + std::string(CensusCsvHeader));
    // "#" lines other than the parameter line, such as the object header, are skipped.
    if (!line->starts_with(CensusParametersStart)) continue;
    if (hasSetup) Refuse("a second line of run parameters");
    auto [setup, problem] = CensusSetupFrom(*line);
    if (!setup) Refuse("the run parameters " + problem);
    FSetup = *setup;
    hasSetup = true;
  }
  // Reaching the header without a parameter line is refused; a file with no header at all was
  // refused inside the loop.
  if (!hasSetup) throw std::runtime_error(notCensus + "it has no line of run parameters before its header");
}

TCensusReader::~TCensusReader() = default;

const std::string& TCensusReader::FileName() const { return FLines->FileName(); }

// Declared [[noreturn]], so callers can use it like a throw with no return after it.
void TCensusReader::Refuse(const std::string& aWhy) const { throw std::runtime_error(FLines->Where() + ": " + aWhy); }

// Every line goes through this check, the header and parameter line as well as the entries.
std::optional<std::string> TCensusReader::NextLine() {
  std::optional<std::string> line = FLines->Next();
  if (line && !FLines->Ended()) Refuse("has no line end: the file ends inside it, cut short");
  return line;
}

// Moves FNextRuleIndex up to aRuleIndex, throwing at the first skipped rule of which the shard
// holds soups; rules the shard holds none of may be absent.
void TCensusReader::CheckMissingBefore(std::uint64_t aRuleIndex) {
  for (; FNextRuleIndex < aRuleIndex; ++FNextRuleIndex)
    if (const std::uint64_t soups = ShardSoupsOfRule(FSetup, FNextRuleIndex); soups > 0)
      throw std::runtime_error(Quoted(FileName()) + " has no line of rule " +
                               std::to_string(FSetup.FirstRule + FNextRuleIndex) + " in its place (shard " +
                               std::to_string(FSetup.Shard) + '/' + std::to_string(FSetup.ShardCount) + " holds " +
                               std::to_string(soups) + " of its soups)");
}

// An entry read past the end of the previous rule waits in FPending; this call starts from it.
std::optional<std::vector<TCensusEntry>> TCensusReader::NextRule() {
  FRuleObjects.clear();
  FObjectLines.clear();
  std::optional<TRuleNumber> inRule;  // the rule whose lines are being read
  std::unordered_set<std::string> objectCodes;
  // Returns the next attractor entry, taking any object lines before it into FRuleObjects. inRule
  // is unset while FPending is being read, so an object line there is refused.
  const auto next = [&]() -> std::optional<TCensusEntry> {
    while (std::optional<std::string> line = NextLine()) {
      if (line->empty()) continue;
      if (IsCensusObjectLine(*line)) {
        if (!FSetup.CountObjects) Refuse("an object line in a census that counts no objects (no objects=1)");
        auto [object, problem] = ReadCensusObjectLine(*line, FSetup);
        if (!object) Refuse(problem);
        if (!inRule || object->Rule != *inRule)
          Refuse("an object line of rule " + std::to_string(object->Rule) + " not after its rule's attractor lines");
        // Object codes must differ within a rule; the message treats an empty code as the rule's
        // soups left unnamed.
        if (!objectCodes.insert(object->Code).second)
          Refuse(object->Code.empty() ? "a second object line of rule " + std::to_string(object->Rule) +
                                            "'s soups left unnamed"
                                      : "a second object line of rule " + std::to_string(object->Rule) +
                                            " with code " + object->Code);
        FRuleObjects.push_back(std::move(*object));
        FObjectLines.push_back(FLines->Number());
        continue;
      }
      auto [entry, problem] = ReadCensusCsvLine(*line, FSetup);
      if (!entry) Refuse(problem);
      // Once an object line of the rule has been taken, another attractor line of the same rule is
      // refused; a non-empty FRuleObjects means inRule is set.
      if (!FRuleObjects.empty() && entry->Rule == *inRule)
        Refuse("an attractor line of rule " + std::to_string(*inRule) + " after its object lines");
      return entry;
    }
    return std::nullopt;
  };
  if (!FPending) {
    FPending = next();
    FPendingLine = FLines->Number();
  }
  // At the end of the file, every rule still ahead that the shard holds soups of is missing.
  if (!FPending) {
    CheckMissingBefore(CensusRuleCount(FSetup));
    return std::nullopt;
  }
  const TRuleNumber rule = FPending->Rule;
  const std::uint64_t ruleIndex = rule - FSetup.FirstRule;
  // A rule below FNextRuleIndex has already been passed, so the lines are out of rule order.
  if (ruleIndex < FNextRuleIndex) {
    throw std::runtime_error(Quoted(FileName()) + " line " + std::to_string(FPendingLine) + ": rule " +
                             std::to_string(rule) + " comes after a later rule; the lines are not in rule order");
  }
  CheckMissingBefore(ruleIndex);
  inRule = rule;
  std::vector<TCensusEntry> entries{std::move(*FPending)};
  FPending.reset();
  FRuleLines.assign(1, FPendingLine);
  // The first entry's code seeds the duplicate check; the message treats a repeated code of class
  // none as a second line of soups without a cycle.
  std::unordered_set<std::string> codes{entries.front().Attractor.Code};
  std::uint64_t soups = entries.front().Count;
  // Reads until an entry of another rule, which is kept with its line number as the start of the
  // next call.
  while (std::optional<TCensusEntry> entry = next()) {
    if (entry->Rule != rule) {
      FPending = std::move(entry);
      FPendingLine = FLines->Number();
      break;
    }
    if (!codes.insert(entry->Attractor.Code).second)
      Refuse(entry->Attractor.Class == TCensusClass::None ? "a second line of rule " + std::to_string(rule) + "'s soups without a cycle"
                                                          : "a second line of rule " + std::to_string(rule) + " with code " + entry->Attractor.Code);
    soups += entry->Count;
    entries.push_back(std::move(*entry));
    FRuleLines.push_back(FLines->Number());
  }
  // The counts of the rule's lines must add up to exactly the soups the shard holds of it.
  if (const std::uint64_t held = ShardSoupsOfRule(FSetup, ruleIndex); soups != held)
    throw std::runtime_error(Quoted(FileName()) + ": the lines of rule " + std::to_string(rule) + " count " +
                             std::to_string(soups) + " soups where shard " + std::to_string(FSetup.Shard) + '/' +
                             std::to_string(FSetup.ShardCount) + " holds " + std::to_string(held));
  FNextRuleIndex = ruleIndex + 1;
  return entries;
}

// Copies each rule's objects and lines before the next NextRule clears them; Entries with Lines
// and Objects with ObjectLines stay parallel.
TCensusFile ReadCensusFile(const std::string& aFileName) {
  TCensusReader reader(aFileName);
  TCensusFile file{reader.Setup(), {}, {}, {}, {}};
  while (std::optional<std::vector<TCensusEntry>> rule = reader.NextRule()) {
    file.Objects.insert(file.Objects.end(), reader.RuleObjects().begin(), reader.RuleObjects().end());
    file.ObjectLines.insert(file.ObjectLines.end(), reader.ObjectLines().begin(), reader.ObjectLines().end());
    file.Entries.insert(file.Entries.end(), std::make_move_iterator(rule->begin()), std::make_move_iterator(rule->end()));
    file.Lines.insert(file.Lines.end(), reader.RuleLines().begin(), reader.RuleLines().end());
  }
  return file;
}

}  // namespace tevix
