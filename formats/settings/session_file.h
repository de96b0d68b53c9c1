#pragma once
// The session file: the cube as it was at the last quit (both layers of
// every cell at any size, the rules and options, the generation count), so
// a quit loses nothing. A settings file (settings_file.h) with a section
// "session" beside its keys for what settings files do not keep (the count
// and "use red rule"), written whole through the one writer, so a quit cut
// short leaves the file of the quit before.

#include <QString>

#include "formats/settings/cube_snapshot.h"

namespace tevix {

// "tevix3d.session" beside the INI file anIniFileName (so in the user's
// configuration folder when the INI file is there).
[[nodiscard]] QString SessionFileBeside(const QString& anIniFileName);

// Throws EFileError when the file cannot be written; the old one stays.
void WriteSessionFile(const QString& aFileName, const TCubeSnapshot& aSnapshot);
// Throws EFileError when the file cannot be read or is no session file.
[[nodiscard]] TCubeSnapshot ReadSessionFile(const QString& aFileName);

}  // namespace tevix
