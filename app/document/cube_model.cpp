#include "app/document/cube_model.h"

#include <utility>

#include "engine/cube/cube_life.h"
#include "engine/cube/cube_state.h"

namespace tevix {

TCubeModel::TCubeModel(QObject* aParent) : QObject(aParent) {}

TCubeModel::TBatch::TBatch(TCubeModel& aModel) : FModel(aModel) {
  if (FModel.FHeld++ == 0) {
    FModel.FPending = 0;
    FModel.FHeldSize = FModel.Size();
  }
}

TCubeModel::TBatch::~TBatch() {
  if (--FModel.FHeld > 0) return;
  const int pending = FModel.FPending;
  FModel.FPending = 0;
  if ((pending & SizeChange) != 0 && FModel.Size() != FModel.FHeldSize) emit FModel.SizeChanged(FModel.Size());
  if ((pending & CubeChange) != 0) emit FModel.CubeChanged();
  if ((pending & RulesChange) != 0) emit FModel.RulesChanged();
  if ((pending & GenerationsChange) != 0) emit FModel.GenerationsChanged(FModel.Generations());
  if ((pending & LatestFileChange) != 0) emit FModel.LatestFileChanged(FModel.LatestFile());
}

void TCubeModel::Tell(TChange aChange) {
  if (FHeld > 0) {
    FPending |= aChange;
    return;
  }
  switch (aChange) {
    case SizeChange: emit SizeChanged(Size()); break;
    case CubeChange: emit CubeChanged(); break;
    case RulesChange: emit RulesChanged(); break;
    case GenerationsChange: emit GenerationsChanged(Generations()); break;
    case LatestFileChange: emit LatestFileChanged(LatestFile()); break;
  }
}

void TCubeModel::SetCells(TCubeGrid aGrid) {
  const bool resized = aGrid.Size() != FNow.Grid.Size();
  FNow.Grid = std::move(aGrid);
  if (resized) Tell(SizeChange);
  Tell(CubeChange);
}

void TCubeModel::SetRules(const QString& aGreen, const QString& aRed, const TCubeRules& aRules) {
  if (aGreen == FNow.RuleStrGreen && aRed == FNow.RuleStrRed && aRules == FRules) return;
  FNow.RuleStrGreen = aGreen;
  FNow.RuleStrRed = aRed;
  FNow.UseRedRule = aRules.UseRedRule;
  FNow.Use1ForMissing = aRules.Use1ForMissing;
  FNow.UseCount8 = aRules.UseCount8;
  FRules = aRules;
  Tell(RulesChange);
}

void TCubeModel::SetGenerations(std::uint64_t aGenerations) {
  if (aGenerations == FNow.Generations) return;
  FNow.Generations = aGenerations;
  Tell(GenerationsChange);
}

void TCubeModel::SetLatestFile(const QString& aFileName) {
  if (aFileName == FLatestFile) return;
  FLatestFile = aFileName;
  Tell(LatestFileChange);
}

TCubeGrid GridOf(const TCubeLife& aCube) { return GridFromState(StateOf(aCube)); }

}  // namespace tevix
