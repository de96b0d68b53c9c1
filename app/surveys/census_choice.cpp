#include "app/surveys/census_choice.h"

#include <QObject>
#include <optional>
#include <stdexcept>

#include "engine/rules/rule_number.h"
#include "engine/support/text_utils.h"
#include "engine/surveys/object_alone.h"

namespace tevix {

namespace {

// The census's rules, anRule on its layer, and its options.
void SetRules(const TCensusSetup& aSetup, TRuleNumber aRule, TCubeSnapshot& aSnapshot) {
  const QString own = QString::fromStdString(CanonicalRuleString(aRule));
  const QString other = QString::fromStdString(CanonicalRuleString(aSetup.OtherRule));
  aSnapshot.RuleStrGreen = aSetup.RedLayer ? other : own;
  aSnapshot.RuleStrRed = aSetup.RedLayer ? own : other;
  aSnapshot.UseRedRule = aSetup.UseRedRule;
  aSnapshot.Use1ForMissing = aSetup.Use1ForMissing;
  aSnapshot.UseCount8 = aSetup.UseCount8;
}

}  // namespace

TCensusChoice CensusChoice(const TCensusSetup& aSetup, const TCensusEntry& anEntry) {
  TEntryCycleState found = EntryCycleState(aSetup, anEntry);
  TCensusChoice choice;
  TCubeSnapshot& s = choice.Snapshot;
  s.Grid = std::move(found.State);
  s.Generations = found.Generation;
  SetRules(aSetup, anEntry.Rule, s);
  choice.Note = QObject::tr("%1 rule %2, soup %3 of seed %4: generation %5, the first of its cycle")
                    .arg(aSetup.RedLayer ? QObject::tr("Red") : QObject::tr("Green"),
                         QString::fromStdString(BirthSurvivalText(anEntry.Rule, aSetup.UseCount8)),
                         QString::fromStdString(GroupedDigits(anEntry.FirstSoup)), QString::number(aSetup.Seed),
                         QString::fromStdString(GroupedDigits(found.Generation)));
  return choice;
}

TCensusChoice ObjectChoice(const TCensusSetup& aSetup, const TObjectEntry& anObject) {
  if (anObject.Code.empty()) throw std::invalid_argument("the soups that left something unnamed name no object");
  std::optional<TCubeGrid> grid = ObjectAloneGrid(aSetup.Size, anObject.Code);
  if (!grid)
    throw std::invalid_argument("the code " + anObject.Code + " names no object that fits a cube of size " +
                                std::to_string(aSetup.Size));
  TCensusChoice choice;
  choice.Snapshot.Grid = std::move(*grid);
  choice.Snapshot.Generations = 0;
  SetRules(aSetup, anObject.Rule, choice.Snapshot);
  choice.Note = QObject::tr("%1 rule %2: %3 %4 alone")
                    .arg(aSetup.RedLayer ? QObject::tr("Red") : QObject::tr("Green"),
                         QString::fromStdString(BirthSurvivalText(anObject.Rule, aSetup.UseCount8)),
                         QString::fromUtf8(ObjectClassName(anObject.Class)), QString::fromStdString(anObject.Code));
  return choice;
}

}  // namespace tevix
