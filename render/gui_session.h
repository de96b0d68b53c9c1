#pragma once
// Fonts and image plugins need a QGuiApplication, which programs without a
// window (the runner, the Python module) do not make for themselves.

#include <functional>

namespace tevix {

// Runs aPaint in the QGuiApplication there is, or in one made for it on the
// offscreen platform.
void RunWithGui(const std::function<void()>& aPaint);

}  // namespace tevix
