#pragma once
// Opens the rule atlas of one layer for the cube as the model shows it, in a
// window of its own that closes and deletes itself; the caller connects its
// RuleChosen to the command that changes the rule.

#include "atlas.h"

class QWidget;

namespace tevix {

class TAtlasWindow;
class TCubeModel;

// The atlas setup of the cube of size 4 as aModel shows it.
[[nodiscard]] TAtlasSetup AtlasSetupOf(const TCubeModel& aModel, bool aRedLayer);

// A shown atlas window over aParent, running.
TAtlasWindow* OpenAtlas(const TCubeModel& aModel, bool aRedLayer, QWidget* aParent);

}  // namespace tevix
