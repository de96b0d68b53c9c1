/*
 * Shows a float on an integer slider at FStepsPerUnit positions per unit. SetValue moves the
 * slider silently, and a user's move is turned back into a float and sent out as ValueChanged.
 */
#include "float_track_bar.h"

#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace tevix {

TFloatTrackBar::TFloatTrackBar(float aMin, float aMax, int aStepsPerUnit, QWidget* aParent)
    : QSlider(Qt::Horizontal, aParent), FStepsPerUnit(aStepsPerUnit) {
  const auto steps = static_cast<float>(aStepsPerUnit);
  setRange(static_cast<int>(std::lround(aMin * steps)), static_cast<int>(std::lround(aMax * steps)));
  setSingleStep(1);
  setPageStep(aStepsPerUnit);
  connect(this, &QSlider::valueChanged, this, &TFloatTrackBar::SliderMoved);
}

void TFloatTrackBar::SetValue(float aValue) {
  FValue = aValue;
  const QSignalBlocker blocker(this);
  const double position = static_cast<double>(aValue) * FStepsPerUnit;
  // A non-finite position shows as 0. A finite one is clamped to ±1e9 so the int conversion cannot
  // overflow. The blocker keeps this move from coming back as ValueChanged.
  setValue(std::isfinite(position) ? static_cast<int>(std::lround(std::clamp(position, -1e9, 1e9))) : 0);
}

void TFloatTrackBar::SliderMoved(int aPosition) {
  FValue = static_cast<float>(aPosition / FStepsPerUnit);
  emit ValueChanged(FValue);
}

}  // namespace tevix
