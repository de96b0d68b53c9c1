#pragma once
// The file dialogs of settings files: titles "Open settings or a Life
// pattern" and "Save settings", resizable, the default extension
// ".cubesettings" and their filters (file_dialogs.h); opening lists Life
// pattern files (.rle, .cells) beside settings files. Opening does not
// insist on an existing file (opening checks that); saving asks before it
// replaces one. Saving keeps what else the file holds either way.

#include <QString>

class QWidget;

namespace tevix {

// The file the user confirmed, or the empty text.
[[nodiscard]] QString AskFileToOpen(QWidget* aParent);
[[nodiscard]] QString AskSettingsFileToSave(QWidget* aParent);
// "Open census": an existing file, CSV first.
[[nodiscard]] QString AskCensusFileToOpen(QWidget* aParent);

}  // namespace tevix
