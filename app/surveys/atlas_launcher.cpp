#include "app/surveys/atlas_launcher.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "app/surveys/atlas_window.h"
#include "app/document/cube_model.h"
#include "engine/cube/cube_state.h"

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

QPoint PlaceBeside(QRect aMain, QSize aSize, QRect aScreen, QRect aKeepClear) {
  constexpr int Gap = 8;
  const int top = std::clamp(aMain.top(), aScreen.top(), std::max(aScreen.top(), aScreen.bottom() + 1 - aSize.height()));
  if (aMain.right() + Gap + aSize.width() <= aScreen.right() + 1) return {aMain.right() + 1 + Gap, top};
  if (aMain.left() - Gap - aSize.width() >= aScreen.left()) return {aMain.left() - Gap - aSize.width(), top};
  const int below = std::max(aKeepClear.bottom() + 1 + Gap, aScreen.bottom() + 1 - aSize.height());
  return {std::max(aScreen.left(), aScreen.right() + 1 - aSize.width()),
          std::clamp(below, aScreen.top(), std::max(aScreen.top(), aScreen.bottom() + 1 - aSize.height()))};
}

TAtlasWindow* OpenAtlas(const TCubeModel& aModel, bool aRedLayer, QWidget* aParent, QRect aKeepClear) {
  auto* atlas = new TAtlasWindow(AtlasSetupOf(aModel, aRedLayer), 0, aParent);
  atlas->setAttribute(Qt::WA_DeleteOnClose);

  // A change of the layer's own rule only moves the ring; any other change
  // of what the map was run from makes it out of date.
  const auto follow = [atlas, &aModel, aRedLayer] {
    if (aModel.Size() != 4) {
      atlas->SetOutOfDate(true);
      return;
    }
    const TAtlasSetup now = AtlasSetupOf(aModel, aRedLayer);
    atlas->SetCurrentRule(now.CurrentRule);
    TAtlasSetup mapped = atlas->Setup();
    mapped.CurrentRule = now.CurrentRule;
    atlas->SetOutOfDate(!(mapped == now));
  };
  QObject::connect(&aModel, &TCubeModel::CubeChanged, atlas, follow);
  QObject::connect(&aModel, &TCubeModel::RulesChanged, atlas, follow);
  QObject::connect(atlas, &TAtlasWindow::RecomputeWanted, &aModel, [atlas, &aModel, aRedLayer] {
    if (aModel.Size() == 4) atlas->Recompute(AtlasSetupOf(aModel, aRedLayer));
  });

  if (aParent != nullptr) {
    const QWidget* main = aParent->window();
    const QRect screen = main->screen()->availableGeometry();
    const QRect keep(main->mapToGlobal(aKeepClear.topLeft()), aKeepClear.size());
    // The frame is not known before it is shown: the main window's stands in.
    const QSize frame = main->frameGeometry().size() - main->geometry().size();
    const QPoint at = PlaceBeside(main->frameGeometry(), atlas->sizeHint() + frame, screen, keep);
    atlas->move(at);
  }
  atlas->show();
  return atlas;
}

}  // namespace tevix
