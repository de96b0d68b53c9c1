#pragma once
// The files opened last (settings and Life pattern files), newest first,
// kept in the INI file (keys "RecentFile1" to "RecentFile8", say): what
// "Open Recent" lists.
// A file no longer there is dropped when the list is read or shown.

#include <QString>
#include <QStringList>

namespace tevix {

class TMemIniFile;

class TRecentFiles {
 public:
  static constexpr int Count = 8;

  // To the front; a name already listed moves there.
  void Add(const QString& aFileName);
  // The files that still exist, dropping the others.
  [[nodiscard]] QStringList Files();

  // Keys aPrefix followed by 1 to Count; unused ones are deleted.
  void Read(const TMemIniFile& anIni, const QString& aSection, const QString& aPrefix);
  void Write(TMemIniFile& anIni, const QString& aSection, const QString& aPrefix) const;

 private:
  QStringList FFiles;
};

}  // namespace tevix
