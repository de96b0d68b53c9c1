/*
 * Asks for a file name to save under and writes PNG pictures, remembering the folder of the file
 * last saved so that the next dialog opens there. Until a file is saved or a folder is remembered,
 * the dialog opens in the user's pictures folder. AskFileName also serves other kinds of file
 * through its caption, filter and suffix.
 */
#include "picture_export.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "file_dialogs.h"
#include "png_file.h"

namespace tevix {

std::optional<QString> TPictureExport::AskFileName(QWidget* aParent, const QString& aCaption, const QString& aFilter,
                                                    const QString& aSuffix) {
  QString folder = FLastFolder;
  // An empty remembered folder falls back to the user's pictures location.
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  QFileDialog dialog(aParent, aCaption, folder, aFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Added before the dialog asks about replacing a file, so it asks of the file written.
  dialog.setDefaultSuffix(aSuffix);
  PrepareFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  QString name = dialog.selectedFiles().constFirst();
  if (name.isEmpty()) return std::nullopt;
  // The suffix is added only when the name has none: "cube" becomes "cube.png", while "cube.jpg"
  // keeps its own suffix.
  if (QFileInfo(name).suffix().isEmpty()) name += QLatin1Char('.') + aSuffix;
  return name;
}

void TPictureExport::SavePng(const QImage& aPicture, const QString& aFileName) {
  SavePngFile(aPicture, aFileName);
  // The folder is remembered only after SavePngFile has returned.
  RememberFolderOf(aFileName);
}

bool TPictureExport::AskAndSavePng(QWidget* aParent, const QImage& aPicture) {
  const auto name = AskFileName(aParent, QObject::tr("Save a picture"), QObject::tr("PNG pictures (*.png)"),
                                QStringLiteral("png"));
  if (!name) return false;
  SavePng(aPicture, *name);
  return true;
}

void TPictureExport::RememberFolderOf(const QString& aFileName) {
  FLastFolder = QFileInfo(aFileName).absolutePath();
}

}  // namespace tevix
