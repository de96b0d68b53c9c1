/*
 * Keeps the status overlay in step with the model: each cube, rule or generation signal refreshes
 * the size, the green and red counts and a cycle verdict. Cubes of DefaultCubeSize go through the
 * stepping cycle status, the others through the grid one.
 */
#include "cube_status.h"

#include "cube_model.h"
#include "cube_state.h"
#include "cube_step.h"
#include "rule_number.h"
#include "status_overlay.h"

namespace tevix {

TCubeStatus::TCubeStatus(const TCubeModel& aModel, TStatusOverlay& aLine, QObject* aParent)
    : QObject(aParent), FModel(aModel), FLine(aLine) {
  connect(&FModel, &TCubeModel::CubeChanged, this, &TCubeStatus::Show);
  connect(&FModel, &TCubeModel::RulesChanged, this, &TCubeStatus::Show);
  connect(&FModel, &TCubeModel::GenerationsChanged, this, &TCubeStatus::Show);
  // Called once here, so the line is filled before any signal arrives.
  Show();
}

void TCubeStatus::SetNote(const QString& aNote) { FLine.SetNote(aNote); }

void TCubeStatus::Show() {
  const TCubeGrid& grid = FModel.Grid();
  const std::uint64_t generation = FModel.Generations();
  FLine.SetCubeSize(grid.Size());
  FLine.SetCounts(generation, grid.GreenCount(), grid.RedCount());
  const TCubeRules& rules = FModel.Rules();
  bool restarted = false;
  if (grid.Size() == DefaultCubeSize) {
    // The cycle watch steps the cube of 96 cells.
    const TCubeSetup setup{RuleFromNumber(rules.Green), RuleFromNumber(rules.Red), rules.UseRedRule,
                           rules.Use1ForMissing, StateFromGrid(grid)};
    FCycle.Show(generation, setup);
    FLine.SetVerdict(QString::fromStdString(FCycle.Text()));
    restarted = FCycle.Restarted();
  } else {
    FGridCycle.Show(generation, rules, grid);
    FLine.SetVerdict(QString::fromStdString(FGridCycle.Text()));
    restarted = FGridCycle.Restarted();
  }
  // A restarted watch means an edit, load or rule change rather than a step, so the command's note
  // is cleared.
  if (restarted) FLine.SetNote(QString());
}

}  // namespace tevix
