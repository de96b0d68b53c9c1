#include "app/widgets/settings_dialogs.h"

#include <QFileDialog>

#include "app/widgets/file_dialogs.h"

namespace tevix {

namespace {

QString RunSettingsDialog(QWidget* aParent, const QString& aTitle, QFileDialog::AcceptMode aMode,
                          const QStringList& aFilters) {
  QFileDialog dialog(aParent, aTitle);
  dialog.setAcceptMode(aMode);
  dialog.setFileMode(QFileDialog::AnyFile);  // a missing file is checked when loading
  dialog.setDefaultSuffix(QStringLiteral("cubesettings"));
  dialog.setNameFilters(aFilters);
  PrepareFileDialog(dialog);
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

QString AskFileToOpen(QWidget* aParent) {
  return RunSettingsDialog(aParent, QObject::tr("Open settings or a Life pattern"), QFileDialog::AcceptOpen,
                           {QObject::tr("Settings and Life patterns (*.cubesettings *.rle *.cells)"),
                            QObject::tr("Settings file (*.cubesettings)"), QObject::tr("Life patterns (*.rle *.cells)"),
                            QObject::tr("Text files (*.txt)"), QObject::tr("All files (*)")});
}

QString AskSettingsFileToSave(QWidget* aParent) {
  return RunSettingsDialog(aParent, QStringLiteral("Save settings"), QFileDialog::AcceptSave,
                           {QObject::tr("Settings file (*.cubesettings)"), QObject::tr("Text files (*.txt)"),
                            QObject::tr("All files (*)")});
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
