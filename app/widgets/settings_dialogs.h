#pragma once
// The file dialogs of settings files: titles "Load settings" and "Save
// settings", resizable, the default extension ".cubesettings" and the three
// filters (file_dialogs.h). Loading does not insist on an existing file
// (loading checks that); saving asks before it replaces one. Saving keeps
// what else the file holds either way.

#include <QString>

class QWidget;

namespace tevix {

// The file the user confirmed, or the empty text.
[[nodiscard]] QString AskSettingsFileToLoad(QWidget* aParent);
[[nodiscard]] QString AskSettingsFileToSave(QWidget* aParent);
// "Open census": an existing file, CSV first.
[[nodiscard]] QString AskCensusFileToOpen(QWidget* aParent);

}  // namespace tevix
