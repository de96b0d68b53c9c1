#pragma once
// The session file: the cube as it was at the last quit (both layers of
// every cell at any size, the rules and options, the generation count), so
// a quit loses nothing. A settings file (settings_file.h) with a section
// "session" beside its keys for what settings files do not keep (the count
// and "use red rule"). It is the program's own: written from scratch each
// time, keeping nothing of what was there (so it cannot grow from quit to
// quit), through the one writer, so a quit cut short leaves the file of the
// quit before.

#include <QString>

#include "formats/settings/cube_snapshot.h"

namespace tevix {

// "tevix3d.session" beside the INI file anIniFileName (so in the user's
// configuration folder when the INI file is there).
[[nodiscard]] QString SessionFileBeside(const QString& anIniFileName);

// Throws EFileError ("Cannot create session file ...") when the file cannot
// be written; the old one stays.
void WriteSessionFile(const QString& aFileName, const TCubeSnapshot& aSnapshot);
// Reads the file once. Throws EFileError when the file cannot be read or is
// no session file.
[[nodiscard]] TCubeSnapshot ReadSessionFile(const QString& aFileName);

class TMemIniFile;
// The same for a file held in memory: the session's keys written into a
// blank one, and read from one.
void WriteSession(TMemIniFile& anIni, const TCubeSnapshot& aSnapshot);
[[nodiscard]] TCubeSnapshot ReadSession(const TMemIniFile& anIni);

// Moves a session file that does not read out of the way, to aFileName +
// ".bad" (replacing an older one), so that the next quit writes a new one
// and what was there stays for the user to look at. Returns the name it has
// now, or empty when nothing was moved: no plain file is at aFileName (a
// folder stays where it is) or it cannot be renamed.
[[nodiscard]] QString SetBadSessionAside(const QString& aFileName);

}  // namespace tevix
