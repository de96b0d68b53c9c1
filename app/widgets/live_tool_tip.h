#pragma once
// A tooltip written when it is asked for, from what holds at that moment
// (how large the cells are on screen, say), rather than kept up to date.

#include <QString>

#include <functional>

class QWidget;

namespace tevix {

// aWidget's tooltip is aText() each time it shows; the helper lives as
// aWidget's child.
void SetLiveToolTip(QWidget* aWidget, std::function<QString()> aText);

}  // namespace tevix
