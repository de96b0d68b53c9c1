#include "formats/settings/session_file.h"

#include <QDir>
#include <QFile>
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
  TMemIniFile ini = TMemIniFile::Blank(aFileName);
  WriteSession(ini, aSnapshot);
  ini.UpdateFile("session file");
}

void WriteSession(TMemIniFile& anIni, const TCubeSnapshot& aSnapshot) {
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
  WriteSettings(anIni, settings);
  anIni.WriteString(SessionSection, GenerationsKey, QString::number(aSnapshot.Generations));
  anIni.WriteBool(SessionSection, UseRedRuleKey, aSnapshot.UseRedRule);
}

TCubeSnapshot ReadSessionFile(const QString& aFileName) { return ReadSession(TMemIniFile(aFileName)); }

TCubeSnapshot ReadSession(const TMemIniFile& anIni) {
  bool ok = false;
  const std::uint64_t generations = anIni.ReadString(SessionSection, GenerationsKey, QString()).toULongLong(&ok);
  if (!ok)
    throw EFileError(QStringLiteral("Cannot read the session \"%1\": no generation count").arg(anIni.FileName()));
  const TCubeSettings settings = ReadSettings(anIni, {});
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
  snapshot.UseRedRule = anIni.ReadBool(SessionSection, UseRedRuleKey, true);
  snapshot.Use1ForMissing = settings.Use1ForMissing;
  snapshot.UseCount8 = settings.UseCount8;
  return snapshot;
}

QString SetBadSessionAside(const QString& aFileName) {
  if (!QFileInfo(aFileName).isFile()) return {};
  const QString aside = aFileName + QStringLiteral(".bad");
  QFile::remove(aside);
  return QFile::rename(aFileName, aside) ? aside : QString();
}

}  // namespace tevix
