#include "settings_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "cube_state.h"
#include "mem_ini_file.h"
#include "rule.h"
#include "rule_entries.h"
#include "rule_number.h"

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

// One row per key, in the order they are written: the only place that
// names them, for reading and for writing. A key has a text field or a
// flag, and a text key may have a check of its value. A flag written only
// when on is off when missing.
struct TKey {
  const char* Name;
  QString TCubeSettings::*Text = nullptr;
  bool TCubeSettings::*Flag = nullptr;
  std::optional<TProblem> (*Check)(const QString& aValue) = nullptr;
  bool OnlyWhenOn = false;
};

const TKey Keys[] = {
    {"RuleStrGreen", &TCubeSettings::RuleStrGreen, nullptr, RuleProblem},
    {"RuleStrRed", &TCubeSettings::RuleStrRed, nullptr, RuleProblem},
    {"LatestPattern", &TCubeSettings::Pattern},
    {"Use1ForMissing", nullptr, &TCubeSettings::Use1ForMissing},
    {"LatestState", &TCubeSettings::State, nullptr, StateProblem},
    {"UseCount8", nullptr, &TCubeSettings::UseCount8, nullptr, true},
};

}  // namespace

TCubeSettings ReadSettingsFile(const QString& aFileName, const TCubeSettings& aCurrent) {
  const TMemIniFile ini(aFileName);
  // A file with none of the keys is no settings file: loading it would only
  // empty the cube. One with some of them loads, the rest keeping their values.
  QStringList names;
  for (const TKey& key : Keys) names << QString::fromLatin1(key.Name);
  if (std::none_of(names.begin(), names.end(), [&ini](const QString& aKey) { return ini.ValueExists(Section, aKey); }))
    throw EFileError(QStringLiteral("Cannot load \"%1\": not a settings file (none of the keys %2 in [%3])")
                         .arg(aFileName, names.join(QStringLiteral(", ")), Section));

  TCubeSettings settings = aCurrent;
  settings.Warnings.clear();
  const auto warn = [&](const QString& aKey, const TProblem& aProblem) {
    settings.Warnings << QStringLiteral("%1 in \"%2\" is malformed (%3): %4 was used instead")
                             .arg(aKey, aFileName, aProblem.Reason, aProblem.Instead);
  };
  for (const TKey& key : Keys) {
    const QString name = QString::fromLatin1(key.Name);
    if (!ini.ValueExists(Section, name)) {
      if (key.OnlyWhenOn) settings.*key.Flag = false;
      continue;
    }
    if (key.Flag != nullptr) {
      // A value that is no integer reads as either default.
      const bool value = ini.ReadBool(Section, name, false);
      if (value != ini.ReadBool(Section, name, true))
        warn(name, {QStringLiteral("not a number: %1").arg(Shown(ini.ReadString(Section, name, QString()))),
                    QStringLiteral("the current value (%1)").arg(aCurrent.*key.Flag ? 1 : 0)});
      else
        settings.*key.Flag = value;
      continue;
    }
    const QString value = ini.ReadString(Section, name, QString());
    const std::optional<TProblem> problem = key.Check != nullptr ? key.Check(value) : std::nullopt;
    if (problem) warn(name, *problem);
    if (!problem || !problem->Dropped) settings.*key.Text = value;
  }
  return settings;
}

void WriteSettingsFile(const QString& aFileName, const TCubeSettings& aSettings) {
  TMemIniFile ini(aFileName);
  for (const TKey& key : Keys) {
    const QString name = QString::fromLatin1(key.Name);
    if (key.OnlyWhenOn && !(aSettings.*key.Flag))
      ini.DeleteKey(Section, name);  // an older value in the file would turn it on
    else if (key.Flag != nullptr)
      ini.WriteBool(Section, name, aSettings.*key.Flag);
    else
      ini.WriteString(Section, name, aSettings.*key.Text);
  }
  ini.UpdateFile();
}

}  // namespace tevix
