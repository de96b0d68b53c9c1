#pragma once
// A rule's edit field: what the typed text means, told while the user types,
// and what Enter, Escape and leaving the field do.
//
// The text is checked as a rule string or in birth/survival notation
// (rule_text.h) against the rule that runs, which the field reads from the
// model. A text that does not parse turns red, with the reason in the
// tooltip; it is never applied. Entries that parse but do nothing are only
// listed in the tooltip, which also gives the rule that runs in
// birth/survival notation. Enter, or leaving the field, hands a text that
// parses on to be applied; Enter on such a text and Escape (which first puts
// back the text that runs) give the keys back to the views.

#include <QColor>
#include <QObject>
#include <QString>

#include "engine/rules/rule_text.h"

class QLineEdit;

namespace tevix {

class TCubeModel;

// What a rule text typed or chosen changes: the rule string to set (a
// "B…/S…" text becomes its rule string) and whether "count 8" goes on for
// it; or, for a text that does not parse, the reason.
struct TRuleChange {
  QString RuleString;
  bool SwitchesCount8On = false;
  QString Error;  // empty when the text parses
};
[[nodiscard]] TRuleChange RuleChangeOf(const QString& aText, bool aUseCount8);

class TRuleField : public QObject {
  Q_OBJECT

 public:
  // Attaches to anEdit, the field of the red rule when aRed, which owns the
  // field from then on; aModel must outlive it.
  TRuleField(QLineEdit* anEdit, const TCubeModel& aModel, bool aRed);

  // The field's text, checked as the rule that runs would take it.
  [[nodiscard]] const TRuleText& Checked() const { return FChecked; }
  // The colour of text that does not parse.
  [[nodiscard]] static QColor ErrorColour();

 signals:
  // Enter or leaving the field, on a text that parses.
  void RuleEntered(bool aRed, const QString& aText);
  // Enter or leaving the field, on a text that does not parse: one line
  // naming the bad part.
  void RuleRefused(bool aRed, const QString& aReason);
  // Enter on a text that parses, or Escape.
  void KeysReturned();
  // Escape put back the text of the rule that runs.
  void Reverted(bool aRed);

 protected:
  bool eventFilter(QObject* aWatched, QEvent* anEvent) override;

 private:
  [[nodiscard]] QString RunningText() const;
  [[nodiscard]] bool UseCount8() const;
  void Mark();
  void Finish();

  QLineEdit* FEdit;
  const TCubeModel& FModel;
  bool FRed;
  TRuleText FChecked;
  bool FEnterPressed = false;
};

}  // namespace tevix
