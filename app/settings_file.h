#pragma once
// Settings files (".cubesettings"): how a cube is set up, in the section
// "settings" of an INI file. The window loads and saves them by name and
// the runner reads them with --settings: both through this one reader and
// writer, driven by one table of the keys (settings_file.cpp).
//
// The keys are the two rule strings, the pattern of living cells, "1 for
// missing", the state (both layers of every cell, the cube state text) and,
// last, "count 8". A reader that knows only the first four keys still reads
// the file; a file without the state, or with one that does not name every
// cell, loads its pattern exactly as before the key existed. "Count 8" is
// written only when it is on, so a file without it is what it was before
// the option existed: it reads as off, whatever the cube had.

#include <QString>
#include <QStringList>

namespace tevix {

struct TCubeSettings {
  QString RuleStrGreen;
  QString RuleStrRed;
  QString Pattern;
  // A well formed cube state text, to set after the pattern; empty for none.
  QString State;
  bool Use1ForMissing = false;
  bool UseCount8 = false;
  // What the reader could not use as it stood, one line each, naming the
  // file, the key and what was used instead: a state that does not name
  // every cell, a rule string with entries that are not three numbers, a
  // flag that is no number. Empty after a clean read; never written.
  QStringList Warnings{};
};

// Reads the file aFileName (which must exist). A key that is missing gives
// the value in aCurrent ("count 8": off); one that does not read as its type gives it too,
// with a warning (a rule string keeps the entries that read, as the rule
// parser does, and warns of the others). Throws EFileError when the file
// cannot be read or holds none of the keys.
[[nodiscard]] TCubeSettings ReadSettingsFile(const QString& aFileName, const TCubeSettings& aCurrent);

// Writes the keys into aFileName, keeping what else it holds. Throws
// EFileError when the file cannot be read or written; the old file stays.
void WriteSettingsFile(const QString& aFileName, const TCubeSettings& aSettings);

}  // namespace tevix
