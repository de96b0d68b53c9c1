#include "app/widgets/settings_dialogs.h"

#include <QFileDialog>

#include "app/widgets/file_dialogs.h"

namespace tevix {

namespace {

QString RunSettingsDialog(QWidget* aParent, const QString& aTitle, QFileDialog::AcceptMode aMode) {
  QFileDialog dialog(aParent, aTitle);
  dialog.setAcceptMode(aMode);
  dialog.setFileMode(QFileDialog::AnyFile);  // a missing file is checked when loading
  dialog.setDefaultSuffix(QStringLiteral("cubesettings"));
  dialog.setNameFilters({QStringLiteral("Settings file (*.cubesettings)"), QStringLiteral("Text files (*.txt)"),
                         QStringLiteral("All files (*)")});
  PrepareFileDialog(dialog);
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

QString AskSettingsFileToLoad(QWidget* aParent) {
  return RunSettingsDialog(aParent, QStringLiteral("Load settings"), QFileDialog::AcceptOpen);
}

QString AskSettingsFileToSave(QWidget* aParent) {
  return RunSettingsDialog(aParent, QStringLiteral("Save settings"), QFileDialog::AcceptSave);
}

QString AskCensusFileToOpen(QWidget* aParent) {
  QFileDialog dialog(aParent, QObject::tr("Open census"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QObject::tr("Census (*.csv)"), QObject::tr("All files (*)")});
  PrepareFileDialog(dialog);
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace tevix
