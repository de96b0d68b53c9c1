#include "app/surveys/census_choice.h"

#include <QObject>

#include "engine/rules/rule_number.h"
#include "engine/support/text_utils.h"

namespace tevix {

TCensusChoice CensusChoice(const TCensusSetup& aSetup, const TCensusEntry& anEntry) {
  TEntryCycleState found = EntryCycleState(aSetup, anEntry);
  TCensusChoice choice;
  TCubeSnapshot& s = choice.Snapshot;
  s.Grid = std::move(found.State);
  s.Generations = found.Generation;
  const QString own = QString::fromStdString(CanonicalRuleString(anEntry.Rule));
  const QString other = QString::fromStdString(CanonicalRuleString(aSetup.OtherRule));
  s.RuleStrGreen = aSetup.RedLayer ? other : own;
  s.RuleStrRed = aSetup.RedLayer ? own : other;
  s.UseRedRule = aSetup.UseRedRule;
  s.Use1ForMissing = aSetup.Use1ForMissing;
  s.UseCount8 = aSetup.UseCount8;
  choice.Note = QObject::tr("%1 rule %2, soup %3 of seed %4: generation %5, the first of its cycle")
                    .arg(aSetup.RedLayer ? QObject::tr("Red") : QObject::tr("Green"),
                         QString::fromStdString(BirthSurvivalText(anEntry.Rule, aSetup.UseCount8)),
                         QString::fromStdString(GroupedDigits(anEntry.FirstSoup)), QString::number(aSetup.Seed),
                         QString::fromStdString(GroupedDigits(found.Generation)));
  return choice;
}

}  // namespace tevix
