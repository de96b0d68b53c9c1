#pragma once
// A rule string's edit field that says what the text means while the user
// types, without touching the text: entries that have no effect turn the
// text orange and are listed in the tooltip with the reason, and the tooltip
// gives the rule in birth/survival notation ("B3/S2358"). Text in that
// notation ("B3/S23") is replaced by the rule string with the same effect
// when the field is finished with (Enter, or leaving it), before the window
// reads it, so settings files keep plain rule strings.
//
// Built as a QValidator: its fixup() runs exactly when QLineEdit finishes an
// edit and before it reports editingFinished.

#include <QString>
#include <QValidator>

class QLineEdit;

namespace tevix {

// The rule string with the same effect as a "B…/S…" text; any other text as
// it is.
[[nodiscard]] QString RuleStringFromInput(const QString& aText);

// What the field shows as its tooltip for aText.
[[nodiscard]] QString RuleFieldToolTip(const QString& aText);

// Whether some entry of aText has no effect or holds a field that is no number.
[[nodiscard]] bool RuleFieldHasIdleEntries(const QString& aText);

class TRuleField : public QValidator {
  Q_OBJECT

 public:
  // Attaches to anEdit, which owns the field from then on.
  explicit TRuleField(QLineEdit* anEdit);

  State validate(QString& anInput, int& aPosition) const override;
  void fixup(QString& anInput) const override;

 private:
  void Mark();

  QLineEdit* FEdit;
};

}  // namespace tevix
