// INI files: the application INI file and settings files, which a user may
// edit or replace by anything.
// Properties: a file the program wrote, read and written again, comes back
// byte-identical (the first writing drops comments and stray lines of a
// hand-made file); that file reads the same values as the original; keys the
// program writes into any file read back as written; a 32-bit float survives
// writing and reading with either decimal separator; any text written as a
// value (line breaks, control characters, quotes, blanks at its ends) reads
// back as it was, and the file keeps one line for its key.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <string>

#include <QString>

#include "engine/cube/cube_life.h"
#include "fuzz/fuzz_support.h"
#include "formats/settings/mem_ini_file.h"

namespace {

using namespace tevix;

struct TKey {
  const char* Section;
  const char* Key;
};
constexpr TKey kKeys[] = {
    {"settings", "RuleStrGreen"}, {"settings", "LatestPattern"}, {"SETTINGS", "use1formissing"},
    {"settings", "Speed"},        {"settings", "Left"},          {"", ""},
};

bool SameDouble(double aLeft, double aRight) {
  return (std::isnan(aLeft) && std::isnan(aRight)) || aLeft == aRight;
}

void CheckSameValues(const TMemIniFile& aLeft, const TMemIniFile& aRight) {
  const QString missing = QStringLiteral("\x01missing");
  for (const TKey& key : kKeys) {
    const QString section = QString::fromLatin1(key.Section);
    const QString name = QString::fromLatin1(key.Key);
    TEVIX_CHECK(aLeft.ReadString(section, name, missing) == aRight.ReadString(section, name, missing));
    TEVIX_CHECK(aLeft.ReadInteger(section, name, -99) == aRight.ReadInteger(section, name, -99));
    TEVIX_CHECK(aLeft.ReadBool(section, name, true) == aRight.ReadBool(section, name, true));
    TEVIX_CHECK(SameDouble(aLeft.ReadFloat(section, name, -0.5), aRight.ReadFloat(section, name, -0.5)));
  }
}

void CheckFloatSurvives(const std::uint8_t* aData, std::size_t aSize) {
  if (aSize < sizeof(float)) return;
  float value = 0;
  std::memcpy(&value, aData, sizeof value);
  for (const QString& separator : {QStringLiteral("."), QStringLiteral(",")}) {
    TMemIniFile ini(QString::fromStdString(fuzz::ScratchFile("never-written.ini")), separator);
    ini.WriteFloat("s", "k", value);
    const auto back = static_cast<float>(ini.ReadFloat("s", "k", 0.0));
    TEVIX_CHECK((std::isnan(value) && std::isnan(back)) || back == value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const QString first = QString::fromStdString(fuzz::ScratchFile("first.ini"));
  const QString second = QString::fromStdString(fuzz::ScratchFile("second.ini"));
  const QString dot = QStringLiteral(".");
  const QString settings = QStringLiteral("settings");
  fuzz::WriteBytes(first.toStdString(), fuzz::AsText(aData, aSize));

  TMemIniFile original(first, dot);
  original.UpdateFile();
  const std::string written = fuzz::ReadBytes(first.toStdString());
  fuzz::WriteBytes(second.toStdString(), written);
  TMemIniFile reread(second, dot);
  CheckSameValues(original, reread);
  reread.UpdateFile();
  TEVIX_CHECK(fuzz::ReadBytes(second.toStdString()) == written);

  // What loading and saving the settings do with whatever the file held.
  TCubeLife& cube = fuzz::SharedCube();
  cube.SetPattern(original.ReadString(settings, "LatestPattern", "").toStdString());
  cube.SetRuleStrGreen(original.ReadString(settings, "RuleStrGreen", "").toStdString());
  const QString pattern = QString::fromStdString(cube.Pattern());
  const QString rule = QStringLiteral("0,3,1; 1,2,0");
  original.WriteString(settings, "RuleStrGreen", rule);
  original.WriteString(settings, "LatestPattern", pattern);
  original.WriteBool(settings, "Use1ForMissing", true);
  original.UpdateFile();
  const TMemIniFile saved(first, dot);
  TEVIX_CHECK(saved.ReadString(settings, "RuleStrGreen", "") == rule);
  TEVIX_CHECK(saved.ReadString(settings, "LatestPattern", "-") == pattern);
  TEVIX_CHECK(saved.ReadBool(settings, "Use1ForMissing", false));

  CheckFloatSurvives(aData, aSize);

  const QString value = QString::fromUtf8(fuzz::AsText(aData, std::min<std::size_t>(aSize, 4096)));
  const QString fresh = QString::fromStdString(fuzz::ScratchFile("fresh.ini"));
  std::filesystem::remove(fresh.toStdString());
  TMemIniFile named(fresh, dot);
  named.WriteString(settings, "LatestFile", value);
  named.WriteBool(settings, "Running", true);
  named.UpdateFile();
  const TMemIniFile named2(fresh, dot);
  TEVIX_CHECK(named2.ReadString(settings, "LatestFile", "-") == value);
  TEVIX_CHECK(named2.ReadBool(settings, "Running", false));
  const std::string bytes = fuzz::ReadBytes(fresh.toStdString());
  std::size_t lineEnds = 0;
  for (const char c : bytes) lineEnds += c == '\n' ? 1 : 0;
  TEVIX_CHECK(lineEnds == 4);  // the header, two keys, the empty line
  return 0;
}
