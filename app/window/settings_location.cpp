#include "app/window/settings_location.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tevix {

QString IniFileBeside(const QString& anExeName) {
  const qsizetype slash = anExeName.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = anExeName.lastIndexOf(QLatin1Char('.'));
  const QString stem = dot > slash ? anExeName.left(dot) : anExeName;
  return stem + QStringLiteral(".ini");
}

QString ChooseIniFile(const QString& anExeName, const QString& aConfigFolder) {
  const QFileInfo beside(IniFileBeside(anExeName));
  // QFileInfo asks the system (access()), so a read-only mount counts as
  // unwritable even for root, and so do ACLs.
  if (beside.exists() || QFileInfo(beside.absolutePath()).isWritable()) return beside.filePath();
  return QDir(aConfigFolder).filePath(beside.fileName());
}

QString FindBackgroundFile(const QString& anExeName, const QString& aConfigFolder) {
  const QString name = QStringLiteral("back.bmp");
  for (const QString& folder : {QFileInfo(anExeName).absolutePath(), aConfigFolder}) {
    if (folder.isEmpty()) continue;
    const QString path = QDir(folder).filePath(name);
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

QString UserConfigFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation); }

}  // namespace tevix
