#include "formats/settings/settings_file.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/cube/cube_state.h"
#include "formats/patterns/grid_text.h"
#include "formats/settings/mem_ini_file.h"
#include "engine/rules/rule.h"
#include "engine/rules/rule_entries.h"
#include "engine/rules/rule_number.h"

namespace tevix {

namespace {

const QString Section = QStringLiteral("settings");

// What is wrong with a value as read, and whether it is still used.
struct TProblem {
  QString Reason;   // "(...)" in the warning
  QString Instead;  // what was used instead
  bool Dropped = true;  // false: the value is used as it reads
};

// A value for a warning: whole when short, its start when long.
QString Shown(const QString& aValue) {
  constexpr qsizetype Longest = 40;
  return QLatin1Char('"') + (aValue.size() <= Longest ? aValue : aValue.left(Longest) + QStringLiteral("...")) +
         QStringLiteral("\"");
}

std::optional<TProblem> RuleProblem(const QString& aValue) {
  const std::string text = aValue.toStdString();
  QStringList unread;
  for (const TRuleEntry& entry : ReadRuleEntries(text))
    if (entry.Kind == TRuleEntryKind::NotThreeFields || entry.HasBadNumber)
      unread << Shown(QString::fromStdString(text.substr(entry.Offset, entry.Length)));
  if (unread.isEmpty()) return std::nullopt;
  return TProblem{QStringLiteral("entries that are not three numbers from,count,to: %1").arg(unread.join(", ")),
                  QStringLiteral("the rule its other entries give (%1)")
                      .arg(QString::fromStdString(BirthSurvivalText(RuleNumberOf(RuleFromString(text))))),
                  false};
}

std::optional<TProblem> StateProblem(const QString& aValue) {
  if (StateFromText(aValue.toStdString())) return std::nullopt;
  return TProblem{aValue.isEmpty() ? QStringLiteral("empty")
                                   : QStringLiteral("not 6 faces of 4 panels of 4 values 0 to 3: %1").arg(Shown(aValue)),
                  QStringLiteral("the pattern")};
}

// The cells of a cube of other size than 4: the compact grid text.
enum class TKeyKind { Text, Flag, Size, Grid };
// The cube sizes a key is read and written at (see the header).
enum class TKeySizes { Every, Four, Others };

// One row per key, in the order they are written: the only place that
// names them, for reading and for writing. A text key may have a check of
// its value, and a key of one size only the value it has at the others. A
// flag written only when on is off when missing.
struct TKey {
  const char* Name;
  TKeyKind Kind;
  TKeySizes Sizes = TKeySizes::Every;
  QString TCubeSettings::*Text = nullptr;
  bool TCubeSettings::*Flag = nullptr;
  std::optional<TProblem> (*Check)(const QString& aValue) = nullptr;
  bool OnlyWhenOn = false;
};

const TKey Keys[] = {
    {"RuleStrGreen", TKeyKind::Text, TKeySizes::Every, &TCubeSettings::RuleStrGreen, nullptr, RuleProblem},
    {"RuleStrRed", TKeyKind::Text, TKeySizes::Every, &TCubeSettings::RuleStrRed, nullptr, RuleProblem},
    {"LatestPattern", TKeyKind::Text, TKeySizes::Four, &TCubeSettings::Pattern},
    {"Use1ForMissing", TKeyKind::Flag, TKeySizes::Every, nullptr, &TCubeSettings::Use1ForMissing},
    {"LatestState", TKeyKind::Text, TKeySizes::Four, &TCubeSettings::State, nullptr, StateProblem},
    {"CubeSize", TKeyKind::Size, TKeySizes::Others},
    {"GridState", TKeyKind::Grid, TKeySizes::Others},
    {"UseCount8", TKeyKind::Flag, TKeySizes::Every, nullptr, &TCubeSettings::UseCount8, nullptr, true},
};

bool BelongsTo(const TKey& aKey, int aSize) {
  return aKey.Sizes == TKeySizes::Every || (aKey.Sizes == TKeySizes::Four) == (aSize == DefaultCubeSize);
}

// The state text of the empty cube of size 4.
QString EmptyStateText() {
  QStringList faces;
  for (int f = 0; f < FaceCountOfCube; ++f) faces << QStringLiteral("0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0");
  return faces.join(QLatin1Char(':'));
}

// The value a key has where it does not belong: the empty cube of size 4,
// size 4, no grid.
QString ValueElsewhere(const TKey& aKey) {
  switch (aKey.Kind) {
    case TKeyKind::Text:
      return aKey.Check == StateProblem ? EmptyStateText() : QString();
    case TKeyKind::Size:
      return QString::number(DefaultCubeSize);
    default:
      return {};
  }
}

// The size a file holds; throws EFileError for a value that is no cube size.
int SizeOf(const TMemIniFile& anIni, const QString& aFileName) {
  const QString name = QStringLiteral("CubeSize");
  if (!anIni.ValueExists(Section, name)) return DefaultCubeSize;
  const int size = anIni.ReadInteger(Section, name, 0);
  if (!IsValidCubeSize(size) || size != anIni.ReadInteger(Section, name, 1))
    throw EFileError(QStringLiteral("Cannot load \"%1\": its CubeSize %2 is no cube size (an even number from %3 to %4)")
                         .arg(aFileName, Shown(anIni.ReadString(Section, name, QString())))
                         .arg(MinCubeSize)
                         .arg(MaxCubeSize));
  return size;
}

// The cells of key aKey; throws EFileError for any that do not fit a cube of aSize.
TCubeGrid GridOf(const TMemIniFile& anIni, const QString& aKey, const QString& aFileName, int aSize) {
  try {
    return GridFromCompactText(anIni.ReadString(Section, aKey, QString()).toStdString(), aSize);
  } catch (const std::invalid_argument& error) {
    throw EFileError(QStringLiteral("Cannot load \"%1\": its %2 does not hold a cube of size %3 (%4)")
                         .arg(aFileName, aKey)
                         .arg(aSize)
                         .arg(QString::fromStdString(error.what())));
  }
}

}  // namespace

TCubeSettings ReadSettingsFile(const QString& aFileName, const TCubeSettings& aCurrent) {
  return ReadSettings(TMemIniFile(aFileName), aCurrent);
}

TCubeSettings ReadSettings(const TMemIniFile& anIni, const TCubeSettings& aCurrent) {
  const QString& fileName = anIni.FileName();
  // A file with none of the keys is no settings file: loading it would only
  // empty the cube. One with some of them loads, the rest keeping their values.
  QStringList names;
  for (const TKey& key : Keys) names << QString::fromLatin1(key.Name);
  if (std::none_of(names.begin(), names.end(), [&anIni](const QString& aKey) { return anIni.ValueExists(Section, aKey); }))
    throw EFileError(QStringLiteral("Cannot load \"%1\": not a settings file (none of the keys %2 in [%3])")
                         .arg(fileName, names.join(QStringLiteral(", ")), Section));

  TCubeSettings settings = aCurrent;
  settings.Warnings.clear();
  settings.CubeSize = SizeOf(anIni, fileName);
  settings.Grid.reset();
  const auto warn = [&](const QString& aKey, const TProblem& aProblem) {
    settings.Warnings << QStringLiteral("%1 in \"%2\" is malformed (%3): %4 was used instead")
                             .arg(aKey, fileName, aProblem.Reason, aProblem.Instead);
  };
  for (const TKey& key : Keys) {
    const QString name = QString::fromLatin1(key.Name);
    if (!BelongsTo(key, settings.CubeSize) || key.Kind == TKeyKind::Size) continue;
    if (key.Kind == TKeyKind::Grid) {
      settings.Grid = anIni.ValueExists(Section, name) ? GridOf(anIni, name, fileName, settings.CubeSize)
                                                     : TCubeGrid(settings.CubeSize);
      continue;
    }
    if (!anIni.ValueExists(Section, name)) {
      if (key.OnlyWhenOn) settings.*key.Flag = false;
      continue;
    }
    if (key.Flag != nullptr) {
      // A value that is no integer reads as either default.
      const bool value = anIni.ReadBool(Section, name, false);
      if (value != anIni.ReadBool(Section, name, true))
        warn(name, {QStringLiteral("not a number: %1").arg(Shown(anIni.ReadString(Section, name, QString()))),
                    QStringLiteral("the current value (%1)").arg(aCurrent.*key.Flag ? 1 : 0)});
      else
        settings.*key.Flag = value;
      continue;
    }
    const QString value = anIni.ReadString(Section, name, QString());
    const std::optional<TProblem> problem = key.Check != nullptr ? key.Check(value) : std::nullopt;
    if (problem) warn(name, *problem);
    if (!problem || !problem->Dropped) settings.*key.Text = value;
  }
  return settings;
}

void WriteSettingsFile(const QString& aFileName, const TCubeSettings& aSettings) {
  TMemIniFile ini(aFileName);
  WriteSettings(ini, aSettings);
  ini.UpdateFile();
}

void WriteSettings(TMemIniFile& anIni, const TCubeSettings& aSettings) {
  const int size = aSettings.CubeSize;
  if (!IsValidCubeSize(size)) throw std::invalid_argument("not a cube size: " + std::to_string(size));
  if (size != DefaultCubeSize && aSettings.Grid && aSettings.Grid->Size() != size)
    throw std::invalid_argument("a grid of size " + std::to_string(aSettings.Grid->Size()) + " for a cube of size " +
                                std::to_string(size));
  for (const TKey& key : Keys) {
    const QString name = QString::fromLatin1(key.Name);
    if (!BelongsTo(key, size)) {
      // Keys of size 4 always say what a reader of size 4 alone should load.
      if (key.Sizes == TKeySizes::Four || anIni.ValueExists(Section, name))
        anIni.WriteString(Section, name, ValueElsewhere(key));
      continue;
    }
    switch (key.Kind) {
      case TKeyKind::Flag:
        if (key.OnlyWhenOn && !(aSettings.*key.Flag))
          anIni.DeleteKey(Section, name);  // an older value in the file would turn it on
        else
          anIni.WriteBool(Section, name, aSettings.*key.Flag);
        break;
      case TKeyKind::Text:
        anIni.WriteString(Section, name, aSettings.*key.Text);
        break;
      case TKeyKind::Size:
        anIni.WriteInteger(Section, name, size);
        break;
      case TKeyKind::Grid:
        anIni.WriteString(Section, name,
                        QString::fromStdString(CompactGridText(aSettings.Grid ? *aSettings.Grid : TCubeGrid(size))));
        break;
    }
  }
}

}  // namespace tevix
