#include "app/workbench/pattern_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

#include "app/document/cube_model.h"
#include "engine/rules/rule_text.h"
#include "formats/patterns/grid_text.h"
#include "formats/patterns/rle_text.h"

namespace tevix {

namespace {

QString Cells(std::int64_t aCount) {
  return aCount == 1 ? QObject::tr("1 cell") : QObject::tr("%L1 cells").arg(aCount);
}

QString Box(std::int64_t aWidth, std::int64_t aHeight) {
  return QObject::tr("%L1 \u00D7 %L2").arg(aWidth).arg(aHeight);
}

// What the status line says of a pattern's rule: whether the green layer
// runs it, for a paste never gives the cube its rule.
QString RuleNote(const std::string& aRule, const TCubeRules& aRules) {
  const QString rule = QString::fromStdString(aRule);
  const TRuleText text = ParseRuleText(BirthSurvivalForm(aRule), aRules.UseCount8);
  if (text.Parses() &&
      RuleThatRuns(text.Number, aRules.UseCount8) == RuleThatRuns(aRules.Green, aRules.UseCount8))
    return QObject::tr("its rule %1 is the green rule").arg(rule);
  return QObject::tr("its rule %1 is not applied (the green rule runs)").arg(rule);
}

QString TurnName(TPatternTurn aTurn) {
  switch (aTurn) {
    case TPatternTurn::Clockwise:
      return QObject::tr("Turned clockwise");
    case TPatternTurn::Anticlockwise:
      return QObject::tr("Turned anticlockwise");
    case TPatternTurn::FlipLeftRight:
      return QObject::tr("Flipped left to right");
    case TPatternTurn::FlipTopBottom:
      break;
  }
  return QObject::tr("Flipped top to bottom");
}

// The keys of the paste mode, as the status line reminds of them.
QString PasteKeys() {
  return QObject::tr("click the cell for its top-left corner (or Ctrl+V there); < > turn it, X Y flip it, Esc "
                     "drops it");
}

}  // namespace

TPatternClipboard::TPatternClipboard(const TCubeModel& aModel, QObject* aParent)
    : QObject(aParent), FModel(aModel) {}

void TPatternClipboard::PointAt(const TCellAddress& aCell) {
  if (FPointer == aCell) return;
  FPointer = aCell;
  if (Holding()) emit PreviewChanged();
}

void TPatternClipboard::PointAtNothing() {
  if (!FPointer) return;
  FPointer.reset();
  if (Holding()) emit PreviewChanged();
}

TPastePlan TPatternClipboard::PlanAt(const TLifePattern& aPattern, const TCellAddress& aTopLeft) const {
  if (!IsInCube(FModel.Size(), aTopLeft))
    return {std::nullopt, tr("Nothing pasted: point at the cell for the pattern's top-left corner, then paste")};
  TPastePlan plan{FModel.Grid(), {}, aPattern.Rule};
  const TPasteOutcome outcome = PasteLifePattern(*plan.Grid, aPattern, aTopLeft);
  plan.Note = tr("Pasted %1 at face %2, row %3, column %4")
                  .arg(Cells(outcome.Placed))
                  .arg(aTopLeft.Face)
                  .arg(aTopLeft.Row)
                  .arg(aTopLeft.Column);
  if (outcome.Clipped > 0) plan.Note += tr("; %1 beyond the face's edge left out").arg(Cells(outcome.Clipped));
  if (!aPattern.Rule.empty()) plan.Note += QStringLiteral("; ") + RuleNote(aPattern.Rule, FModel.Rules());
  return plan;
}

QString TPatternClipboard::Hold() {
  const QString text = QGuiApplication::clipboard()->text();
  if (text.size() > MaxTextSize)
    return tr("Nothing pasted: the clipboard holds more than %1 MB of text, too much for a pattern").arg(MaxTextSize >> 20);
  if (text.trimmed().isEmpty()) return tr("Nothing pasted: the clipboard holds no text");
  TLifePattern pattern;
  try {
    pattern = ParseLifePattern(text.toStdString());
  } catch (const TLifePatternError& error) {
    return tr("Nothing pasted: the clipboard holds no RLE or plaintext pattern (%1)")
        .arg(QString::fromStdString(error.what()));
  }
  const QString note = tr("Pasting %1, %2: %3")
                           .arg(Cells(pattern.LiveCount()), Box(pattern.Width, pattern.Height), PasteKeys());
  SetHeld(std::move(pattern));
  return note;
}

QString TPatternClipboard::Turn(TPatternTurn aTurn) {
  if (!FHeld) return {};
  SetHeld(TurnedPattern(*FHeld, aTurn));
  return tr("%1: %2; %3").arg(TurnName(aTurn), Box(FHeld->Width, FHeld->Height), PasteKeys());
}

TPastePlan TPatternClipboard::PlaceHeld(const TCellAddress& aTopLeft) {
  if (!FHeld) return {};
  TPastePlan plan = PlanAt(*FHeld, aTopLeft);
  if (plan.Grid) SetHeld(std::nullopt);
  return plan;
}

void TPatternClipboard::Drop() { SetHeld(std::nullopt); }

void TPatternClipboard::SetHeld(std::optional<TLifePattern> aPattern) {
  const bool was = Holding();
  FHeld = std::move(aPattern);
  FHeldCells = {};
  if (FHeld) {
    // The rows and columns a face can hold at most.
    const auto side = [](std::int64_t aLength) { return static_cast<int>(std::min<std::int64_t>(aLength, MaxCubeSize)); };
    FHeldCells = QImage(side(FHeld->Width), side(FHeld->Height), QImage::Format_Grayscale8);
    FHeldCells.fill(0);
    for (const TFaceCell& cell : FHeld->Cells)
      if (cell.Row < FHeldCells.height() && cell.Column < FHeldCells.width())
        FHeldCells.scanLine(cell.Row)[cell.Column] = 255;
  }
  if (was != Holding()) emit HoldingChanged(Holding());
  emit PreviewChanged();
}

std::optional<TPastePreview> TPatternClipboard::Preview() const {
  if (!FHeld || !FPointer || FHeldCells.isNull() || !IsInCube(FModel.Size(), *FPointer)) return std::nullopt;
  return TPastePreview{*FPointer, FHeldCells};
}

QString TPatternClipboard::CopyGrid() const {
  QGuiApplication::clipboard()->setText(QString::fromStdString(GridText(FModel.Grid())));
  return tr("Copied the cube's cells as grid text (%1 lines a face)").arg(FModel.Size());
}

QString TPatternClipboard::CopyArea(const TFaceArea& anArea) const {
  const TCubeRules& rules = FModel.Rules();
  const TLifePattern pattern =
      LifePatternOfArea(FModel.Grid(), anArea, BirthSurvivalText(rules.Green, rules.UseCount8));
  QGuiApplication::clipboard()->setText(QString::fromStdString(RleText(pattern)));
  QString note = tr("Copied the selection as RLE: %1, %2 from face %3")
                     .arg(Cells(pattern.LiveCount()), Box(pattern.Width, pattern.Height))
                     .arg(anArea.Face);
  bool red = false;
  const TFaceArea area = ClippedArea(anArea, FModel.Size());
  for (int row = area.Row; row < area.Row + area.Height && !red; ++row)
    for (int column = area.Column; column < area.Column + area.Width && !red; ++column)
      red = FModel.Grid().Red({area.Face, row, column});
  if (red) note += tr("; its red layer is left out, as a Life pattern has one layer");
  return note;
}

}  // namespace tevix
