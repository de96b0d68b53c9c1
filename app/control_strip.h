#pragma once
// The strip of controls above the views, at its built positions, sizes and
// tab order, each control named as the window's setters and handlers name
// it (its objectName too). The window keeps the strip and binds the
// controls; the strip itself holds no state.

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tevix {

class TFloatTrackBar;

struct TControlStrip {
  static constexpr int Height = 124;

  QWidget* Panel1 = nullptr;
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
};

// Fills aPanel, made and placed by the window, with the strip's controls
// (aPanel becomes Panel1). The controls come after whatever the window made
// before them in the focus chain.
[[nodiscard]] TControlStrip BuildControlStrip(QWidget* aPanel);

}  // namespace tevix
