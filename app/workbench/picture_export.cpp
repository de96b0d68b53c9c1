#include "app/workbench/picture_export.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/widgets/file_dialogs.h"
#include "render/png_file.h"

namespace tevix {

QString TPictureExport::StartFolder() const {
  if (!FLastFolder.isEmpty()) return FLastFolder;
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

QString TPictureExport::ProposedName(std::uint64_t aGeneration, const QString& aSuffix) {
  return QStringLiteral("tevix3d-generation-%1.%2").arg(aGeneration).arg(aSuffix);
}

std::optional<QString> TPictureExport::AskFileName(QWidget* aParent, const QString& aCaption, const QString& aFilter,
                                                    const QString& aSuffix, const QString& aProposed) {
  const QString start = aProposed.isEmpty() ? StartFolder() : QDir(StartFolder()).filePath(aProposed);
  QFileDialog dialog(aParent, aCaption, start, aFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Added before the dialog asks about replacing a file, so it asks of the file written.
  dialog.setDefaultSuffix(aSuffix);
  PrepareFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  QString name = dialog.selectedFiles().constFirst();
  if (name.isEmpty()) return std::nullopt;
  if (QFileInfo(name).suffix().isEmpty()) name += QLatin1Char('.') + aSuffix;
  return name;
}

void TPictureExport::SavePng(const QImage& aPicture, const QString& aFileName) {
  SavePngFile(aPicture, aFileName);
  RememberFolderOf(aFileName);
}

void TPictureExport::RememberFolderOf(const QString& aFileName) {
  FLastFolder = QFileInfo(aFileName).absolutePath();
}

}  // namespace tevix
