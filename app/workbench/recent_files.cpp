#include "app/workbench/recent_files.h"

#include <QFileInfo>

#include "formats/settings/mem_ini_file.h"

namespace tevix {

namespace {

QString Key(const QString& aPrefix, int anIndex) { return aPrefix + QString::number(anIndex + 1); }

}  // namespace

void TRecentFiles::Add(const QString& aFileName) {
  if (aFileName.isEmpty()) return;
  const QString name = QFileInfo(aFileName).absoluteFilePath();
  FFiles.removeAll(name);
  FFiles.prepend(name);
  while (FFiles.size() > Count) FFiles.removeLast();
}

QStringList TRecentFiles::Files() {
  FFiles.removeIf([](const QString& aName) { return !QFileInfo(aName).isFile(); });
  return FFiles;
}

void TRecentFiles::Read(const TMemIniFile& anIni, const QString& aSection, const QString& aPrefix) {
  FFiles.clear();
  for (int i = 0; i < Count; ++i) {
    const QString name = anIni.ReadString(aSection, Key(aPrefix, i), QString());
    if (!name.isEmpty() && !FFiles.contains(name)) FFiles << name;
  }
  (void)Files();
}

void TRecentFiles::Write(TMemIniFile& anIni, const QString& aSection, const QString& aPrefix) const {
  for (int i = 0; i < Count; ++i) {
    if (i < FFiles.size())
      anIni.WriteString(aSection, Key(aPrefix, i), FFiles[i]);
    else
      anIni.DeleteKey(aSection, Key(aPrefix, i));
  }
}

}  // namespace tevix
