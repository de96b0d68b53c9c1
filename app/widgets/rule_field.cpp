#include "app/widgets/rule_field.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "app/document/cube_model.h"
#include "engine/rules/cube_rules.h"

namespace tevix {

TRuleChange RuleChangeOf(const QString& aText, bool aUseCount8) {
  const TRuleText rule = ParseRuleText(aText.toStdString(), aUseCount8);
  if (!rule.Parses()) return {{}, false, QString::fromStdString(rule.Error)};
  if (!rule.IsBirthSurvival) return {aText, false, {}};
  return {QString::fromStdString(CanonicalRuleString(rule.Number)), rule.NeedsCount8 && !aUseCount8, {}};
}

TRuleField::TRuleField(QLineEdit* anEdit, const TCubeModel& aModel, bool aRed)
    : QObject(anEdit), FEdit(anEdit), FModel(aModel), FRed(aRed) {
  anEdit->installEventFilter(this);
  connect(anEdit, &QLineEdit::textChanged, this, &TRuleField::Mark);
  connect(&aModel, &TCubeModel::RulesChanged, this, &TRuleField::Mark);
  // Before editingFinished, which Enter brings too.
  connect(anEdit, &QLineEdit::returnPressed, this, [this] { FEnterPressed = true; });
  connect(anEdit, &QLineEdit::editingFinished, this, &TRuleField::Finish);
  Mark();
}

QColor TRuleField::ErrorColour() { return {0xD0, 0x00, 0x00}; }

QString TRuleField::RunningText() const { return FRed ? FModel.RuleStrRed() : FModel.RuleStrGreen(); }

bool TRuleField::UseCount8() const { return FModel.Rules().UseCount8; }

bool TRuleField::eventFilter(QObject* aWatched, QEvent* anEvent) {
  const bool key = anEvent->type() == QEvent::KeyPress || anEvent->type() == QEvent::ShortcutOverride;
  if (aWatched != FEdit || !key || static_cast<QKeyEvent*>(anEvent)->key() != Qt::Key_Escape)
    return QObject::eventFilter(aWatched, anEvent);
  // Escape belongs to the field, whatever shortcut may claim it.
  anEvent->accept();
  if (anEvent->type() == QEvent::KeyPress) {
    FEdit->setText(RunningText());
    emit Reverted(FRed);
    emit KeysReturned();
  }
  return true;
}

void TRuleField::Mark() {
  const QString text = FEdit->text();
  const bool useCount8 = UseCount8();
  FChecked = ParseRuleText(text.toStdString(), useCount8);

  const TCubeRules& rules = FModel.Rules();
  const TRuleNumber running = FRed ? rules.Red : rules.Green;
  QStringList lines{tr("Runs as %1").arg(QString::fromStdString(BirthSurvivalText(running, useCount8)))};
  if (FRed && !rules.UseRedRule) lines.front() += tr(" while \"use red rule\" is on");
  if (!FChecked.Parses()) {
    lines << tr("Not applied: %1").arg(QString::fromStdString(FChecked.Error))
          << tr("Esc puts back the rule that runs.");
  } else if (text != RunningText()) {
    const bool switchesOn = FChecked.NeedsCount8 && !useCount8;
    lines << tr("Enter: %1%2")
                 .arg(QString::fromStdString(BirthSurvivalText(FChecked.Number, useCount8 || switchesOn)),
                      switchesOn ? tr(", and count 8 on") : QString());
  }
  for (const std::string& hint : FChecked.Hints) lines << QString::fromStdString(hint);
  if (!useCount8 && (FChecked.Number & Count8Bits) != 0) lines << tr("Count 8 is off: key 8 switches it on.");
  FEdit->setToolTip(lines.join(QLatin1Char('\n')));

  QPalette palette = FEdit->palette();
  const QColor normal = FEdit->parentWidget() != nullptr ? FEdit->parentWidget()->palette().color(QPalette::Text)
                                                         : QPalette().color(QPalette::Text);
  palette.setColor(QPalette::Text, FChecked.Parses() ? normal : ErrorColour());
  FEdit->setPalette(palette);
}

void TRuleField::Finish() {
  const bool enter = FEnterPressed;
  FEnterPressed = false;
  const QString text = FEdit->text();
  const TRuleText checked = ParseRuleText(text.toStdString(), UseCount8());
  if (!checked.Parses()) {
    emit RuleRefused(FRed, QString::fromStdString(checked.Error));
    return;
  }
  emit RuleEntered(FRed, text);
  if (enter) emit KeysReturned();
}

}  // namespace tevix
