#pragma once
// The file dialogs of settings files: titles "Load settings" and "Save
// settings", resizable, the default extension ".cubesettings" and the three
// filters. Neither insists on an existing file (loading checks that) nor
// asks before overwriting.

#include <QString>

class QWidget;

namespace tevix {

// The file the user confirmed, or the empty text.
[[nodiscard]] QString AskSettingsFileToLoad(QWidget* aParent);
[[nodiscard]] QString AskSettingsFileToSave(QWidget* aParent);
// "Open census": an existing file, CSV first.
[[nodiscard]] QString AskCensusFileToOpen(QWidget* aParent);

}  // namespace tevix
