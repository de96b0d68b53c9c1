#include "settings_file.h"

#include <QStringList>
#include <algorithm>

#include "cube_state.h"
#include "mem_ini_file.h"

namespace tevix {

namespace {

const QString Section = QStringLiteral("settings");
const QStringList Keys = {QStringLiteral("RuleStrGreen"), QStringLiteral("RuleStrRed"), QStringLiteral("LatestPattern"),
                          QStringLiteral("Use1ForMissing"), QStringLiteral("LatestState")};

}  // namespace

TCubeSettings ReadSettingsFile(const QString& aFileName, const TCubeSettings& aCurrent) {
  const TMemIniFile ini(aFileName);
  // A file with none of the keys is no settings file: loading it would only
  // empty the cube. One with some of them loads, the rest keeping their values.
  if (std::none_of(Keys.begin(), Keys.end(), [&ini](const QString& aKey) { return ini.ValueExists(Section, aKey); }))
    throw EFileError(QStringLiteral("Cannot load \"%1\": not a settings file (none of the keys %2 in [%3])")
                         .arg(aFileName, Keys.join(QStringLiteral(", ")), Section));
  TCubeSettings settings;
  settings.RuleStrGreen = ini.ReadString(Section, QStringLiteral("RuleStrGreen"), aCurrent.RuleStrGreen);
  settings.RuleStrRed = ini.ReadString(Section, QStringLiteral("RuleStrRed"), aCurrent.RuleStrRed);
  settings.Pattern = ini.ReadString(Section, QStringLiteral("LatestPattern"), aCurrent.Pattern);
  settings.Use1ForMissing = ini.ReadBool(Section, QStringLiteral("Use1ForMissing"), aCurrent.Use1ForMissing);
  const QString state = ini.ReadString(Section, QStringLiteral("LatestState"), QString());
  settings.State = StateFromText(state.toStdString()) ? state : aCurrent.State;
  return settings;
}

void WriteSettingsFile(const QString& aFileName, const TCubeSettings& aSettings) {
  TMemIniFile ini(aFileName);
  ini.WriteString(Section, QStringLiteral("RuleStrGreen"), aSettings.RuleStrGreen);
  ini.WriteString(Section, QStringLiteral("RuleStrRed"), aSettings.RuleStrRed);
  ini.WriteString(Section, QStringLiteral("LatestPattern"), aSettings.Pattern);
  ini.WriteBool(Section, QStringLiteral("Use1ForMissing"), aSettings.Use1ForMissing);
  ini.WriteString(Section, QStringLiteral("LatestState"), aSettings.State);
  ini.UpdateFile();
}

}  // namespace tevix
