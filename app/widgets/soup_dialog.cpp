#include "app/widgets/soup_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace tevix {

std::optional<TSoupChoice> AskSoup(QWidget* aParent, const TSoupChoice& aDefault) {
  QDialog dialog(aParent);
  dialog.setObjectName(QStringLiteral("SoupDialog"));
  dialog.setWindowTitle(QObject::tr("Random fill"));
  auto* density = new QDoubleSpinBox(&dialog);
  density->setObjectName(QStringLiteral("SpinBoxDensity"));
  density->setRange(0.0, 100.0);
  density->setDecimals(1);
  density->setSuffix(QStringLiteral(" %"));
  density->setValue(aDefault.Density * 100.0);
  auto* seed = new QLineEdit(QString::number(aDefault.Seed), &dialog);
  seed->setObjectName(QStringLiteral("EditSeed"));
  // Every number below 10^19 is a seed the runner reads.
  seed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,19}")), seed));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(seed, &QLineEdit::textChanged, buttons,
                   [seed, buttons] { buttons->button(QDialogButtonBox::Ok)->setEnabled(seed->hasAcceptableInput()); });
  auto* form = new QFormLayout(&dialog);
  form->addRow(QObject::tr("&Density of green cells:"), density);
  form->addRow(QObject::tr("&Seed:"), seed);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted || !seed->hasAcceptableInput()) return std::nullopt;
  return TSoupChoice{density->value() / 100.0, seed->text().toULongLong()};
}

}  // namespace tevix
