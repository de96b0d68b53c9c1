#include "app/widgets/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QStyle>

namespace tevix {

TNameOnlyIconProvider::TNameOnlyIconProvider() {
  const QStyle* style = QApplication::style();
  FComputer = style->standardIcon(QStyle::SP_ComputerIcon);
  FDrive = style->standardIcon(QStyle::SP_DriveHDIcon);
  FFolder = style->standardIcon(QStyle::SP_DirIcon);
  FFile = style->standardIcon(QStyle::SP_FileIcon);
  FLink = style->standardIcon(QStyle::SP_FileLinkIcon);
}

QIcon TNameOnlyIconProvider::icon(IconType aType) const {
  switch (aType) {
    case Computer:
    case Network:
      return FComputer;
    case Drive:
      return FDrive;
    case Folder:
      return FFolder;
    case Trashcan:
    case Desktop:
    case File:
      break;
  }
  return FFile;
}

QIcon TNameOnlyIconProvider::icon(const QFileInfo& anInfo) const {
  if (anInfo.isRoot()) return FDrive;
  if (anInfo.isDir()) return FFolder;
  return anInfo.isSymLink() ? FLink : FFile;
}

QString TNameOnlyIconProvider::type(const QFileInfo& anInfo) const {
  if (anInfo.isRoot()) return QApplication::translate("TNameOnlyIconProvider", "Drive");
  if (anInfo.isDir()) return QApplication::translate("TNameOnlyIconProvider", "Folder");
  if (!anInfo.isFile()) return QApplication::translate("TNameOnlyIconProvider", "Special file");
  // The name alone; MatchDefault would read the file when the name leaves a doubt.
  const QMimeType mime = FMimeTypes.mimeTypeForFile(anInfo.fileName(), QMimeDatabase::MatchExtension);
  if (mime.isDefault() || mime.comment().isEmpty()) return QApplication::translate("TNameOnlyIconProvider", "File");
  return mime.comment();
}

namespace {

// Owned by the application object.
class TIconProviderHolder : public QObject {
 public:
  using QObject::QObject;
  TNameOnlyIconProvider Provider;
};

}  // namespace

TNameOnlyIconProvider& NameOnlyIcons() {
  static QPointer<TIconProviderHolder> holder;
  if (holder == nullptr) holder = new TIconProviderHolder(QCoreApplication::instance());
  return holder->Provider;
}

void PrepareFileDialog(QFileDialog& aDialog) {
  aDialog.setIconProvider(&NameOnlyIcons());
  aDialog.setOption(QFileDialog::DontConfirmOverwrite, false);
}

}  // namespace tevix
