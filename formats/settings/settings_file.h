#pragma once
// Settings files (".cubesettings"): how a cube is set up, in the section
// "settings" of an INI file. The window loads and saves them by name and
// the runner reads them with --settings: both through this one reader and
// writer, driven by one table of the keys (settings_file.cpp).
//
// The keys are the two rule strings, the pattern of living cells, "1 for
// missing", the state (both layers of every cell, the cube state text) and,
// for cubes of other sizes than 4, the size and both layers of every cell
// (the compact text of grid_text.h), and, last, "count 8". A reader that
// knows only the first four keys still reads the file; a file without the
// state, or with one that does not name every cell, loads its pattern
// exactly as before the key existed; a file without the size is of size 4.
//
// The pattern and the state belong to the cube of size 4: at other sizes
// they are written as an empty cube (what a reader that knows no sizes then
// loads) and not read. The size and the grid are written only at other
// sizes, so files of size 4 stay as they were, or where the file already
// holds them (as 4 and the empty text, which a reader takes as no grid): an
// INI file keeps the keys it is not given. "Count 8" is written only when it
// is on, so a file without it is what it was before the option existed: it
// reads as off, whatever the cube had.

#include <QString>
#include <QStringList>

#include <optional>

#include "engine/grid/cube_grid.h"

namespace tevix {

struct TCubeSettings {
  QString RuleStrGreen;
  QString RuleStrRed;
  QString Pattern;
  // A well formed cube state text, to set after the pattern; empty for none.
  QString State;
  bool Use1ForMissing = false;
  bool UseCount8 = false;
  // The cube's size ("CubeSize"), and at sizes other than 4 both layers of
  // every cell ("GridState"): the reader gives a grid of that size (empty
  // when the file has none) and none at size 4, where Pattern and State
  // hold the cells; the writer writes the grid (an empty cube without one).
  int CubeSize = DefaultCubeSize;
  std::optional<TCubeGrid> Grid{};
  // What the reader could not use as it stood, one line each, naming the
  // file, the key and what was used instead: a state that does not name
  // every cell, a rule string with entries that are not three numbers, a
  // flag that is no number. Empty after a clean read; never written.
  QStringList Warnings{};
};

// Reads the file aFileName (which must exist). A key that is missing gives
// the value in aCurrent ("count 8": off); one that does not read as its
// type gives it too, with a warning (a rule string keeps the entries that read, as the rule
// parser does, and warns of the others). Throws EFileError when the file
// cannot be read, holds none of the keys, or holds a cube that does not
// fit its size (a size that is no cube size, cells of another size): a
// file's cells are never half loaded.
[[nodiscard]] TCubeSettings ReadSettingsFile(const QString& aFileName, const TCubeSettings& aCurrent);

class TMemIniFile;
// The same from a file already read, which carries more (the session file),
// so that it is read once.
[[nodiscard]] TCubeSettings ReadSettings(const TMemIniFile& anIni, const TCubeSettings& aCurrent);

// Writes the keys into aFileName, keeping what else it holds. Throws
// EFileError when the file cannot be read or written; the old file stays.
// Throws std::invalid_argument for a size that is no cube size or a grid
// of another size, writing nothing.
void WriteSettingsFile(const QString& aFileName, const TCubeSettings& aSettings);

// The keys as WriteSettingsFile writes them, into a file held in memory
// that carries more (the session file), which its owner then writes.
void WriteSettings(TMemIniFile& anIni, const TCubeSettings& aSettings);

}  // namespace tevix
