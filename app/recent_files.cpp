/*
 * Keeps recently used files newest first, as absolute paths without duplicates and at most Count
 * of them, stored as numbered keys in an INI section. Files that no longer exist are dropped
 * whenever the list is asked for.
 */
#include "recent_files.h"

#include <QFileInfo>

#include "mem_ini_file.h"

namespace tevix {

namespace {

// Keys are numbered from 1, so index 0 is "RecentFile1".
QString Key(int anIndex) { return QStringLiteral("RecentFile%1").arg(anIndex + 1); }

}  // namespace

void TRecentFiles::Add(const QString& aFileName) {
  if (aFileName.isEmpty()) return;
  const QString name = QFileInfo(aFileName).absoluteFilePath();
  FFiles.removeAll(name);
  FFiles.prepend(name);
  while (FFiles.size() > Count) FFiles.removeLast();
}

QStringList TRecentFiles::Files() {
  // Entries whose files are gone are removed from the list itself, not just from the copy that is
  // returned.
  FFiles.removeIf([](const QString& aName) { return !QFileInfo(aName).isFile(); });
  return FFiles;
}

void TRecentFiles::Read(const TMemIniFile& anIni, const QString& aSection) {
  FFiles.clear();
  for (int i = 0; i < Count; ++i) {
    const QString name = anIni.ReadString(aSection, Key(i), QString());
    if (!name.isEmpty() && !FFiles.contains(name)) FFiles << name;
  }
  (void)Files();
}

void TRecentFiles::Write(TMemIniFile& anIni, const QString& aSection) const {
  for (int i = 0; i < Count; ++i) {
    if (i < FFiles.size())
      anIni.WriteString(aSection, Key(i), FFiles[i]);
    else
      anIni.DeleteKey(aSection, Key(i));
  }
}

}  // namespace tevix
