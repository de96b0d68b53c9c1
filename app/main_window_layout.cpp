// The window's layout: the control strip at the built positions, sizes and
// tab order, and the 3D viewport below it.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "float_track_bar.h"
#include "main_window.h"
#include "viewport3d.h"

namespace tevix {

// Every control of the strip is placed at a fixed pixel position inside Panel1; only the strip and
// the viewport are arranged by the vertical layout.
void TForm3DMain::BuildLayout() {
  setWindowTitle(QStringLiteral("Tevix 3D"));
  // The starting size; the layout then gives all height beyond the strip to the viewport.
  resize(ClientWidth, ClientHeight);

  auto* layout = new QVBoxLayout(this);
  // No margins or spacing, so the strip sits flush on top of the viewport.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  // The strip's height is fixed, so resizing the window resizes only the viewport, which has
  // stretch 1 below.
  Panel1->setFixedHeight(PanelHeight);
  QFont small = Panel1->font();
  // The 11-pixel font is set on the strip, and the controls created in it inherit it unless they
  // set their own.
  small.setPixelSize(11);
  Panel1->setFont(small);
  layout->addWidget(Panel1);

  Viewport3D = new TViewport3D(this);
  Viewport3D->setObjectName(QStringLiteral("Viewport3D"));
  layout->addWidget(Viewport3D, 1);

  // Sets the name and the geometry in Panel1's coordinates without a layout, and returns the
  // widget with its own type so it can be stored in the typed member.
  const auto place = [this](auto* aWidget, const char* aName, int x, int y, int w, int h) {
    aWidget->setObjectName(QString::fromLatin1(aName));
    aWidget->setGeometry(x, y, w, h);
    return aWidget;
  };
  const auto label = [&](const char* aName, const QString& aText, int x, int y, int w, int h) {
    return place(new QLabel(aText, Panel1), aName, x, y, w, h);
  };
  const auto check = [&](const char* aName, const QString& aText, int x, int y, int w) {
    return place(new QCheckBox(aText, Panel1), aName, x, y, w, 19);
  };
  // Every button lies on y = 100 at 57x19; only x differs, for example Exit at 280 and Load at
  // 341.
  const auto button = [&](const char* aName, const QString& aText, int x) {
    return place(new QPushButton(aText, Panel1), aName, x, 100, 57, 19);
  };

  Label7 = label("Label7", QStringLiteral("Green rule"), 2, 10, 58, 17);
  EditRuleStrGreen = place(new QLineEdit(Panel1), "EditRuleStrGreen", 62, 7, 519, 22);
  Label8 = label("Label8", QStringLiteral("Red rule"), 2, 34, 58, 17);
  EditRuleStrRed = place(new QLineEdit(Panel1), "EditRuleStrRed", 62, 31, 519, 22);
  Label4 = label("Label4", QStringLiteral("X"), 2, 60, 11, 19);
  TrackBarX = place(new TFloatTrackBar(0.0f, 360.0f, 10, Panel1), "TrackBarX", 17, 60, 100, 19);
  Label5 = label("Label5", QStringLiteral("Y"), 2, 81, 11, 19);
  TrackBarY = place(new TFloatTrackBar(0.0f, 360.0f, 10, Panel1), "TrackBarY", 17, 81, 100, 19);
  Label6 = label("Label6", QStringLiteral("Z"), 2, 102, 11, 19);
  TrackBarZ = place(new TFloatTrackBar(0.0f, 360.0f, 10, Panel1), "TrackBarZ", 17, 102, 100, 19);
  CheckBoxShowNumbers = check("CheckBoxShowNumbers", QStringLiteral("use numbers"), 166, 60, 103);
  CheckBoxUseBackground = check("CheckBoxUseBackground", QStringLiteral("use background"), 266, 60, 114);
  CheckBoxUseRedRule = check("CheckBoxUseRedRule", QStringLiteral("use red rule"), 394, 60, 97);
  CheckBoxUse1 = check("CheckBoxUse1", QStringLiteral("1 for missing"), 490, 60, 97);
  Label3 = label("Label3", QStringLiteral(" dec: "), 126, 81, 32, 19);
  // With no decimals this box acts as a whole-number field from 1 to 99, starting at 1.
  SpinBoxDecimation = place(new QDoubleSpinBox(Panel1), "SpinBoxDecimation", 169, 81, 68, 19);
  SpinBoxDecimation->setDecimals(0);
  SpinBoxDecimation->setRange(1, 99);
  SpinBoxDecimation->setValue(1);
  CheckBoxUseDecimation = check("CheckBoxUseDecimation", QStringLiteral("Evolve pattern"), 239, 81, 110);
  // The starting text is ten digits, right-aligned so that the count stays against the right edge
  // of the 72-pixel label.
  LabelGenerations = label("LabelGenerations", QStringLiteral("1234567890"), 565, 75, 72, 19);
  LabelGenerations->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label2 = label("Label2", QStringLiteral(" speed: "), 126, 102, 43, 19);
  // The same -10 to 10 range that ChangeSpeedBy clamps to; the two must change together.
  TrackBarSpeed = place(new TFloatTrackBar(-10.0f, 10.0f, 10, Panel1), "TrackBarSpeed", 169, 102, 100, 19);
  ButtonExit = button("ButtonExit", QStringLiteral("E&xit"), 280);
  ButtonLoad = button("ButtonLoad", QStringLiteral("&Load"), 341);
  ButtonSave = button("ButtonSave", QStringLiteral("&Save"), 401);
  ButtonReset = button("ButtonReset", QStringLiteral("Res&et"), 461);
  ButtonRunStop = button("ButtonRunStop", QStringLiteral("&Rotate"), 522);
  ButtonClear = button("ButtonClear", QStringLiteral("&Clear"), 582);

  // The order runs along the button row from right to left, then through the check boxes, the
  // track bars and the decimation box, and ends at the two rule edits.
  const QWidget* tabOrder[] = {ButtonClear,         ButtonRunStop,         ButtonReset,
                               ButtonSave,          ButtonLoad,            ButtonExit,
                               CheckBoxUseDecimation, CheckBoxUseBackground, CheckBoxUse1,
                               CheckBoxUseRedRule,  CheckBoxShowNumbers,   TrackBarSpeed,
                               TrackBarY,           TrackBarZ,             TrackBarX,
                               SpinBoxDecimation,   EditRuleStrGreen,      EditRuleStrRed};
  // Each adjacent pair is chained, so 18 widgets give 17 calls; the const_cast is needed because
  // setTabOrder takes non-const pointers.
  for (std::size_t i = 1; i < std::size(tabOrder); ++i)
    setTabOrder(const_cast<QWidget*>(tabOrder[i - 1]), const_cast<QWidget*>(tabOrder[i]));

  // StrongFocus lets the viewport take focus by both tab and click, and focusing it here sends the
  // first key presses to the 3D view.
  Viewport3D->setFocusPolicy(Qt::StrongFocus);
  Viewport3D->setFocus();
}

}  // namespace tevix
