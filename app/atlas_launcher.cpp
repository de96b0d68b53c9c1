#include "atlas_launcher.h"

#include "atlas_window.h"
#include "cube_model.h"
#include "cube_state.h"

namespace tevix {

TAtlasSetup AtlasSetupOf(const TCubeModel& aModel, bool aRedLayer) {
  const TCubeRules& rules = aModel.Rules();
  TAtlasSetup setup;
  setup.Start = StateFromGrid(aModel.Grid());
  setup.RedLayer = aRedLayer;
  setup.OtherRule = RuleThatRuns(aRedLayer ? rules.Green : rules.Red, rules.UseCount8);
  setup.CurrentRule = RuleThatRuns(aRedLayer ? rules.Red : rules.Green, rules.UseCount8);
  setup.UseRedRule = rules.UseRedRule;
  setup.Use1ForMissing = rules.Use1ForMissing;
  setup.UseCount8 = rules.UseCount8;
  return setup;
}

TAtlasWindow* OpenAtlas(const TCubeModel& aModel, bool aRedLayer, QWidget* aParent) {
  auto* atlas = new TAtlasWindow(AtlasSetupOf(aModel, aRedLayer), 0, aParent);
  atlas->setAttribute(Qt::WA_DeleteOnClose);
  atlas->show();
  return atlas;
}

}  // namespace tevix
