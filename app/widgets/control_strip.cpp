#include "app/widgets/control_strip.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>

#include "app/widgets/float_track_bar.h"
#include "app/widgets/pace_boxes.h"

namespace tevix {

namespace {

constexpr int Margin = 2;     // from the panel's sides
constexpr int Gap = 4;        // between units in an added row
constexpr int RowHeight = 21;  // of an added row

}  // namespace

TStripPanel::TStripPanel(QWidget* aParent) : QWidget(aParent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

TStripPanel::TUnit* TStripPanel::UnitOf(const QWidget* aControl) {
  for (TUnit& unit : FUnits)
    if (std::find(unit.Controls.begin(), unit.Controls.end(), aControl) != unit.Controls.end()) return &unit;
  return nullptr;
}

void TStripPanel::Place(QWidget* aControl, const QRect& aBuilt) {
  aControl->setGeometry(aBuilt);
  FUnits.push_back({{aControl}, {aBuilt}});
}

void TStripPanel::Join(QWidget* aLabel, QWidget* aControl) {
  TUnit* label = UnitOf(aLabel);
  TUnit* control = UnitOf(aControl);
  if (label == nullptr || control == nullptr || label == control) return;
  control->Controls.insert(control->Controls.end(), label->Controls.begin(), label->Controls.end());
  control->Built.insert(control->Built.end(), label->Built.begin(), label->Built.end());
  FUnits.erase(FUnits.begin() + (label - FUnits.data()));
}

void TStripPanel::Stretch(QWidget* aField, int aMinimumWidth) {
  if (TUnit* unit = UnitOf(aField)) {
    unit->Stretching = aField;
    unit->MinimumWidth = aMinimumWidth;
  }
}

int TStripPanel::Arrange(int aWidth, bool aPlace) const {
  const int right = aWidth - Margin;  // no control reaches past it
  int x = Margin;
  int y = BuiltHeight;
  bool added = false;  // a row below the built strip is in use
  for (const TUnit& unit : FUnits) {
    QRect bounds;
    for (const QRect& built : unit.Built) bounds |= built;
    if (unit.Stretching != nullptr) {
      if (aPlace)
        for (std::size_t i = 0; i < unit.Controls.size(); ++i) {
          QRect place = unit.Built[i];
          if (unit.Controls[i] == unit.Stretching)
            place.setWidth(std::max(unit.MinimumWidth, std::min(right - place.left(), place.width())));
          unit.Controls[i]->setGeometry(place);
        }
      continue;
    }
    QPoint offset;
    if (bounds.right() >= right) {
      if (added && x + bounds.width() > right) {
        x = Margin;
        y += RowHeight;
      }
      offset = QPoint(x, y + 1) - bounds.topLeft();
      x += bounds.width() + Gap;
      added = true;
    }
    if (aPlace)
      for (std::size_t i = 0; i < unit.Controls.size(); ++i) unit.Controls[i]->setGeometry(unit.Built[i].translated(offset));
  }
  return added ? y + RowHeight + Margin : BuiltHeight;
}

int TStripPanel::heightForWidth(int aWidth) const { return Arrange(aWidth, false); }

QSize TStripPanel::minimumSizeHint() const {
  // A unit that moves needs its own width; a field, its place and its least width.
  int widest = 0;
  for (const TUnit& unit : FUnits) {
    QRect bounds;
    for (std::size_t i = 0; i < unit.Controls.size(); ++i) {
      QRect built = unit.Built[i];
      if (unit.Controls[i] == unit.Stretching) built.setWidth(unit.MinimumWidth);
      bounds |= built;
    }
    widest = std::max(widest, unit.Stretching != nullptr ? bounds.right() + 1 - Margin : bounds.width());
  }
  const int width = widest + 2 * Margin;
  return {width, heightForWidth(width)};
}

void TStripPanel::resizeEvent(QResizeEvent* anEvent) {
  QWidget::resizeEvent(anEvent);
  Arrange(width(), true);
}

namespace {

// Enter in a text box confirms what was typed there; the window's own
// Enter (the pattern's run) waits until the box gives the keys back.
class TKeepEnter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* anEvent) override {
    if (anEvent->type() == QEvent::ShortcutOverride) {
      const int key = static_cast<QKeyEvent*>(anEvent)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        anEvent->accept();
        return true;
      }
    }
    return QObject::eventFilter(aWatched, anEvent);
  }
};

