// The window's files: the application INI file, settings files and their
// dialogs, and the background image (settings_location.h says where the INI
// file and the image are found).

#include <QFileInfo>

#include "main_window.h"
#include "mem_ini_file.h"
#include "settings_dialogs.h"
#include "settings_file.h"
#include "settings_location.h"
#include "window_bounds.h"

namespace tevix {

namespace {

// Every key the window reads or writes is in this one section; FRecent keeps its keys there as
// well.
const QString IniSection = QStringLiteral("settings");

}  // namespace

// The path is chosen from the executable's name and the user's configuration folder.
QString TForm3DMain::IniFileName() const { return ChooseIniFile(FExeName, UserConfigFolder()); }

QString TForm3DMain::BackgroundFileName() const {
  // Empty when the background is off, so callers can test the name instead of the flag.
  return FUseBackground ? FindBackgroundFile(FExeName, UserConfigFolder()) : QString();
}

// The cube's callback; the sender is ignored and the name is empty while the background is off.
std::string TForm3DMain::DoGetBackgroundName(TCubeLife* /*aSender*/) const {
  return FUseBackground ? BackgroundFileName().toStdString() : std::string();
}

// Each read falls back to the current field value, so a missing key, or a missing file, leaves
// that setting unchanged; values are applied through the setters, not the fields.
void TForm3DMain::LoadIni() {
  const TMemIniFile ini(IniFileName());
  SetRunning(ini.ReadBool(IniSection, QStringLiteral("Running"), FRunning));
  // The latest file is only noted here and is loaded at the end, after all window settings have
  // been applied.
  const QString latestFile = ini.ReadString(IniSection, QStringLiteral("LatestFile"), FLatestFile);
  SetSpeed(static_cast<float>(ini.ReadFloat(IniSection, QStringLiteral("Speed"), FSpeed)));
  SetDecimation(ini.ReadInteger(IniSection, QStringLiteral("Decimation"), FDecimation));
  SetUseDecimation(ini.ReadBool(IniSection, QStringLiteral("UseDecimation"), FUseDecimation));
  SetUseBackground(ini.ReadBool(IniSection, QStringLiteral("UseBackground"), FUseBackground));
  SetUseRedRule(ini.ReadBool(IniSection, QStringLiteral("UseRedRule"), FUseRedRule));
  SetUseCount8(ini.ReadBool(IniSection, QStringLiteral("UseCount8"), FUseCount8));
  SetRotX(static_cast<float>(ini.ReadFloat(IniSection, QStringLiteral("RotX"), FRotX)));
  SetRotY(static_cast<float>(ini.ReadFloat(IniSection, QStringLiteral("RotY"), FRotY)));
  SetRotZ(static_cast<float>(ini.ReadFloat(IniSection, QStringLiteral("RotZ"), FRotZ)));

  // The defaults are the current outer frame, which includes the title bar; SaveIni stores the
  // same outer bounds.
  const QRect frame = frameGeometry();
  const int left = ini.ReadInteger(IniSection, QStringLiteral("Left"), frame.left());
  const int top = ini.ReadInteger(IniSection, QStringLiteral("Top"), frame.top());
  const int width = ini.ReadInteger(IniSection, QStringLiteral("Width"), frame.width());
  const int height = ini.ReadInteger(IniSection, QStringLiteral("Height"), frame.height());
  // The INI keeps outer bounds; those that cannot be shown are mended.
  const QSize minimum = minimumSizeHint().expandedTo(minimumSize()) + (frame.size() - geometry().size());
  // SaneBounds judges the stored bounds against this minimum and against the screens' available
  // areas before they are applied as outer bounds.
  TOuterBoundsKeeper::Apply(*this, SaneBounds(left, top, width, height, minimum, AvailableScreenAreas()));
  // View and palette are stored as numbers; their defaults are the current values, converted the
  // same way.
  SetView(ViewKindFromNumber(ini.ReadInteger(IniSection, QStringLiteral("View"), ViewKindNumber(View()))));
  SetPalette(PaletteFromNumber(ini.ReadInteger(IniSection, QStringLiteral("Palette"), PaletteNumber(FPalette))));
  FRecent.Read(ini, IniSection);

  // PaintCube runs even when LoadSettings returned early for an empty or unreadable name, so the
  // cube is always shown.
  LoadSettings(latestFile);
  PaintCube();
}

// Writes each key that LoadIni reads, under the same names; nothing reaches the disk until
// UpdateFile at the end.
void TForm3DMain::SaveIni() {
  TMemIniFile ini(IniFileName());
  ini.WriteBool(IniSection, QStringLiteral("Running"), FRunning);
  ini.WriteString(IniSection, QStringLiteral("LatestFile"), FLatestFile);
  ini.WriteFloat(IniSection, QStringLiteral("Speed"), FSpeed);
  ini.WriteInteger(IniSection, QStringLiteral("Decimation"), FDecimation);
  ini.WriteBool(IniSection, QStringLiteral("UseDecimation"), FUseDecimation);
  ini.WriteBool(IniSection, QStringLiteral("UseBackground"), FUseBackground);
  ini.WriteBool(IniSection, QStringLiteral("UseRedRule"), FUseRedRule);
  ini.WriteFloat(IniSection, QStringLiteral("RotX"), FRotX);
  ini.WriteFloat(IniSection, QStringLiteral("RotY"), FRotY);
  ini.WriteFloat(IniSection, QStringLiteral("RotZ"), FRotZ);
  const QRect frame = frameGeometry();
  ini.WriteInteger(IniSection, QStringLiteral("Left"), frame.left());
  ini.WriteInteger(IniSection, QStringLiteral("Top"), frame.top());
  ini.WriteInteger(IniSection, QStringLiteral("Width"), frame.width());
  ini.WriteInteger(IniSection, QStringLiteral("Height"), frame.height());
  ini.WriteInteger(IniSection, QStringLiteral("View"), ViewKindNumber(View()));
  ini.WriteInteger(IniSection, QStringLiteral("Palette"), PaletteNumber(FPalette));
  FRecent.Write(ini, IniSection);
  // Written only when on, as in settings files: an INI file of a run without
  // it stays as it was.
  if (FUseCount8)
    ini.WriteBool(IniSection, QStringLiteral("UseCount8"), true);
  else
    ini.DeleteKey(IniSection, QStringLiteral("UseCount8"));
  ini.UpdateFile();
}

// An empty name or an unreadable file returns without a change; ResetToLatestFile with no latest
// file therefore does nothing.
void TForm3DMain::LoadSettings(const QString& aFileName) {
  if (aFileName.isEmpty() || !TMemIniFile::IsReadable(aFileName)) return;  // only a missing file is ignored
  // Read in full before the cube or the caption is touched; a file with
  // none of the keys is refused. The pattern's default is that of the
  // emptied cube.
  const TCubeSettings settings =
      ReadSettingsFile(aFileName, {FRuleStrGreen, FRuleStrRed, QString(), QString(), FUse1ForMissing, FUseCount8});
  // The file becomes the latest only after it has been read, so a file that ReadSettingsFile
  // refused leaves FLatestFile as it was.
  SetLatestFile(aFileName);
  // The cube is emptied and the count zeroed before the rules and the pattern are set; a state,
  // where the file has one, is applied over the pattern.
  FCube->Clear();
  SetGenerations(0);
  SetRuleStrGreen(settings.RuleStrGreen);
  SetRuleStrRed(settings.RuleStrRed);
  FCube->SetPattern(settings.Pattern.toStdString());
  if (!settings.State.isEmpty()) FCube->SetState(settings.State.toStdString());
  SetUse1ForMissing(settings.Use1ForMissing);
  SetUseCount8(settings.UseCount8);
  PaintCube();
  SetGenerations(0);
}

// The file name becomes the latest before anything is written.
void TForm3DMain::SaveSettings(const QString& aFileName) {
  SetLatestFile(aFileName);
  WriteSettingsFile(aFileName, {FRuleStrGreen, FRuleStrRed, QString::fromStdString(FCube->Pattern()),
                                QString::fromStdString(FCube->State()), FUse1ForMissing, FUseCount8});
}

// An empty name means no file was chosen, and nothing changes.
void TForm3DMain::LoadSettingsDialog() {
  const QString name = AskSettingsFileToLoad(this);
  if (!name.isEmpty()) LoadSettings(name);
}

void TForm3DMain::SaveSettingsDialog() {
  const QString name = AskSettingsFileToSave(this);
  if (!name.isEmpty()) SaveSettings(name);
}

// Reloads the latest file and drops the changes made since it was loaded.
void TForm3DMain::ResetToLatestFile() { LoadSettings(FLatestFile); }

}  // namespace tevix
