#pragma once
// The keys of the views and what they save: V cycles the views, P saves a
// picture, G records an animation, K switches the colour-blind palette.
// Added to the window like its other actions, so the help panel lists them.

class QAction;
class QWidget;

namespace tevix {

struct TViewActions {
  QAction* NextView = nullptr;
  QAction* Picture = nullptr;
  QAction* Animation = nullptr;
  QAction* Palette = nullptr;
};

[[nodiscard]] TViewActions CreateViewActions(QWidget* aWindow);

}  // namespace tevix
