#include "settings_file.h"

#include "cube_state.h"
#include "mem_ini_file.h"

namespace tevix {

namespace {

const QString Section = QStringLiteral("settings");

}  // namespace

TCubeSettings ReadSettingsFile(const QString& aFileName, const TCubeSettings& aCurrent) {
  const TMemIniFile ini(aFileName);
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