// Every control says what it does; a label says what its control does. The
// rule fields' own tooltips tell how a rule is written.
void SetToolTips(const TControlStrip& s) {
  const auto tip = [](QWidget* aControl, const QString& aText, QWidget* aLabel = nullptr) {
    aControl->setToolTip(aText);
    if (aLabel != nullptr) aLabel->setToolTip(aText);
  };
  s.Label7->setToolTip(QObject::tr("The rule of the green layer"));
  s.Label8->setToolTip(QObject::tr("The rule of the red layer"));
  const struct {
    TFloatTrackBar* Bar;
    QLabel* Label;
    QString Axis;
  } angles[] = {{s.TrackBarX, s.Label4, QStringLiteral("X")},
                {s.TrackBarY, s.Label5, QStringLiteral("Y")},
                {s.TrackBarZ, s.Label6, QStringLiteral("Z")}};
  for (const auto& angle : angles) {
    angle.Bar->SetValueToolTip(QObject::tr("Turn about %1: %2\u00B0").arg(angle.Axis, QStringLiteral("%1")));
    angle.Label->setToolTip(QObject::tr("The cube's turn about its %1 axis").arg(angle.Axis));
  }
  s.TrackBarSpeed->SetValueToolTip(QObject::tr("Turning speed: %1 (+ and - keys; below 0 the other way)"));
  s.Label2->setToolTip(QObject::tr("How fast the cube turns while it rotates"));
  // "use numbers" says what it shows at the cube's size and zoom (cell_labels.h).
  tip(s.CheckBoxUseBackground, QObject::tr("Paint the faces over the background picture, when there is one"));
  tip(s.CheckBoxUseRedRule, QObject::tr("Run the red layer's rule each generation"));
  tip(s.CheckBoxUse1, QObject::tr("Corner cells, which have 7 neighbours, count the missing eighth as living"));
  tip(s.SpinBoxDecimation, QObject::tr("While rotating, one generation every this many turning steps"), s.Label3);
  tip(s.CheckBoxUseDecimation, QObject::tr("Run generations while the cube rotates"));
  tip(s.SpinBoxRate,
      QObject::tr("Generations a second while the pattern runs (. and , keys): dec, one frame every dec turning "
                  "ticks; max, as fast as the cube allows. Enter runs the pattern with the cube standing still."),
      s.LabelRate);
  tip(s.SpinBoxStep, QObject::tr("Generations a frame, 2 to the power of k (* and / keys): each frame the views "
                                 "show skips those between"),
      s.LabelStep);
  tip(s.LabelGenerations, QObject::tr("Generations run since the pattern was loaded, reset or cleared"));
  tip(s.ButtonExit, QObject::tr("Quit (Ctrl+Q)"));
  tip(s.ButtonLoad, QObject::tr("Load rules, options and pattern from a settings file (Ctrl+O)"));
  tip(s.ButtonSave, QObject::tr("Save the rules, options and pattern to a settings file (Ctrl+S)"));
  tip(s.ButtonReset, QObject::tr("Load the latest settings file again"));
  tip(s.ButtonRunStop, QObject::tr("Start or stop the cube rotating (Space)"));
  tip(s.ButtonClear, QObject::tr("Clear the cube: every cell dead, green and red (Delete)"));
}

}  // namespace

