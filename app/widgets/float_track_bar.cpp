#include "app/widgets/float_track_bar.h"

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
  // A value set beyond the range shows at the nearest end; the user picking
  // that end moves nothing, so no valueChanged comes: report the pick here.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int) {
    if (sliderPosition() == value() && !(static_cast<double>(FValue) == value() / FStepsPerUnit))
      SliderMoved(value());
  });
}

void TFloatTrackBar::SetValue(float aValue) {
  FValue = aValue;
  const QSignalBlocker blocker(this);
  const double position = static_cast<double>(aValue) * FStepsPerUnit;
  setValue(std::isfinite(position) ? static_cast<int>(std::lround(std::clamp(position, -1e9, 1e9))) : 0);
  ShowValueInToolTip();
}

void TFloatTrackBar::SetValueToolTip(const QString& aText) {
  FToolTip = aText;
  ShowValueInToolTip();
}

void TFloatTrackBar::ShowValueInToolTip() {
  if (!FToolTip.isEmpty()) setToolTip(FToolTip.arg(static_cast<double>(FValue), 0, 'f', 1));
}

void TFloatTrackBar::SliderMoved(int aPosition) {
  FValue = static_cast<float>(aPosition / FStepsPerUnit);
  ShowValueInToolTip();
  emit ValueChanged(FValue);
}

}  // namespace tevix
