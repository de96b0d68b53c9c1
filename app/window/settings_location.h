#pragma once
// Where the application INI file and "back.bmp" are found. A copy of the
// program in a folder its user can write, or one that already keeps its INI
// file there, is portable: the INI file sits beside the executable. An
// installed copy, whose folder the user cannot write, keeps it in the user's
// configuration folder instead (QStandardPaths::AppConfigLocation), in the
// same text form, so its options survive without rights on the program's
// folder.

#include <QString>

namespace tevix {

// The executable's path with its extension replaced by ".ini" (the extension
// is the part from the last "." behind the last "/"; ".ini" is appended when
// there is none).
[[nodiscard]] QString IniFileBeside(const QString& anExeName);

// IniFileBeside(anExeName) when that file exists or the executable's folder is
// writable; otherwise the file of the same name in aConfigFolder.
[[nodiscard]] QString ChooseIniFile(const QString& anExeName, const QString& aConfigFolder);

// "back.bmp" beside the executable when it is a file there, else in
// aConfigFolder when it is a file there, else the empty text.
[[nodiscard]] QString FindBackgroundFile(const QString& anExeName, const QString& aConfigFolder);

// The user's configuration folder for this program, e.g. ~/.config/tevix3d;
// it need not exist yet (the INI writer makes it).
[[nodiscard]] QString UserConfigFolder();

}  // namespace tevix
