#pragma once
// The two boxes of the pattern's pace (generation_pace.h) in the control
// strip: the rate in generations a second, written "dec" at its lowest and
// "max" at its highest, its arrows stepping along the pace's ladder; and
// the step, which holds the exponent k but shows 2^k, the generations a frame.

#include <QSpinBox>

namespace tevix {

class TRateBox : public QSpinBox {
 public:
  explicit TRateBox(QWidget* aParent);

  void stepBy(int aSteps) override;

 protected:
  [[nodiscard]] QString textFromValue(int aValue) const override;
  [[nodiscard]] int valueFromText(const QString& aText) const override;
  [[nodiscard]] QValidator::State validate(QString& aText, int& aPosition) const override;
  [[nodiscard]] StepEnabled stepEnabled() const override;
};

class TStepBox : public QSpinBox {
 public:
  explicit TStepBox(QWidget* aParent);

 protected:
  [[nodiscard]] QString textFromValue(int aValue) const override;
  [[nodiscard]] int valueFromText(const QString& aText) const override;
  [[nodiscard]] QValidator::State validate(QString& aText, int& aPosition) const override;
};

}  // namespace tevix
