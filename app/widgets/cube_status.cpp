#include "app/widgets/cube_status.h"

#include "app/document/cube_model.h"
#include "app/document/generation_pace.h"
#include "engine/cube/cube_state.h"
#include "engine/cube/cube_step.h"
#include "engine/rules/rule_number.h"
#include "app/widgets/status_overlay.h"

namespace tevix {

TCubeStatus::TCubeStatus(const TCubeModel& aModel, TStatusOverlay& aLine, QObject* aParent)
    : QObject(aParent), FModel(aModel), FLine(aLine) {
  connect(&FModel, &TCubeModel::CubeChanged, this, &TCubeStatus::Show);
  connect(&FModel, &TCubeModel::RulesChanged, this, &TCubeStatus::ShowRules);
  connect(&FModel, &TCubeModel::GenerationsChanged, this, &TCubeStatus::Show);
  FNoteTimer.setSingleShot(true);
  FNoteTimer.setInterval(NoteMilliseconds);
  connect(&FNoteTimer, &QTimer::timeout, this, &TCubeStatus::ClearNote);
  ShowRules();
}

void TCubeStatus::Tell(const QString& aNote) { TellAbout(TTopic::None, aNote); }

void TCubeStatus::TellAbout(TTopic aTopic, const QString& aNote) {
  FTopic = aTopic;
  FLine.SetNote(aNote);
  FNoteTimer.start();
}

void TCubeStatus::Withdraw(TTopic aTopic) {
  if (aTopic == FTopic && aTopic != TTopic::None) ClearNote();
}

void TCubeStatus::ClearNote() {
  FTopic = TTopic::None;
  FLine.SetNote({});
  FNoteTimer.stop();
}

void TCubeStatus::KnowCycle(const TCycleVerdict& aVerdict) {
  if (FModel.Size() == DefaultCubeSize) {
    if (FCycle.Know(aVerdict)) FLine.SetVerdict(QString::fromStdString(FCycle.Text()));
  } else if (FGridCycle.Know(aVerdict)) {
    FLine.SetVerdict(QString::fromStdString(FGridCycle.Text()));
  }
}

std::optional<TCycleVerdict> TCubeStatus::Verdict() const {
  return FModel.Size() == DefaultCubeSize ? FCycle.Verdict() : FGridCycle.Verdict();
}

std::optional<std::uint64_t> TCubeStatus::CycleStart() const {
  return FModel.Size() == DefaultCubeSize ? FCycle.CycleStart() : FGridCycle.CycleStart();
}

const TStateTrail& TCubeStatus::Trail() const {
  return FModel.Size() == DefaultCubeSize ? FCycle.Trail() : FGridCycle.Trail();
}

void TCubeStatus::ShowRules() {
  const TCubeRules& rules = FModel.Rules();
  const auto notation = [&rules](TRuleNumber aRule) {
    return QString::fromStdString(BirthSurvivalText(aRule, rules.UseCount8));
  };
  FLine.SetRules(tr("Green rule %1 \u00B7 red rule %2 \u00B7 count 8 %3")
                     .arg(notation(rules.Green), rules.UseRedRule ? notation(rules.Red) : tr("off"),
                          rules.UseCount8 ? tr("on") : tr("off")));
  // A note told of the rules before is old news now.
  ClearNote();
  Show();
}

void TCubeStatus::SetCubeNote(const QString& aNote) { FLine.SetCubeNote(aNote); }

void TCubeStatus::FollowPace(const TGenerationPace& aPace) {
  FPace = &aPace;
  connect(FPace, &TGenerationPace::Changed, this, &TCubeStatus::ShowPace);
  ShowPace();
}

void TCubeStatus::ShowPace() {
  if (FPace != nullptr) FLine.SetPace(FPace->StatusText());
}

void TCubeStatus::PointAt(const TCellAddress& aCell) {
  FLine.SetPointer(tr("cell %1,%2,%3").arg(aCell.Face).arg(aCell.Row).arg(aCell.Column));
}

void TCubeStatus::PointAtNothing() { FLine.SetPointer({}); }

void TCubeStatus::Show() {
  // The rate measured changes with every frame.
  ShowPace();
  const TCubeGrid& grid = FModel.Grid();
  const std::uint64_t generation = FModel.Generations();
  FLine.SetCubeSize(grid.Size());
  FLine.SetCounts(generation, grid.GreenCount(), grid.RedCount());
  const TCubeRules& rules = FModel.Rules();
  bool restarted = false;
  if (grid.Size() == DefaultCubeSize) {
    // The cycle watch steps the cube of 96 cells.
    const TCubeSetup setup{RuleFromNumber(rules.Green), RuleFromNumber(rules.Red), rules.UseRedRule,
                           rules.Use1ForMissing, StateFromGrid(grid), rules.UseCount8,
                           rules.Green & Count8Bits, rules.Red & Count8Bits};
    if (FCycle.Show(generation, setup)) FLine.SetVerdict(QString::fromStdString(FCycle.Text()));
    restarted = FCycle.Restarted();
  } else {
    if (FGridCycle.Show(generation, rules, grid)) FLine.SetVerdict(QString::fromStdString(FGridCycle.Text()));
    restarted = FGridCycle.Restarted();
  }
  if (restarted) FLine.SetCubeNote(QString());
}

}  // namespace tevix
