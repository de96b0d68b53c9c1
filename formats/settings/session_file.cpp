#include "formats/settings/session_file.h"

#include <QDir>
#include <QFileInfo>

#include "engine/cube/cube_life.h"
#include "engine/cube/cube_state.h"
#include "formats/settings/mem_ini_file.h"
#include "formats/settings/settings_file.h"

namespace tevix {

namespace {

const QString SessionSection = QStringLiteral("session");
const QString GenerationsKey = QStringLiteral("Generations");
const QString UseRedRuleKey = QStringLiteral("UseRedRule");

}  // namespace

QString SessionFileBeside(const QString& anIniFileName) {
  const QFileInfo ini(anIniFileName);
  return ini.dir().filePath(ini.completeBaseName() + QStringLiteral(".session"));
}

void WriteSessionFile(const QString& aFileName, const TCubeSnapshot& aSnapshot) {
  TCubeSettings settings;
  settings.RuleStrGreen = aSnapshot.RuleStrGreen;
  settings.RuleStrRed = aSnapshot.RuleStrRed;
  settings.Use1ForMissing = aSnapshot.Use1ForMissing;
  settings.UseCount8 = aSnapshot.UseCount8;
  settings.CubeSize = aSnapshot.Grid.Size();
  if (settings.CubeSize == DefaultCubeSize) {
    // The cells of size 4 go into the settings file's own texts.
    TCubeLife tree(1);
    ApplyState(tree, StateFromGrid(aSnapshot.Grid));
    settings.Pattern = QString::fromStdString(tree.Pattern());
    settings.State = QString::fromStdString(tree.State());
  } else {
    settings.Grid = aSnapshot.Grid;
  }
  // Every key is written again, so nothing of an older session stays.
  TMemIniFile ini(aFileName);
  WriteSettings(ini, settings);
  ini.WriteString(SessionSection, GenerationsKey, QString::number(aSnapshot.Generations));
  ini.WriteBool(SessionSection, UseRedRuleKey, aSnapshot.UseRedRule);
  ini.UpdateFile();
}

TCubeSnapshot ReadSessionFile(const QString& aFileName) {
  const TMemIniFile ini(aFileName);
  bool ok = false;
  const std::uint64_t generations = ini.ReadString(SessionSection, GenerationsKey, QString()).toULongLong(&ok);
  if (!ok) throw EFileError(QStringLiteral("Cannot read the session \"%1\": no generation count").arg(aFileName));
  const TCubeSettings settings = ReadSettingsFile(aFileName, {});
  TCubeSnapshot snapshot;
  if (settings.Grid) {
    snapshot.Grid = *settings.Grid;
  } else {
    TCubeLife tree(1);
    tree.SetPattern(settings.Pattern.toStdString());
    if (!settings.State.isEmpty()) tree.SetState(settings.State.toStdString());
    snapshot.Grid = GridFromState(StateOf(tree));
  }
  snapshot.Generations = generations;
  snapshot.RuleStrGreen = settings.RuleStrGreen;
  snapshot.RuleStrRed = settings.RuleStrRed;
  snapshot.UseRedRule = ini.ReadBool(SessionSection, UseRedRuleKey, true);
  snapshot.Use1ForMissing = settings.Use1ForMissing;
  snapshot.UseCount8 = settings.UseCount8;
  return snapshot;
}

}  // namespace tevix
