#pragma once
// Opens the rule atlas of one layer for the cube as the model shows it, in a
// window of its own beside the main window that closes and deletes itself.
// It rings the layer's rule as the model changes it and says when the cube
// no longer is what the map was computed from; the caller connects its
// RuleChosen to the command that changes the rule.

#include <QPoint>
#include <QRect>
#include <QSize>

#include "engine/surveys/atlas.h"

class QWidget;

namespace tevix {

class TAtlasWindow;
class TCubeModel;

// The atlas setup of the cube of size 4 as aModel shows it.
[[nodiscard]] TAtlasSetup AtlasSetupOf(const TCubeModel& aModel, bool aRedLayer);

// Where a window of outer size aSize goes beside aMain (outer bounds) on
// aScreen: to its right, else to its left, else over the lower part of the
// screen's right side, below aKeepClear (the main window's controls).
[[nodiscard]] QPoint PlaceBeside(QRect aMain, QSize aSize, QRect aScreen, QRect aKeepClear);

// A shown atlas window beside aParent, running; aKeepClear is what it must
// not cover, in aParent's coordinates.
TAtlasWindow* OpenAtlas(const TCubeModel& aModel, bool aRedLayer, QWidget* aParent, QRect aKeepClear = {});

}  // namespace tevix
