#include "engine/grid/grid_areas.h"

#include <algorithm>

namespace tevix {

void ClearArea(TCubeGrid& aGrid, const TFaceArea& anArea) {
  const TFaceArea area = ClippedArea(anArea, aGrid.Size());
  for (int row = area.Row; row < area.Row + area.Height; ++row)
    for (int column = area.Column; column < area.Column + area.Width; ++column) {
      aGrid.SetGreen({area.Face, row, column}, false);
      aGrid.SetRed({area.Face, row, column}, false);
    }
}

TCubeGrid ResizedGrid(const TCubeGrid& aGrid, int aSize) {
  TCubeGrid resized(aSize);
  const int from = aGrid.Size();
  // Both sizes are even, so the margin is whole on either side.
  const int shift = (aSize - from) / 2;
  const int kept = std::min(from, aSize);
  const int first = std::max(0, -shift);  // the first old row and column kept
  for (int face = 0; face < FaceCountOfCube; ++face)
    for (int row = first; row < first + kept; ++row)
      for (int column = first; column < first + kept; ++column) {
        const TCellAddress old{face, row, column};
        const TCellAddress now{face, row + shift, column + shift};
        if (aGrid.Green(old)) resized.SetGreen(now, true);
        if (aGrid.Red(old)) resized.SetRed(now, true);
      }
  return resized;
}

}  // namespace tevix
