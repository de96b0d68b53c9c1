#include "app/workbench/pattern_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/document/cube_model.h"
#include "formats/patterns/grid_text.h"
#include "formats/patterns/life_pattern.h"
#include "engine/rules/rule_text.h"

namespace tevix {

namespace {

QString Cells(std::int64_t aCount) {
  return aCount == 1 ? QObject::tr("1 cell") : QObject::tr("%1 cells").arg(aCount);
}

// What the status line says of a pattern's rule: whether the green layer
// runs it, for the pattern is never given its own.
QString RuleNote(const std::string& aRule, const TCubeRules& aRules) {
  const QString rule = QString::fromStdString(aRule);
  const TRuleText text = ParseRuleText(aRule, aRules.UseCount8);
  if (text.Parses() &&
      RuleThatRuns(text.Number, aRules.UseCount8) == RuleThatRuns(aRules.Green, aRules.UseCount8))
    return QObject::tr("its rule %1 is the green rule").arg(rule);
  return QObject::tr("its rule %1 is not applied (the green rule runs)").arg(rule);
}

}  // namespace

TPatternClipboard::TPatternClipboard(const TCubeModel& aModel, QObject* aParent)
    : QObject(aParent), FModel(aModel) {}

TPastePlan TPatternClipboard::Plan(const QString& aText) const {
  if (aText.size() > MaxTextSize)
    return {std::nullopt,
            tr("Nothing pasted: the clipboard holds more than %1 MB of text, too much for a pattern").arg(MaxTextSize >> 20),
            {}};
  if (aText.trimmed().isEmpty()) return {std::nullopt, tr("Nothing pasted: the clipboard holds no text"), {}};
  if (!FPointer || !IsInCube(FModel.Size(), *FPointer))
    return {std::nullopt, tr("Nothing pasted: point at the cell for the pattern's top-left corner, then paste"), {}};
  TLifePattern pattern;
  try {
    pattern = ParseLifePattern(aText.toStdString());
  } catch (const TLifePatternError& error) {
    return {std::nullopt, tr("Nothing pasted: the clipboard holds no RLE or plaintext pattern (%1)")
                              .arg(QString::fromStdString(error.what())),
            {}};
  }
  TPastePlan plan{FModel.Grid(), {}, pattern.Rule};
  const TPasteOutcome outcome = PasteLifePattern(*plan.Grid, pattern, *FPointer);
  plan.Note = tr("Pasted %1 at face %2, row %3, column %4")
                  .arg(Cells(outcome.Placed))
                  .arg(FPointer->Face)
                  .arg(FPointer->Row)
                  .arg(FPointer->Column);
  if (outcome.Clipped > 0) plan.Note += tr("; %1 beyond the face's edge left out").arg(Cells(outcome.Clipped));
  if (!pattern.Rule.empty()) plan.Note += QStringLiteral("; ") + RuleNote(pattern.Rule, FModel.Rules());
  return plan;
}

TPastePlan TPatternClipboard::PlanFromClipboard() const { return Plan(QGuiApplication::clipboard()->text()); }

QString TPatternClipboard::CopyGrid() const {
  QGuiApplication::clipboard()->setText(QString::fromStdString(GridText(FModel.Grid())));
  return tr("Copied the cube's cells as grid text (%1 lines a face)").arg(FModel.Size());
}

}  // namespace tevix
