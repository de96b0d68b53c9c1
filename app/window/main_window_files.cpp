// The window's files: the application INI file, settings files and their
// dialogs (which open Life pattern files too), and the background image (settings_location.h says where the INI
// file and the image are found).

#include <QFileInfo>

#include "app/document/cube_automaton.h"
#include "app/document/generation_pace.h"
#include "app/window/main_window.h"
#include "formats/patterns/life_pattern_file.h"
#include "formats/settings/mem_ini_file.h"
#include "app/widgets/settings_dialogs.h"
#include "formats/settings/settings_file.h"
#include "app/window/settings_location.h"
#include "app/window/window_bounds.h"

namespace tevix {

namespace {

const QString IniSection = QStringLiteral("settings");

// What reading the INI file gathers before it is applied; the other keys go
// to their setters as they are read.
struct TIniHeld {
  QString LatestFile;  // loaded last, once every option is in place
  // The outer bounds, applied in one step.
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// The held values as the window has them now: the defaults for reading and
// what is written.
TIniHeld HeldNow(const TForm3DMain& aWindow) {
  const QRect frame = aWindow.frameGeometry();
  return {aWindow.LatestFile(), frame.left(), frame.top(), frame.width(), frame.height()};
}

// Each type as the INI file reads and writes it.
bool ReadValue(const TMemIniFile& anIni, const QString& aKey, bool aDefault) {
  return anIni.ReadBool(IniSection, aKey, aDefault);
}
int ReadValue(const TMemIniFile& anIni, const QString& aKey, int aDefault) {
  return anIni.ReadInteger(IniSection, aKey, aDefault);
}
// Read in double precision, rounded to 32 bits before it reaches its setter.
float ReadValue(const TMemIniFile& anIni, const QString& aKey, float aDefault) {
  return static_cast<float>(anIni.ReadFloat(IniSection, aKey, aDefault));
}
QString ReadValue(const TMemIniFile& anIni, const QString& aKey, const QString& aDefault) {
  return anIni.ReadString(IniSection, aKey, aDefault);
}
TViewKind ReadValue(const TMemIniFile& anIni, const QString& aKey, TViewKind aDefault) {
  return ViewKindFromNumber(anIni.ReadInteger(IniSection, aKey, ViewKindNumber(aDefault)));
}
TPalette ReadValue(const TMemIniFile& anIni, const QString& aKey, TPalette aDefault) {
  return PaletteFromNumber(anIni.ReadInteger(IniSection, aKey, PaletteNumber(aDefault)));
}
void WriteValue(TMemIniFile& anIni, const QString& aKey, bool aValue) { anIni.WriteBool(IniSection, aKey, aValue); }
void WriteValue(TMemIniFile& anIni, const QString& aKey, int aValue) { anIni.WriteInteger(IniSection, aKey, aValue); }
void WriteValue(TMemIniFile& anIni, const QString& aKey, float aValue) { anIni.WriteFloat(IniSection, aKey, aValue); }
void WriteValue(TMemIniFile& anIni, const QString& aKey, const QString& aValue) {
  anIni.WriteString(IniSection, aKey, aValue);
}
void WriteValue(TMemIniFile& anIni, const QString& aKey, TViewKind aValue) {
  anIni.WriteInteger(IniSection, aKey, ViewKindNumber(aValue));
}
void WriteValue(TMemIniFile& anIni, const QString& aKey, TPalette aValue) {
  anIni.WriteInteger(IniSection, aKey, PaletteNumber(aValue));
}

// One key of the INI file: how it is read (its default what the window
// holds at that moment) and how it is written.
struct TIniKey {
  const char* Name;
  void (*Read)(TForm3DMain& aWindow, const TMemIniFile& anIni, const QString& aKey, TIniHeld& aHeld);
  void (*Write)(const TForm3DMain& aWindow, TMemIniFile& anIni, const QString& aKey);
};

// An option read straight into its setter and written from its getter.
template <auto Get, auto Set>
constexpr TIniKey OptionKey(const char* aName) {
  return {aName,
          [](TForm3DMain& aWindow, const TMemIniFile& anIni, const QString& aKey, TIniHeld& /*aHeld*/) {
            (aWindow.*Set)(ReadValue(anIni, aKey, (aWindow.*Get)()));
          },
          [](const TForm3DMain& aWindow, TMemIniFile& anIni, const QString& aKey) {
            WriteValue(anIni, aKey, (aWindow.*Get)());
          }};
}

// A switch written only while it is on, as in settings files: an INI file
// of a run without it stays as it was.
template <auto Get, auto Set>
constexpr TIniKey SwitchKey(const char* aName) {
  return {aName, OptionKey<Get, Set>(aName).Read, [](const TForm3DMain& aWindow, TMemIniFile& anIni, const QString& aKey) {
            if ((aWindow.*Get)())
              WriteValue(anIni, aKey, true);
            else
              anIni.DeleteKey(IniSection, aKey);
          }};
}

// A value held until every key is read.
template <auto Field>
constexpr TIniKey HeldKey(const char* aName) {
  return {aName,
          [](TForm3DMain& /*aWindow*/, const TMemIniFile& anIni, const QString& aKey, TIniHeld& aHeld) {
            aHeld.*Field = ReadValue(anIni, aKey, aHeld.*Field);
          },
          [](const TForm3DMain& aWindow, TMemIniFile& anIni, const QString& aKey) {
            WriteValue(anIni, aKey, HeldNow(aWindow).*Field);
          }};
}

// A value written only while it is not aDefault: an INI file of a run that
// leaves it alone stays as it was.
template <auto Get, auto Set, auto Default>
constexpr TIniKey ChangedKey(const char* aName) {
  return {aName, OptionKey<Get, Set>(aName).Read, [](const TForm3DMain& aWindow, TMemIniFile& anIni, const QString& aKey) {
            if ((aWindow.*Get)() != Default)
              WriteValue(anIni, aKey, (aWindow.*Get)());
            else
              anIni.DeleteKey(IniSection, aKey);
          }};
}

// The files opened last, one key each from aPrefix1 on.
constexpr TIniKey RecentFilesKey(const char* aPrefix) {
  return {aPrefix,
          [](TForm3DMain& aWindow, const TMemIniFile& anIni, const QString& aKey, TIniHeld& /*aHeld*/) {
            aWindow.RecentFiles().Read(anIni, IniSection, aKey);
          },
          [](const TForm3DMain& aWindow, TMemIniFile& anIni, const QString& aKey) {
            aWindow.RecentFiles().Write(anIni, IniSection, aKey);
          }};
}

// The keys of the application INI file, in the order they are read and
// written: the only place that names them. A new key is one row.
using W = TForm3DMain;
const TIniKey IniKeys[] = {
    OptionKey<&W::Running, &W::SetRunning>("Running"),
    HeldKey<&TIniHeld::LatestFile>("LatestFile"),
    OptionKey<&W::Speed, &W::SetSpeed>("Speed"),
    OptionKey<&W::Decimation, &W::SetDecimation>("Decimation"),
    OptionKey<&W::UseDecimation, &W::SetUseDecimation>("UseDecimation"),
    OptionKey<&W::UseBackground, &W::SetUseBackground>("UseBackground"),
    OptionKey<&W::UseRedRule, &W::SetUseRedRule>("UseRedRule"),
    SwitchKey<&W::UseCount8, &W::SetUseCount8>("UseCount8"),
    OptionKey<&W::RotX, &W::SetRotX>("RotX"),
    OptionKey<&W::RotY, &W::SetRotY>("RotY"),
    OptionKey<&W::RotZ, &W::SetRotZ>("RotZ"),
    HeldKey<&TIniHeld::Left>("Left"),
    HeldKey<&TIniHeld::Top>("Top"),
    HeldKey<&TIniHeld::Width>("Width"),
    HeldKey<&TIniHeld::Height>("Height"),
    OptionKey<&W::View, &W::SetView>("View"),
    OptionKey<&W::Palette, &W::SetPalette>("Palette"),
    ChangedKey<&W::GenerationRate, &W::SetGenerationRate, TGenerationPace::DecRate>("GenerationRate"),
    ChangedKey<&W::StepExponent, &W::SetStepExponent, 0>("StepExponent"),
    RecentFilesKey("RecentFile"),
};

}  // namespace

QString TForm3DMain::IniFileName() const { return ChooseIniFile(FExeName, UserConfigFolder()); }

QString TForm3DMain::BackgroundFileName() const {
  return FUseBackground ? FindBackgroundFile(FExeName, UserConfigFolder()) : QString();
}

std::string TForm3DMain::DoGetBackgroundName(TCubeLife* /*aSender*/) const {
  return FUseBackground ? BackgroundFileName().toStdString() : std::string();
}

void TForm3DMain::LoadIni() {
  const TMemIniFile ini(IniFileName());
  TIniHeld held = HeldNow(*this);
  for (const TIniKey& key : IniKeys) key.Read(*this, ini, QString::fromLatin1(key.Name), held);
  // The INI keeps outer bounds; those that cannot be shown are mended.
  const QSize minimum = minimumSizeHint().expandedTo(minimumSize()) + (frameGeometry().size() - geometry().size());
  TOuterBoundsKeeper::Apply(*this,
                            SaneBounds(held.Left, held.Top, held.Width, held.Height, minimum, AvailableScreenAreas()));
  OpenFile(held.LatestFile);
  PaintCube();
}

void TForm3DMain::SaveIni() {
  TMemIniFile ini(IniFileName());
  for (const TIniKey& key : IniKeys) key.Write(*this, ini, QString::fromLatin1(key.Name));
  ini.UpdateFile();
}

void TForm3DMain::LoadSettings(const QString& aFileName) {
  if (aFileName.isEmpty() || !TMemIniFile::IsReadable(aFileName)) return;  // only a missing file is ignored
  // Read in full before the cube or the caption is touched; a file with
  // none of the keys is refused. The pattern's default is that of the
  // emptied cube.
  const TCubeSettings settings =
      ReadSettingsFile(aFileName, {FRuleStrGreen, FRuleStrRed, QString(), QString(), FUse1ForMissing, FUseCount8});
  SetLatestFile(aFileName);
  if (settings.Grid) {
    // A cube of another size than 4: it takes the file's size.
    const TCubeModel::TBatch batch(FModel);
    SetGenerations(0);
    SetRuleStrGreen(settings.RuleStrGreen);
    SetRuleStrRed(settings.RuleStrRed);
    SetUse1ForMissing(settings.Use1ForMissing);
    SetUseCount8(settings.UseCount8);
    FAutomaton->SetGrid(*settings.Grid);
    PaintCube();
    ReportWarnings(settings.Warnings);
    return;
  }
  if (!FAutomaton->IsTree()) FAutomaton->SetGrid(TCubeGrid(DefaultCubeSize));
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
  ReportWarnings(settings.Warnings);
}

void TForm3DMain::SaveSettings(const QString& aFileName) {
  SetLatestFile(aFileName);
  if (!FAutomaton->IsTree()) {
    TCubeSettings settings{FRuleStrGreen, FRuleStrRed, QString(), QString(), FUse1ForMissing, FUseCount8};
    settings.CubeSize = FAutomaton->Size();
    settings.Grid = FModel.Grid();
    WriteSettingsFile(aFileName, settings);
    return;
  }
  WriteSettingsFile(aFileName, {FRuleStrGreen, FRuleStrRed, QString::fromStdString(FCube->Pattern()),
                                QString::fromStdString(FCube->State()), FUse1ForMissing, FUseCount8});
}

void TForm3DMain::OpenFile(const QString& aFileName) {
  if (IsLifePatternFileName(aFileName.toStdString()))
    OpenPatternFile(aFileName);
  else
    LoadSettings(aFileName);
}

void TForm3DMain::OpenFileDialog() {
  const QString name = AskFileToOpen(this);
  if (!name.isEmpty()) OpenFile(name);
}

void TForm3DMain::SaveSettingsDialog() {
  const QString name = AskSettingsFileToSave(this);
  if (!name.isEmpty()) SaveSettings(name);
}

void TForm3DMain::ResetToLatestFile() { OpenFile(FLatestFile); }

}  // namespace tevix
