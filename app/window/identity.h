#pragma once
// The program's identity as the desktop sees it: the application's name,
// organisation domain, version and desktop file name, the window icon, and
// the texts that name the version and the licence. The values come from one
// place, cmake/Identity.cmake. The display name is left unset on purpose:
// Qt would append it to every window title, and the captions are exact.

#include <QIcon>
#include <QString>

namespace tevix {

// Sets name, domain, version, desktop file name and the default window icon
// on the running application object.
void ApplyIdentity();

// "tevix3d VERSION", what --version prints.
[[nodiscard]] QString VersionLine();

// One line for the help panel: the program, its version and its licence.
[[nodiscard]] QString AboutLine();

// The program's icon in every size built into the program.
[[nodiscard]] QIcon ProgramIcon();

}  // namespace tevix
