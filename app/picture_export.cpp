#include "picture_export.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <system_error>

namespace tevix {

std::optional<QString> TPictureExport::AskFileName(QWidget* aParent, const QString& aCaption, const QString& aFilter,
                                                    const QString& aSuffix) {
  QString folder = FLastFolder;
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  QString name = QFileDialog::getSaveFileName(aParent, aCaption, folder, aFilter);
  if (name.isEmpty()) return std::nullopt;
  if (QFileInfo(name).suffix().isEmpty()) name += QLatin1Char('.') + aSuffix;
  return name;
}

void TPictureExport::SavePng(const QImage& aPicture, const QString& aFileName) {
  QSaveFile file(aFileName);
  if (!file.open(QIODevice::WriteOnly) || !aPicture.save(&file, "PNG") || !file.commit())
    throw std::system_error(EIO, std::generic_category(),
                            "cannot write \"" + aFileName.toStdString() + "\": " + file.errorString().toStdString());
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
