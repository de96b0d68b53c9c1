#pragma once
// Settings files (".cubesettings"): how a cube is set up, in the section
// "settings" of an INI file. The window loads and saves them by name and
// the runner reads them with --settings: both through this one reader.
//
// Keys, in the order they are written: "RuleStrGreen", "RuleStrRed",
// "LatestPattern" (the living cells), "Use1ForMissing", then "LatestState"
// (both layers of every cell, the cube state text). A reader that knows
// only the first four keys still reads the file; a file without
// "LatestState", or with one that does not name every cell, loads its
// pattern exactly as before the key existed.

#include <QString>

namespace tevix {

struct TCubeSettings {
  QString RuleStrGreen;
  QString RuleStrRed;
  QString Pattern;
  // A well formed cube state text, to set after the pattern; empty for none.
  QString State;
  bool Use1ForMissing = false;
};

// Reads the file aFileName (which must exist). A key that is missing or does
// not read as its type gives the value in aCurrent; "LatestState" counts
// only when it names all 96 cells. Throws EFileError when the file cannot
// be read or holds none of the keys.
[[nodiscard]] TCubeSettings ReadSettingsFile(const QString& aFileName, const TCubeSettings& aCurrent);

// Writes the five keys into aFileName, keeping what else it holds. Throws
// EFileError when the file cannot be read or written; the old file stays.
void WriteSettingsFile(const QString& aFileName, const TCubeSettings& aSettings);

}  // namespace tevix
