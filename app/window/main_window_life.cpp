// Life mode as Life users run it: one key puts the cube in Life mode
// (life_mode.h) as one undoable step; a pasted pattern's rule is offered
// for another key, which runs it in Life mode; a birth/survival rule typed
// for the green layer while the red rule runs too gets a note naming the
// key that runs it alone.

#include "app/widgets/cube_status.h"
#include "app/window/main_window.h"
#include "engine/rules/life_mode.h"
#include "engine/rules/rule_text.h"

namespace tevix {

void TForm3DMain::RunInLifeMode(TRuleNumber aGreen, const QString& aName) {
  if (RunsInLifeMode(FModel.Rules(), aGreen)) {
    FCubeStatus->Tell(tr("%1 runs in Life mode already: red rule off, count 8 on").arg(aName));
    return;
  }
  Undoable(tr("Life mode"), [&] {
    const TCubeModel::TBatch batch(FModel);
    SetRuleStrGreen(QString::fromStdString(CanonicalRuleString(aGreen)));
    SetUseRedRule(false);
    SetUseCount8(true);
  });
  FCubeStatus->Tell(tr("Life mode: green rule %1, red rule off, count 8 on (%2 undoes it)")
                        .arg(aName, KeyOf(FActions.Undo)));
}

void TForm3DMain::RunLife() { RunInLifeMode(LifeRuleNumber, QString::fromUtf8(LifeRuleText)); }

void TForm3DMain::RunOfferedRule() {
  if (!FOfferedRule) {
    FCubeStatus->Tell(tr("No pattern's rule to run: %1 runs the rule of a pattern pasted with one").arg(KeyOf(FActions.OfferedRule)));
    return;
  }
  const auto [rule, name] = *FOfferedRule;
  RunInLifeMode(rule, name);
}

QString TForm3DMain::OfferPatternRule(const std::string& aRule) {
  // U runs the rule of the pattern pasted last, or none.
  FOfferedRule.reset();
  if (aRule.empty()) return {};
  const TRuleText rule = ParseRuleText(aRule, true);
  if (!rule.Parses() || RunsInLifeMode(FModel.Rules(), rule.Number)) return {};
  FOfferedRule.emplace(rule.Number, QString::fromStdString(aRule));
  return tr("; press %1 to run it in Life mode").arg(KeyOf(FActions.OfferedRule));
}

QString TForm3DMain::LifeModeHint(const QString& aTyped) {
  const TRuleText rule = ParseRuleText(aTyped.toStdString(), true);
  if (!rule.Parses() || !rule.IsBirthSurvival || !FUseRedRule) return {};
  const QString typed = aTyped.trimmed();
  if (rule.Number == LifeRuleNumber)
    return tr("the red rule runs too: %1 runs Life alone (red rule off, count 8 on)").arg(KeyOf(FActions.Life));
  FOfferedRule.emplace(rule.Number, typed);
  return tr("the red rule runs too: %1 runs %2 alone (red rule off, count 8 on); %3 runs Life")
      .arg(KeyOf(FActions.OfferedRule), typed, KeyOf(FActions.Life));
}

}  // namespace tevix
