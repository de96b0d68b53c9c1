// The window's files: the application INI file, settings files and their
// dialogs, and the background image beside the executable.

#include <QFileDialog>
#include <QFileInfo>

#include "main_window.h"
#include "mem_ini_file.h"

namespace tevix {

namespace {

const QString IniSection = QStringLiteral("settings");

}  // namespace

QString TForm3DMain::IniFileName() const {
  const qsizetype slash = FExeName.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = FExeName.lastIndexOf(QLatin1Char('.'));
  const QString stem = dot > slash ? FExeName.left(dot) : FExeName;
  return stem + QStringLiteral(".ini");
}

QString TForm3DMain::BackgroundFileName() const {
  if (!FUseBackground) return {};
  const QString name = QFileInfo(FExeName).absolutePath() + QStringLiteral("/back.bmp");
  return QFileInfo(name).isFile() ? name : QString();
}

std::string TForm3DMain::DoGetBackgroundName(TCubeLife* /*aSender*/) const {
  return FUseBackground ? BackgroundFileName().toStdString() : std::string();
}

void TForm3DMain::LoadIni() {
  const TMemIniFile ini(IniFileName());
  SetRunning(ini.ReadBool(IniSection, QStringLiteral("Running"), FRunning));
  const QString latestFile = ini.ReadString(IniSection, QStringLiteral("LatestFile"), FLatestFile);
  SetSpeed(static_cast<float>(ini.ReadFloat(IniSection, QStringLiteral("Speed"), FSpeed)));
  SetDecimation(ini.ReadInteger(IniSection, QStringLiteral("Decimation"), FDecimation));
  SetUseDecimation(ini.ReadBool(IniSection, QStringLiteral("UseDecimation"), FUseDecimation));
  SetUseBackground(ini.ReadBool(IniSection, QStringLiteral("UseBackground"), FUseBackground));
  SetUseRedRule(ini.ReadBool(IniSection, QStringLiteral("UseRedRule"), FUseRedRule));
  SetRotX(static_cast<float>(ini.ReadFloat(IniSection, QStringLiteral("RotX"), FRotX)));
  SetRotY(static_cast<float>(ini.ReadFloat(IniSection, QStringLiteral("RotY"), FRotY)));
  SetRotZ(static_cast<float>(ini.ReadFloat(IniSection, QStringLiteral("RotZ"), FRotZ)));

  const QRect frame = frameGeometry();
  const int left = ini.ReadInteger(IniSection, QStringLiteral("Left"), frame.left());
  const int top = ini.ReadInteger(IniSection, QStringLiteral("Top"), frame.top());
  const int width = ini.ReadInteger(IniSection, QStringLiteral("Width"), frame.width());
  const int height = ini.ReadInteger(IniSection, QStringLiteral("Height"), frame.height());
  // The INI keeps outer bounds; Qt sizes the client area.
  const QSize decoration = frame.size() - geometry().size();
  move(left, top);
  resize(width - decoration.width(), height - decoration.height());

  LoadSettings(latestFile);
  PaintCube();
}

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
  ini.UpdateFile();
}

void TForm3DMain::LoadSettings(const QString& aFileName) {
  if (!TMemIniFile::IsReadable(aFileName)) return;  // only a missing file is ignored
  SetLatestFile(aFileName);
  const TMemIniFile ini(aFileName);  // read in full before the cube is touched
  FCube->Clear();
  SetGenerations(0);
  SetRuleStrGreen(ini.ReadString(IniSection, QStringLiteral("RuleStrGreen"), FRuleStrGreen));
  SetRuleStrRed(ini.ReadString(IniSection, QStringLiteral("RuleStrRed"), FRuleStrRed));
  FCube->SetPattern(ini.ReadString(IniSection, QStringLiteral("LatestPattern"),
                                   QString::fromStdString(FCube->Pattern()))
                        .toStdString());
  SetUse1ForMissing(ini.ReadBool(IniSection, QStringLiteral("Use1ForMissing"), FUse1ForMissing));
  PaintCube();
  SetGenerations(0);
}

void TForm3DMain::SaveSettings(const QString& aFileName) {
  SetLatestFile(aFileName);
  TMemIniFile ini(aFileName);
  ini.WriteString(IniSection, QStringLiteral("RuleStrGreen"), FRuleStrGreen);
  ini.WriteString(IniSection, QStringLiteral("RuleStrRed"), FRuleStrRed);
  ini.WriteString(IniSection, QStringLiteral("LatestPattern"), QString::fromStdString(FCube->Pattern()));
  ini.WriteBool(IniSection, QStringLiteral("Use1ForMissing"), FUse1ForMissing);
  ini.UpdateFile();
}

namespace {

QString RunSettingsDialog(QWidget* aParent, const QString& aTitle, QFileDialog::AcceptMode aMode) {
  QFileDialog dialog(aParent, aTitle);
  dialog.setAcceptMode(aMode);
  dialog.setFileMode(QFileDialog::AnyFile);  // a missing file is checked when loading
  dialog.setDefaultSuffix(QStringLiteral("cubesettings"));
  dialog.setNameFilters({QStringLiteral("Settings file (*.cubesettings)"), QStringLiteral("Text files (*.txt)"),
                         QStringLiteral("All files (*.*)")});
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

void TForm3DMain::LoadSettingsDialog() {
  const QString name = RunSettingsDialog(this, QStringLiteral("Load settings"), QFileDialog::AcceptOpen);
  if (!name.isEmpty()) LoadSettings(name);
}

void TForm3DMain::SaveSettingsDialog() {
  const QString name = RunSettingsDialog(this, QStringLiteral("Save settings"), QFileDialog::AcceptSave);
  if (!name.isEmpty()) SaveSettings(name);
}

void TForm3DMain::ResetToLatestFile() { LoadSettings(FLatestFile); }

}  // namespace tevix
