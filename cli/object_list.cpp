#include "cli/object_list.h"

#include "cli/messages.h"
#include "engine/surveys/objects.h"

namespace tevix::cli {

void PrintObjects(std::ostream& anOut, const TCubeGrid& aGrid, const TCubeRules& aRules) {
  const TObjectLimits limits;
  const TObjectSeparation found = FindObjects(aGrid, aRules, 0, limits);
  if (!found.Separable) {
    Warn("the green rule brings cells to life in empty space, so its " +
         Counted(aGrid.GreenCount(), "living cell") + " fall into no objects");
    return;
  }
  for (const TObjectCount& count : CountObjects(found)) anOut << count.Code << ' ' << count.Count << '\n';
  long long unsettled = 0;
  long long cells = 0;
  for (const TLifeObject& object : found.Objects)
    if (object.Class == TObjectClass::Unsettled) {
      ++unsettled;
      cells += static_cast<long long>(object.Cells.size());
    }
  if (unsettled > 0)
    Warn(Counted(unsettled, "object") + " of " + Counted(cells, "cell") + " unsettled: not back, nor moved, within " +
         Counted(limits.MaxPeriod, "generation"));
}

}  // namespace tevix::cli
