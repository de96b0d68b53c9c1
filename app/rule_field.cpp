/*
 * Checks rule text fields as they are typed. A validator lets any text through but rewrites
 * birth/survival notation to the canonical rule string on fixup; a tooltip explains the rule and
 * each entry that has no effect; and the text turns orange while such an entry exists. The free
 * functions judge the text alone, and each TRuleField attaches them to one QLineEdit, marking it
 * again on every text change.
 */
#include "rule_field.h"

#include <QLineEdit>
#include <string>

#include "cube_rules.h"
#include "rule.h"
#include "rule_entries.h"
#include "rule_number.h"

namespace tevix {

namespace {

const QColor IdleTextColour(0xC0, 0x50, 0x00);

QString Why(const TRuleEntry& anEntry) {
  switch (anEntry.Kind) {
    case TRuleEntryKind::Birth:
    case TRuleEntryKind::Death:
      return QObject::tr("a field that is no number counts as 0");
    case TRuleEntryKind::Repeated:
      return QObject::tr("no effect: an earlier entry gives the same");
    case TRuleEntryKind::NotThreeFields:
      return QObject::tr("no effect: not three numbers from,count,to");
    case TRuleEntryKind::FromEqualsTo:
      return QObject::tr("no effect: from and to are the same, the layer keeps its value anyway");
    case TRuleEntryKind::FromOrToNotABit:
      return QObject::tr("no effect: from and to must be 0 and 1 or 1 and 0");
    case TRuleEntryKind::Birth8:
    case TRuleEntryKind::Death8:
    case TRuleEntryKind::CountOutOfRange:
      return QObject::tr("no effect: the count must be 0 to 7");
  }
  return {};
}

// An entry is idle when its kind has no effect or when one of its fields is not a number.
bool IsIdle(const TRuleEntry& anEntry) { return !HasEffect(anEntry.Kind) || anEntry.HasBadNumber; }

}  // namespace

QString RuleStringFromInput(const QString& aText) {
  const auto number = RuleNumberFromBirthSurvival(aText.toStdString());
  // Only notation is rewritten; any other text, malformed rules included, comes back unchanged.
  return number ? QString::fromStdString(CanonicalRuleString(RuleThatRuns(number->Number, false))) : aText;
}

bool RuleFieldHasIdleEntries(const QString& aText) {
  // Notation is never marked, because Enter rewrites it.
  if (RuleNumberFromBirthSurvival(aText.toStdString())) return false;
  for (const TRuleEntry& entry : ReadRuleEntries(aText.toStdString()))
    if (IsIdle(entry)) return true;
  return false;
}

QString RuleFieldToolTip(const QString& aText) {
  const std::string text = aText.toStdString();
  QStringList lines;
  bool mentionsEight = false;
  // For notation the tooltip shows the rule and the canonical string that Enter will produce;
  // otherwise it shows the rule the text parses to, followed by one line for each idle entry,
  // quoted from the text at its offset and length.
  if (const auto number = RuleNumberFromBirthSurvival(text)) {
    lines << QObject::tr("Rule %1").arg(QString::fromStdString(BirthSurvivalText(number->Number)));
    lines << QObject::tr("Enter turns it into: %1")
                 .arg(QString::fromStdString(CanonicalRuleString(RuleThatRuns(number->Number, false))));
    // For notation, any '8' in the text brings up the note about a count of 8.
    mentionsEight = aText.contains(QLatin1Char('8'));
  } else {
    lines << QObject::tr("Rule %1").arg(QString::fromStdString(BirthSurvivalText(RuleNumberOf(RuleFromString(text)))));
    for (const TRuleEntry& entry : ReadRuleEntries(text)) {
      mentionsEight = mentionsEight || entry.Kind == TRuleEntryKind::Birth8 || entry.Kind == TRuleEntryKind::Death8;
      if (!IsIdle(entry)) continue;
      lines << QStringLiteral("\"%1\": %2")
                   .arg(QString::fromStdString(text.substr(entry.Offset, entry.Length)), Why(entry));
    }
  }
  if (mentionsEight)
    lines << QObject::tr("A count of 8 has no entry: with 8 living neighbours the layer keeps its value, "
                         "so S always holds 8 and B never does.");
  return lines.join(QLatin1Char('\n'));
}

TRuleField::TRuleField(QLineEdit* anEdit) : QValidator(anEdit), FEdit(anEdit) {
  anEdit->setValidator(this);
  connect(anEdit, &QLineEdit::textChanged, this, &TRuleField::Mark);
  Mark();
}

QValidator::State TRuleField::validate(QString& anInput, int& /*aPosition*/) const {
  // Every text may be typed; only the notation waits for fixup().
  return RuleNumberFromBirthSurvival(anInput.toStdString()) ? Intermediate : Acceptable;
}

// QLineEdit calls this on Return or on losing focus while validate reports Intermediate, so the
// notation is replaced in the field.
void TRuleField::fixup(QString& anInput) const { anInput = RuleStringFromInput(anInput); }

void TRuleField::Mark() {
  const QString text = FEdit->text();
  FEdit->setToolTip(RuleFieldToolTip(text));
  QPalette palette = FEdit->palette();
  const QPalette::ColorRole role = QPalette::Text;
  // The normal colour comes from the parent's palette, or from the default palette when there is
  // no parent, so removing the mark restores the surrounding text colour.
  const QColor normal = FEdit->parentWidget() != nullptr ? FEdit->parentWidget()->palette().color(role)
                                                         : QPalette().color(role);
  palette.setColor(role, RuleFieldHasIdleEntries(text) ? IdleTextColour : normal);
  FEdit->setPalette(palette);
}

}  // namespace tevix
