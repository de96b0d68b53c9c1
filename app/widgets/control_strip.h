#pragma once
// The strip of controls above the views, at its built positions, sizes and
// tab order, each control named as the window's setters and handlers name
// it (its objectName too). The window keeps the strip and binds the
// controls; the strip itself holds no state. Its text boxes keep Enter,
// which confirms what was typed, from the window's keys.

#include <QWidget>

#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tevix {

class TFloatTrackBar;
class TRateBox;
class TStepBox;

// The panel that holds the strip. While it is as wide as the built places
// need (BuiltWidth), every control stands at its built place and the panel
// is BuiltHeight high. Narrower, the rule fields get shorter and each control
// that would be cut off moves, with its label, into rows added below, so
// every control stays whole at any width the window allows.
class TStripPanel : public QWidget {
 public:
  static constexpr int BuiltHeight = 124;
  static constexpr int BuiltWidth = 641;

  explicit TStripPanel(QWidget* aParent);

  // Puts aControl at its built place, as a unit of its own.
  void Place(QWidget* aControl, const QRect& aBuilt);
  // aLabel moves with aControl wherever it goes.
  void Join(QWidget* aLabel, QWidget* aControl);
  // aField never moves; it gets shorter down to aMinimumWidth instead.
  void Stretch(QWidget* aField, int aMinimumWidth);

  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int aWidth) const override;
  [[nodiscard]] QSize sizeHint() const override { return {BuiltWidth, BuiltHeight}; }
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* anEvent) override;

 private:
  struct TUnit {
    std::vector<QWidget*> Controls;
    std::vector<QRect> Built;
    const QWidget* Stretching = nullptr;  // a field that never moves, only gets shorter
    int MinimumWidth = 0;                 // of that field
  };
  // Places the units for aWidth when aPlace is set; the height they take.
  int Arrange(int aWidth, bool aPlace) const;
  [[nodiscard]] TUnit* UnitOf(const QWidget* aControl);

  std::vector<TUnit> FUnits;
};

struct TControlStrip {
  TStripPanel* Panel1 = nullptr;
  QLabel* Label7 = nullptr;
  QLineEdit* EditRuleStrGreen = nullptr;
  QLabel* Label8 = nullptr;
  QLineEdit* EditRuleStrRed = nullptr;
  QLabel* Label4 = nullptr;
  TFloatTrackBar* TrackBarX = nullptr;
  QLabel* Label5 = nullptr;
  TFloatTrackBar* TrackBarY = nullptr;
  QLabel* Label6 = nullptr;
  TFloatTrackBar* TrackBarZ = nullptr;
  QCheckBox* CheckBoxShowNumbers = nullptr;
  QCheckBox* CheckBoxUseBackground = nullptr;
  QCheckBox* CheckBoxUseRedRule = nullptr;
  QCheckBox* CheckBoxUse1 = nullptr;
  QLabel* Label3 = nullptr;
  QDoubleSpinBox* SpinBoxDecimation = nullptr;
  QCheckBox* CheckBoxUseDecimation = nullptr;
  QLabel* LabelGenerations = nullptr;
  QLabel* Label2 = nullptr;
  TFloatTrackBar* TrackBarSpeed = nullptr;
  QPushButton* ButtonExit = nullptr;
  QPushButton* ButtonLoad = nullptr;
  QPushButton* ButtonSave = nullptr;
  QPushButton* ButtonReset = nullptr;
  QPushButton* ButtonRunStop = nullptr;
  QPushButton* ButtonClear = nullptr;
  // The pattern's pace, apart from the turning, beside "Evolve pattern".
  QLabel* LabelRate = nullptr;
  TRateBox* SpinBoxRate = nullptr;
  QLabel* LabelStep = nullptr;
  TStepBox* SpinBoxStep = nullptr;
};

// Fills aPanel, made and placed by the window, with the strip's controls
// (aPanel becomes Panel1). The controls come after whatever the window made
// before them in the focus chain.
[[nodiscard]] TControlStrip BuildControlStrip(TStripPanel* aPanel);

}  // namespace tevix
