/*
 * Builds the control strip on a panel the window supplies. It fixes the panel's height and font,
 * then creates each label, edit, track bar, check box, spin box and button as a child of the panel
 * at fixed coordinates, and returns their pointers in a TControlStrip. The panel, as parent, keeps
 * the widgets alive; the struct only points at them. Focus order is chained last, once every
 * control exists.
 */
#include "control_strip.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>

#include "float_track_bar.h"

namespace tevix {

TControlStrip BuildControlStrip(QWidget* aPanel) {
  TControlStrip s;
  s.Panel1 = aPanel;
  QWidget* panel = s.Panel1;
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFixedHeight(TControlStrip::Height);
  // The font is set on the panel before any child is made, so each child takes the 11-pixel size
  // from its parent unless it sets its own.
  QFont small = panel->font();
  small.setPixelSize(11);
  panel->setFont(small);

  // Sets the objectName and absolute geometry, then hands back the same pointer typed as it was
  // passed (auto*), so callers can store the concrete type, such as QLineEdit*, straight into the
  // struct.
  const auto place = [](auto* aWidget, const char* aName, int x, int y, int w, int h) {
    aWidget->setObjectName(QString::fromLatin1(aName));
    aWidget->setGeometry(x, y, w, h);
    return aWidget;
  };
  const auto label = [&](const char* aName, const QString& aText, int x, int y, int w, int h) {
    return place(new QLabel(aText, panel), aName, x, y, w, h);
  };
  const auto check = [&](const char* aName, const QString& aText, int x, int y, int w) {
    return place(new QCheckBox(aText, panel), aName, x, y, w, 19);
  };
  // Buttons share one row at y 100, 57 wide and 19 high; only x differs, stepping by about 60 from
  // 280 to 582.
  const auto button = [&](const char* aName, const QString& aText, int x) {
    return place(new QPushButton(aText, panel), aName, x, 100, 57, 19);
  };

  s.Label7 = label("Label7", QStringLiteral("Green rule"), 2, 10, 58, 17);
  s.EditRuleStrGreen = place(new QLineEdit(panel), "EditRuleStrGreen", 62, 7, 519, 22);
  s.Label8 = label("Label8", QStringLiteral("Red rule"), 2, 34, 58, 17);
  s.EditRuleStrRed = place(new QLineEdit(panel), "EditRuleStrRed", 62, 31, 519, 22);
  s.Label4 = label("Label4", QStringLiteral("X"), 2, 60, 11, 19);
  s.TrackBarX = place(new TFloatTrackBar(0.0f, 360.0f, 10, panel), "TrackBarX", 17, 60, 100, 19);
  s.Label5 = label("Label5", QStringLiteral("Y"), 2, 81, 11, 19);
  s.TrackBarY = place(new TFloatTrackBar(0.0f, 360.0f, 10, panel), "TrackBarY", 17, 81, 100, 19);
  s.Label6 = label("Label6", QStringLiteral("Z"), 2, 102, 11, 19);
  s.TrackBarZ = place(new TFloatTrackBar(0.0f, 360.0f, 10, panel), "TrackBarZ", 17, 102, 100, 19);
  s.CheckBoxShowNumbers = check("CheckBoxShowNumbers", QStringLiteral("use numbers"), 166, 60, 103);
  s.CheckBoxUseBackground = check("CheckBoxUseBackground", QStringLiteral("use background"), 266, 60, 114);
  s.CheckBoxUseRedRule = check("CheckBoxUseRedRule", QStringLiteral("use red rule"), 394, 60, 97);
  s.CheckBoxUse1 = check("CheckBoxUse1", QStringLiteral("1 for missing"), 490, 60, 97);
  s.Label3 = label("Label3", QStringLiteral(" dec: "), 126, 81, 32, 19);
  // A double spin box shown with zero decimals and limited to 1..99, starting at 1, so it acts as
  // a whole-number setting.
  s.SpinBoxDecimation = place(new QDoubleSpinBox(panel), "SpinBoxDecimation", 169, 81, 68, 19);
  s.SpinBoxDecimation->setDecimals(0);
  s.SpinBoxDecimation->setRange(1, 99);
  s.SpinBoxDecimation->setValue(1);
  s.CheckBoxUseDecimation = check("CheckBoxUseDecimation", QStringLiteral("Evolve pattern"), 239, 81, 110);
  s.LabelGenerations = label("LabelGenerations", QStringLiteral("1234567890"), 565, 75, 72, 19);
  // Right alignment keeps the count's last digit at the label's right edge as digits are added.
  s.LabelGenerations->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  s.Label2 = label("Label2", QStringLiteral(" speed: "), 126, 102, 43, 19);
  s.TrackBarSpeed = place(new TFloatTrackBar(-10.0f, 10.0f, 10, panel), "TrackBarSpeed", 169, 102, 100, 19);
  s.ButtonExit = button("ButtonExit", QStringLiteral("E&xit"), 280);
  s.ButtonLoad = button("ButtonLoad", QStringLiteral("&Load"), 341);
  s.ButtonSave = button("ButtonSave", QStringLiteral("&Save"), 401);
  s.ButtonReset = button("ButtonReset", QStringLiteral("Res&et"), 461);
  s.ButtonRunStop = button("ButtonRunStop", QStringLiteral("&Rotate"), 522);
  s.ButtonClear = button("ButtonClear", QStringLiteral("&Clear"), 582);

  // Focus moves in this list's order, not the on-screen layout: the buttons from right to left
  // first, then the check boxes, the track bars, the spin box and the two rule edits.
  QWidget* const tabOrder[] = {s.ButtonClear,         s.ButtonRunStop,         s.ButtonReset,
                               s.ButtonSave,          s.ButtonLoad,            s.ButtonExit,
                               s.CheckBoxUseDecimation, s.CheckBoxUseBackground, s.CheckBoxUse1,
                               s.CheckBoxUseRedRule,  s.CheckBoxShowNumbers,   s.TrackBarSpeed,
                               s.TrackBarY,           s.TrackBarZ,             s.TrackBarX,
                               s.SpinBoxDecimation,   s.EditRuleStrGreen,      s.EditRuleStrRed};
  // Each neighbouring pair is linked, starting at index 1 so that i - 1 is valid; the 18 entries
  // give 17 links.
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
  return s;
}

}  // namespace tevix
