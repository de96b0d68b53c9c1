/*
 * Holds the cube's grid, rule strings and options, generation count and latest file name, and
 * emits one signal for each kind of change. Each setter except SetCells returns without a signal
 * when the value is unchanged.
 */
#include "cube_model.h"

#include <utility>

#include "cube_life.h"
#include "cube_state.h"

namespace tevix {

TCubeModel::TCubeModel(QObject* aParent) : QObject(aParent) {}

void TCubeModel::SetCells(TCubeGrid aGrid) {
  // Emits even for an unchanged grid, so listeners react to every assignment of cells.
  FNow.Grid = std::move(aGrid);
  emit CubeChanged();
}

void TCubeModel::SetRules(const QString& aGreen, const QString& aRed, const TCubeRules& aRules) {
  if (aGreen == FNow.RuleStrGreen && aRed == FNow.RuleStrRed && aRules == FRules) return;
  FNow.RuleStrGreen = aGreen;
  FNow.RuleStrRed = aRed;
  FNow.UseRedRule = aRules.UseRedRule;
  FNow.Use1ForMissing = aRules.Use1ForMissing;
  FNow.UseCount8 = aRules.UseCount8;
  FRules = aRules;
  emit RulesChanged();
}

void TCubeModel::SetGenerations(std::uint64_t aGenerations) {
  if (aGenerations == FNow.Generations) return;
  FNow.Generations = aGenerations;
  emit GenerationsChanged(aGenerations);
}

void TCubeModel::SetLatestFile(const QString& aFileName) {
  if (aFileName == FLatestFile) return;
  FLatestFile = aFileName;
  emit LatestFileChanged(aFileName);
}

// Converts a running cube into a grid by way of its state.
TCubeGrid GridOf(const TCubeLife& aCube) { return GridFromState(StateOf(aCube)); }

}  // namespace tevix
