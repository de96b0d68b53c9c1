// INI files: the application INI file and settings files, which a user may
// edit or replace by anything. Read from bytes in memory, as a file is read
// (the file itself read once per input, unsynced, for the path through
// QFile; the one writer has tests of its own).
// Properties: a file reads the same from disk, from memory in one piece and
// in small pieces, or is refused the same way, for a bound only, naming a
// line it has; the heap stays within a small multiple of the file; a file
// the program wrote, read and written again, comes back byte-identical (the
// first writing drops comments and stray lines of a hand-made file); that
// file reads the same values as the original; keys the program writes into
// any file read back as written; a 32-bit float survives writing and
// reading with either decimal separator; any text written as a value (line
// breaks, control characters, quotes, blanks at its ends) reads back as it
// was, and the file keeps one line for its key.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include "engine/cube/cube_life.h"
#include "formats/settings/mem_ini_file.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tevix;

const QString Dot = QStringLiteral(".");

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
    TMemIniFile ini = TMemIniFile::Blank(QStringLiteral("never-written.ini"), separator);
    ini.WriteFloat("s", "k", value);
    const auto back = static_cast<float>(ini.ReadFloat("s", "k", 0.0));
    TEVIX_CHECK((std::isnan(value) && std::isnan(back)) || back == value);
  }
}

struct TOutcome {
  std::optional<TMemIniFile> Ini;
  std::string Error;
};

TOutcome FromBytes(QByteArrayView aBytes, qsizetype aPieceSize = TMemIniFile::PieceSize) {
  try {
    return {TMemIniFile::FromBytes(QStringLiteral("fuzz.ini"), aBytes, Dot, aPieceSize), {}};
  } catch (const EFileError& error) {
    return {std::nullopt, error.what()};
  }
}

TOutcome FromFile(const QString& aFileName) {
  try {
    return {TMemIniFile(aFileName, Dot), {}};
  } catch (const EFileError& error) {
    return {std::nullopt, error.what()};
  }
}

// The lines the reader counts: ended by CR LF, CR or LF, in the file's
// encoding.
std::uint64_t IniLineCount(QByteArrayView aBytes) {
  QString text;
  if (aBytes.startsWith("\xFF\xFE"))
    text = QStringDecoder(QStringConverter::Utf16LE).decode(aBytes.sliced(2));
  else if (aBytes.startsWith("\xFE\xFF"))
    text = QStringDecoder(QStringConverter::Utf16BE).decode(aBytes.sliced(2));
  else
    text = QString::fromLatin1(aBytes);
  std::uint64_t lines = 1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')) ++lines;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const QByteArrayView input(aData, static_cast<qsizetype>(aSize));
  std::optional<TOutcome> read;
  {
    const fuzz::TPeakMemory peak;
    read.emplace(FromBytes(input));
    // UTF-16 comes to at most 1.5 times its bytes as UTF-8, beyond the room
    // taken for the file's own size.
    fuzz::CheckPeak(peak, 3, aSize);
  }
  const TOutcome pieces = FromBytes(input, aSize > 0 ? 4 + aData[0] % 32 : 4);
  const std::string first = fuzz::ScratchFile("first.ini");
  fuzz::WriteBytes(first, fuzz::AsText(aData, aSize));
  const TOutcome file = FromFile(QString::fromStdString(first));
  TEVIX_CHECK(pieces.Error == read->Error);
  TEVIX_CHECK(file.Error.empty() == read->Error.empty());
  if (!read->Ini) {
    TEVIX_CHECK(read->Error.find("more than") != std::string::npos);
    const std::uint64_t line = fuzz::LineNamed(read->Error);
    TEVIX_CHECK(line == fuzz::LineNamed(file.Error));
    if (line > IniLineCount(input)) {
      std::fprintf(stderr, "\nline %llu of %llu: %s\n", static_cast<unsigned long long>(line),
                   static_cast<unsigned long long>(IniLineCount(input)), read->Error.c_str());
      TEVIX_CHECK(line <= IniLineCount(input));
    }
    return 0;
  }
  TMemIniFile& original = *read->Ini;
  const QByteArray written = original.Bytes();
  TEVIX_CHECK(pieces.Ini->Bytes() == written);
  TEVIX_CHECK(file.Ini->Bytes() == written);

  const TMemIniFile reread = TMemIniFile::FromBytes(QStringLiteral("second.ini"), written, Dot);
  CheckSameValues(original, reread);
  TEVIX_CHECK(reread.Bytes() == written);

  // What loading and saving the settings do with whatever the file held.
  const QString settings = QStringLiteral("settings");
  TCubeLife& cube = fuzz::SharedCube();
  cube.SetPattern(original.ReadString(settings, "LatestPattern", "").toStdString());
  cube.SetRuleStrGreen(original.ReadString(settings, "RuleStrGreen", "").toStdString());
  const QString pattern = QString::fromStdString(cube.Pattern());
  const QString rule = QStringLiteral("0,3,1; 1,2,0");
  original.WriteString(settings, "RuleStrGreen", rule);
  original.WriteString(settings, "LatestPattern", pattern);
  original.WriteBool(settings, "Use1ForMissing", true);
  const TMemIniFile saved = TMemIniFile::FromBytes(QStringLiteral("saved.ini"), original.Bytes(), Dot);
  TEVIX_CHECK(saved.ReadString(settings, "RuleStrGreen", "") == rule);
  TEVIX_CHECK(saved.ReadString(settings, "LatestPattern", "-") == pattern);
  TEVIX_CHECK(saved.ReadBool(settings, "Use1ForMissing", false));

  CheckFloatSurvives(aData, aSize);

  const QString value = QString::fromUtf8(fuzz::AsText(aData, std::min<std::size_t>(aSize, 4096)));
  TMemIniFile named = TMemIniFile::Blank(QStringLiteral("fresh.ini"), Dot);
  named.WriteString(settings, "LatestFile", value);
  named.WriteBool(settings, "Running", true);
  const QByteArray bytes = named.Bytes();
  const TMemIniFile named2 = TMemIniFile::FromBytes(QStringLiteral("fresh.ini"), bytes, Dot);
  TEVIX_CHECK(named2.ReadString(settings, "LatestFile", "-") == value);
  TEVIX_CHECK(named2.ReadBool(settings, "Running", false));
  TEVIX_CHECK(bytes.count('\n') == 4);  // the header, two keys, the empty line
  return 0;
}
