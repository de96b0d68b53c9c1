/*
 * Writes and reads a census's object lines. CensusObjectCsvLine builds a line from an entry.
 * ReadCensusObjectLine checks a line in order: control bytes, the field split, the field count and
 * quoting, the rule number and its canonical string, and the class. It then checks the period,
 * code and count by class, and last whether the first soup is in the shard. The first check that
 * fails supplies the refusal text. ObjectClassFrom and CodeProblem are its helpers for the class
 * name and the code.
 */
#include "formats/surveys/census_object_rows.h"

#include <algorithm>

#include "engine/rules/rule_number.h"
#include "engine/surveys/object_codes.h"
#include "formats/surveys/census_fields.h"

namespace tevix {

namespace {

using namespace census_fields;

constexpr std::string_view ObjectStart = "object,";

std::optional<TObjectClass> ObjectClassFrom(std::string_view aName) {
  // The reverse of ObjectClassName over the four classes; an unknown name gives nothing.
  for (const TObjectClass c :
       {TObjectClass::Still, TObjectClass::Oscillator, TObjectClass::Spaceship, TObjectClass::Unsettled})
    if (ObjectClassName(c) == aName) return c;
  return std::nullopt;
}

// Why a code does not name an object of the class and period, or nothing:
// its place letter, its class tag, and a body of the code's own characters
// (a plane body must read as cells, as many as a still life's tag says).
std::optional<std::string> CodeProblem(std::string_view aCode, TObjectClass aClass, int aPeriod) {
  const std::string bad = "the code " + Shown(aCode) + ' ';
  // At least four characters are needed so that a place letter, a tag letter, one digit and an
  // underscore fit.
  if (aCode.size() < 4 || std::string_view("xecw").find(aCode[0]) == std::string_view::npos)
    return bad + "starts with none of x, e, c, w";
  // Spaceships take the tag q, as does any class that is neither still nor oscillator.
  const char tag = aClass == TObjectClass::Still ? 's' : aClass == TObjectClass::Oscillator ? 'p' : 'q';
  const std::size_t underscore = aCode.find('_');
  // find locates the first underscore. One at index 1 fails the tag test, and one at index 2
  // leaves an empty number, which Number refuses.
  if (aCode[1] != tag || underscore == std::string_view::npos)
    return bad + "has no tag " + tag + "<number>_ for a " + std::string(ObjectClassName(aClass));
  const std::optional<std::uint64_t> number = Number(aCode.substr(2, underscore - 2));
  if (!number || *number < 1) return bad + "has no number in its tag";
  // For example, an oscillator of period 3 whose code starts "xp2_" is refused.
  if (aClass != TObjectClass::Still && *number != static_cast<std::uint64_t>(aPeriod))
    return bad + "has another period than " + std::to_string(aPeriod);
  const std::string_view body = aCode.substr(underscore + 1);
  if (!std::all_of(body.begin(), body.end(),
                   [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_'; }))
    return bad + "holds a character no code has";
  // Only x and e codes have their body read as cells; c and w codes are checked only by their
  // characters.
  if (aCode[0] == 'x' || aCode[0] == 'e') {
    const auto cells = WechslerCells(body);
    if (!cells || cells->empty()) return bad + "has a body that is no picture";
    // For a still life the tag number must equal the cell count; for the other classes it is the
    // period, checked above.
    if (aClass == TObjectClass::Still && cells->size() != *number)
      return bad + "has " + std::to_string(cells->size()) + " cells where its tag says " + std::to_string(*number);
  }
  return std::nullopt;
}

}  // namespace

// Attractor lines start with a rule number, so the word "object" and its comma are enough to tell
// the two kinds apart.
bool IsCensusObjectLine(std::string_view aLine) { return aLine.starts_with(ObjectStart); }

std::string CensusObjectCsvLine(const TObjectEntry& anEntry) {
  // The unnamed line writes an empty period; its code field is already empty.
  const bool named = !anEntry.Code.empty();
  // Only the rule string is quoted. The code is written bare, which reading accepts because
  // CodeProblem allows no comma or quote in a code.
  return std::string(ObjectStart) + std::to_string(anEntry.Rule) + ',' + Quoted(CanonicalRuleString(anEntry.Rule)) +
         ',' + std::string(ObjectClassName(anEntry.Class)) + ',' + (named ? std::to_string(anEntry.Period) : "") +
         ',' + anEntry.Code + ',' + std::to_string(anEntry.Count) + ',' + std::to_string(anEntry.FirstSoup);
}

std::pair<std::optional<TObjectEntry>, std::string> ReadCensusObjectLine(std::string_view aLine,
                                                                        const TCensusSetup& aSetup) {
  // Every refusal gives an empty entry with the reason; success gives the entry with an empty
  // reason.
  const auto refuse = [](std::string aWhy) { return std::pair{std::optional<TObjectEntry>(), std::move(aWhy)}; };
  if (std::optional<std::string> control = ControlCharacter(aLine)) return refuse(std::move(*control));
  const std::optional<std::vector<TField>> read = Fields(aLine);
  if (!read) return refuse("is no list of fields (a quote out of place)");
  const std::vector<TField>& f = *read;
  if (f.size() != 8)
    return refuse("has " + std::to_string(f.size()) + " fields, not 8 (" + std::string(CensusObjectHeader) + ')');
  // Every field except the rule string must be unquoted, and the rule string must be quoted,
  // matching what CensusObjectCsvLine writes.
  for (const std::size_t unquoted : {0U, 1U, 3U, 4U, 5U, 6U, 7U})
    if (f[unquoted].Quoted) return refuse("field " + std::to_string(unquoted + 1) + " is quoted");
  if (f[0].Text != "object") return refuse("is no object line");
  if (!f[2].Quoted) return refuse("has no rule string in quotes");

  TObjectEntry entry;
  const std::optional<std::uint64_t> rule = Number(f[1].Text);
  if (!rule) return refuse("has no rule number: " + Shown(f[1].Text));
  if (*rule < aSetup.FirstRule || *rule > aSetup.LastRule)
    return refuse("rule " + std::to_string(*rule) + " is not among the census's rules");
  entry.Rule = static_cast<TRuleNumber>(*rule);
  // The rule string must equal the canonical one exactly, so any other spelling of the same rule
  // is refused.
  if (const std::string canonical = CanonicalRuleString(entry.Rule); f[2].Text != canonical)
    return refuse("the rule string " + Shown(f[2].Text) + " is not that of rule " + std::to_string(entry.Rule) +
                  ", \"" + canonical + '"');
  const std::optional<TObjectClass> kind = ObjectClassFrom(f[3].Text);
  if (!kind) return refuse("the class " + Shown(f[3].Text) + " is none of still, oscillator, spaceship, unsettled");
  entry.Class = *kind;

  const std::uint64_t ruleIndex = entry.Rule - aSetup.FirstRule;
  // The number of the rule's soups that the shard holds, which bounds both kinds of count.
  const std::uint64_t soups = ShardSoupsOfRule(aSetup, ruleIndex);
  const std::optional<std::uint64_t> count = Number(f[6].Text);
  if (entry.Class == TObjectClass::Unsettled) {
    // The unnamed line needs an empty period and code, and its count is of soups, from 1 to the
    // shard's soups of the rule.
    if (!f[4].Text.empty() || !f[5].Text.empty()) return refuse("the line of soups left unnamed has no period or code");
    if (!count || *count < 1 || *count > soups)
      return refuse("the count " + Shown(f[6].Text) + " is not from 1 to the " + std::to_string(soups) +
                    " soups the shard holds of the rule");
  } else {
    const std::optional<std::uint64_t> period = Number(f[4].Text);
    if (!period || *period < 1 || *period > static_cast<std::uint64_t>(aSetup.MaxGenerations))
      return refuse("the period " + Shown(f[4].Text) + " is no whole number from 1 to max_generations, " +
                    std::to_string(aSetup.MaxGenerations));
    entry.Period = static_cast<int>(*period);
    // A still must have period 1 and an oscillator a period above 1, while a spaceship may have
    // any period. An oscillator of period 1 gives false != true and is refused.
    if ((entry.Class == TObjectClass::Still) != (entry.Period == 1) && entry.Class != TObjectClass::Spaceship)
      return refuse("a " + std::string(f[3].Text) + " of period " + std::to_string(entry.Period));
    if (const std::optional<std::string> problem = CodeProblem(f[5].Text, entry.Class, entry.Period))
      return refuse(*problem);
    // The count bound below divides by the cube's cells. With 64 cells and 10 soups, 639 passes
    // because 639 / 64 is 9, but 640 reaches 10 and is refused.
    entry.Code = std::string(f[5].Text);
    // No soup holds more objects than the cube has cells.
    if (!count || *count < 1 || *count / static_cast<std::uint64_t>(CellCount(aSetup.Size)) >= soups)
      return refuse("the count " + Shown(f[6].Text) + " is not from 1 to what the shard's " + std::to_string(soups) +
                    " soups of the rule can hold");
  }
  entry.Count = *count;
  const std::optional<std::uint64_t> first = Number(f[7].Text);
  // The first soup must be below Soups and fall in this shard by the same ruleIndex × Soups + soup
  // rule that verification uses.
  if (!first || *first >= aSetup.Soups ||
      (ruleIndex * aSetup.Soups + *first) % static_cast<std::uint64_t>(aSetup.ShardCount) !=
          static_cast<std::uint64_t>(aSetup.Shard))
    return refuse("the first soup " + Shown(f[7].Text) + " is not one of the shard's soups of the rule");
  entry.FirstSoup = *first;
  return {std::move(entry), {}};
}

}  // namespace tevix
