#pragma once
// A horizontal track bar that carries a float value. The slider itself is
// integer, so the bar keeps the exact value it was given and shows the
// nearest step; a value set from code never comes back through
// ValueChanged, rounded or otherwise.

#include <QSlider>

namespace tevix {

class TFloatTrackBar : public QSlider {
  Q_OBJECT

 public:
  TFloatTrackBar(float aMin, float aMax, int aStepsPerUnit, QWidget* aParent = nullptr);

  [[nodiscard]] float Value() const { return FValue; }
  // Stores the value as given (no clamping) and moves the handle to the
  // nearest step, without emitting ValueChanged.
  void SetValue(float aValue);
  // The tooltip, aText's %1 the value shown to one decimal, kept up to date
  // however the value changes.
  void SetValueToolTip(const QString& aText);

 signals:
  // Only for changes the user makes with the mouse or the keyboard, also for
  // a pick of the step shown when the value held is another.
  void ValueChanged(float aValue);

 private:
  void SliderMoved(int aPosition);
  void ShowValueInToolTip();

  double FStepsPerUnit;  // slider positions per unit of value
  float FValue = 0.0f;
  QString FToolTip;
};

}  // namespace tevix