TControlStrip BuildControlStrip(TStripPanel* aPanel) {
  TControlStrip s;
  s.Panel1 = aPanel;
  TStripPanel* panel = s.Panel1;
  panel->setObjectName(QStringLiteral("Panel1"));
  QFont small = panel->font();
  small.setPixelSize(11);
  panel->setFont(small);

  const auto place = [panel](auto* aWidget, const char* aName, int x, int y, int w, int h) {
    aWidget->setObjectName(QString::fromLatin1(aName));
    panel->Place(aWidget, QRect(x, y, w, h));
    return aWidget;
  };
  const auto label = [&](const char* aName, const QString& aText, int x, int y, int w, int h) {
    return place(new QLabel(aText, panel), aName, x, y, w, h);
  };
  const auto check = [&](const char* aName, const QString& aText, int x, int y, int w) {
    return place(new QCheckBox(aText, panel), aName, x, y, w, 19);
  };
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
  s.SpinBoxDecimation = place(new QDoubleSpinBox(panel), "SpinBoxDecimation", 169, 81, 68, 19);
  s.SpinBoxDecimation->setDecimals(0);
  s.SpinBoxDecimation->setRange(1, 99);
  s.SpinBoxDecimation->setValue(1);
  s.CheckBoxUseDecimation = check("CheckBoxUseDecimation", QStringLiteral("Evolve pattern"), 239, 81, 110);
  s.LabelGenerations = label("LabelGenerations", QStringLiteral("1234567890"), 565, 75, 72, 19);
  s.LabelGenerations->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  s.Label2 = label("Label2", QStringLiteral(" speed: "), 126, 102, 43, 19);
  s.TrackBarSpeed = place(new TFloatTrackBar(-10.0f, 10.0f, 10, panel), "TrackBarSpeed", 169, 102, 100, 19);
  s.ButtonExit = button("ButtonExit", QStringLiteral("E&xit"), 280);
  s.ButtonLoad = button("ButtonLoad", QStringLiteral("&Load"), 341);
  s.ButtonSave = button("ButtonSave", QStringLiteral("&Save"), 401);
  s.ButtonReset = button("ButtonReset", QStringLiteral("Res&et"), 461);
  s.ButtonRunStop = button("ButtonRunStop", QStringLiteral("&Rotate"), 522);
  s.ButtonClear = button("ButtonClear", QStringLiteral("&Clear"), 582);
  s.LabelRate = label("LabelRate", QStringLiteral("gen/s:"), 354, 81, 34, 19);
  s.SpinBoxRate = place(new TRateBox(panel), "SpinBoxRate", 389, 81, 56, 19);
  s.LabelStep = label("LabelStep", QStringLiteral("step:"), 452, 81, 28, 19);
  s.SpinBoxStep = place(new TStepBox(panel), "SpinBoxStep", 481, 81, 62, 19);
  SetToolTips(s);
  // Labels stay beside their controls; the rule fields keep room for a rule's start.
  panel->Join(s.Label7, s.EditRuleStrGreen);
  panel->Join(s.Label8, s.EditRuleStrRed);
  panel->Join(s.Label4, s.TrackBarX);
  panel->Join(s.Label5, s.TrackBarY);
  panel->Join(s.Label6, s.TrackBarZ);
  panel->Join(s.Label3, s.SpinBoxDecimation);
  panel->Join(s.Label2, s.TrackBarSpeed);
  panel->Join(s.LabelRate, s.SpinBoxRate);
  panel->Join(s.LabelStep, s.SpinBoxStep);
  panel->Stretch(s.EditRuleStrGreen, 150);
  panel->Stretch(s.EditRuleStrRed, 150);

  QWidget* const tabOrder[] = {s.ButtonClear,         s.ButtonRunStop,         s.ButtonReset,
                               s.ButtonSave,          s.ButtonLoad,            s.ButtonExit,
                               s.CheckBoxUseDecimation, s.CheckBoxUseBackground, s.CheckBoxUse1,
                               s.CheckBoxUseRedRule,  s.CheckBoxShowNumbers,   s.TrackBarSpeed,
                               s.TrackBarY,           s.TrackBarZ,             s.TrackBarX,
                               s.SpinBoxDecimation,   s.EditRuleStrGreen,      s.EditRuleStrRed,
                               s.SpinBoxRate,         s.SpinBoxStep};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
  auto* keepEnter = new TKeepEnter(panel);
  for (QWidget* field : panel->findChildren<QWidget*>())
    if (qobject_cast<QLineEdit*>(field) != nullptr || qobject_cast<QAbstractSpinBox*>(field) != nullptr)
      field->installEventFilter(keepEnter);
  return s;
}

}  // namespace tevix
