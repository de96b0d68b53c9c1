#include "app/workbench/cell_selection.h"

#include "app/document/cube_model.h"

namespace tevix {

TCellSelection::TCellSelection(const TCubeModel& aModel, QObject* aParent) : QObject(aParent), FModel(aModel) {
  connect(&FModel, &TCubeModel::SizeChanged, this, &TCellSelection::Clear);
}

void TCellSelection::Select(const TFaceArea& anArea) {
  const TFaceArea area = ClippedArea(anArea, FModel.Size());
  Set(area.Empty() ? std::nullopt : std::optional<TFaceArea>(area));
}

void TCellSelection::Clear() { Set(std::nullopt); }

void TCellSelection::Set(const std::optional<TFaceArea>& anArea) {
  if (anArea == FArea) return;
  FArea = anArea;
  emit Changed();
}

}  // namespace tevix
