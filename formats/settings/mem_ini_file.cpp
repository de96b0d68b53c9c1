#include "formats/settings/mem_ini_file.h"

#include "formats/files/file_safety.h"
#include "engine/support/text_utils.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

namespace tevix {

namespace {

QString Trimmed(const QString& aText) {
  qsizetype first = 0;
  qsizetype last = aText.size();
  while (first < last && aText[first].unicode() <= 32) ++first;
  while (last > first && aText[last - 1].unicode() <= 32) --last;
  return aText.mid(first, last - first);
}

bool SameName(const QString& aLeft, const QString& aRight) {
  return aLeft.compare(aRight, Qt::CaseInsensitive) == 0;
}

std::optional<double> TextToFloat(QString aText, const QString& aDecimalSeparator) {
  if (SameName(aText, QStringLiteral("NAN"))) return std::nan("");
  if (SameName(aText, QStringLiteral("INF"))) return std::numeric_limits<double>::infinity();
  if (SameName(aText, QStringLiteral("-INF"))) return -std::numeric_limits<double>::infinity();
  // Only the file's own separator counts: "0,5" is no number where "." is.
  if (aDecimalSeparator != QStringLiteral(".")) {
    if (aText.contains(QLatin1Char('.'))) return std::nullopt;
    aText.replace(aDecimalSeparator, QStringLiteral("."));
  }
  static const QRegularExpression number(
      QStringLiteral(R"(^[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?$)"));
  if (!number.match(aText).hasMatch()) return std::nullopt;
  bool ok = false;
  const double value = aText.toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// A value the line form cannot carry as it is: a line break or another
// control character would break the file, blanks at either end would be
// trimmed, and a value in quotes would be read as a quoted one.
bool NeedsQuotes(const QString& aValue) {
  if (aValue.isEmpty()) return false;
  if (aValue.front().unicode() <= 32 || aValue.back().unicode() <= 32) return true;
  if (aValue.size() >= 2 && aValue.front() == QLatin1Char('"') && aValue.back() == QLatin1Char('"')) return true;
  return std::any_of(aValue.begin(), aValue.end(), [](QChar aChar) { return aChar.unicode() < 32; });
}

QString Quoted(const QString& aValue) {
  QString text = QStringLiteral("\"");
  for (const QChar c : aValue) {
    switch (c.unicode()) {
      case '\\':
        text += QStringLiteral("\\\\");
        break;
      case '"':
        text += QStringLiteral("\\\"");
        break;
      case '\n':
        text += QStringLiteral("\\n");
        break;
      case '\r':
        text += QStringLiteral("\\r");
        break;
      case '\t':
        text += QStringLiteral("\\t");
        break;
      default:
        if (c.unicode() < 32)
          text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
          text += c;
    }
  }
  return text + QLatin1Char('"');
}

// The value a Quoted text stands for; nothing for any other text.
std::optional<QString> Unquoted(const QString& aText) {
  if (aText.size() < 2 || aText.front() != QLatin1Char('"') || aText.back() != QLatin1Char('"')) return std::nullopt;
  QString value;
  for (qsizetype i = 1; i < aText.size() - 1; ++i) {
    const QChar c = aText[i];
    if (c == QLatin1Char('"')) return std::nullopt;
    if (c != QLatin1Char('\\')) {
      value += c;
      continue;
    }
    if (++i >= aText.size() - 1) return std::nullopt;
    switch (aText[i].unicode()) {
      case '\\':
      case '"':
        value += aText[i];
        break;
      case 'n':
        value += QLatin1Char('\n');
        break;
      case 'r':
        value += QLatin1Char('\r');
        break;
      case 't':
        value += QLatin1Char('\t');
        break;
      case 'x': {
        const auto hex = [](QChar aDigit) { return QStringLiteral("0123456789abcdef").indexOf(aDigit.toLower()); };
        if (i + 2 >= aText.size() - 1 || hex(aText[i + 1]) < 0 || hex(aText[i + 2]) < 0) return std::nullopt;
        const auto code = static_cast<char16_t>(hex(aText[i + 1]) * 16 + hex(aText[i + 2]));
        if (code >= 32) return std::nullopt;
        value += QChar(code);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return value;
}

}  // namespace

EFileError::EFileError(const QString& aMessage) : std::runtime_error(aMessage.toStdString()) {}

TMemIniFile::TMemIniFile(const QString& aFileName, const QString& aDecimalSeparator)
    : FFileName(aFileName), FDecimalSeparator(aDecimalSeparator) {
  if (!IsReadable(FFileName)) return;

  QFile file(FFileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EFileError(QStringLiteral("Cannot read \"%1\": %2").arg(FFileName, file.errorString()));
  // A file that grows after its check is read no further than its checked
  // size (capped at the limit) and one byte; past the limit it is refused.
  // Asking for the limit itself would make Qt reserve 16 MB for every read.
  const qint64 checkedSize = std::min(file.size(), static_cast<qint64>(MaxReadFileSize));
  const QByteArray bytes = file.read(checkedSize + 1);
  if (file.error() != QFileDevice::NoError)
    throw EFileError(QStringLiteral("Cannot read \"%1\": %2").arg(FFileName, file.errorString()));
  if (static_cast<std::uintmax_t>(bytes.size()) > MaxReadFileSize)
    throw EFileError(QStringLiteral("Cannot read \"%1\": %2")
                         .arg(FFileName, QString::fromStdString(FileTooLarge().message())));

  qsizetype bomSize = 0;
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    FEncoding = QStringConverter::Utf8;
    bomSize = 3;
  } else if (bytes.startsWith("\xFF\xFE")) {
    FEncoding = QStringConverter::Utf16LE;
    bomSize = 2;
  } else if (bytes.startsWith("\xFE\xFF")) {
    FEncoding = QStringConverter::Utf16BE;
    bomSize = 2;
  }
  FWithBom = bomSize > 0;
  QStringDecoder decoder(FEncoding);
  Parse(decoder.decode(QByteArrayView(bytes).sliced(bomSize)));
}

bool TMemIniFile::IsReadable(const QString& aFileName) {
  const std::error_code refused = CheckFileToRead(QFile::encodeName(aFileName).toStdString());
  if (refused == std::errc::no_such_file_or_directory) return false;
  if (refused)
    throw EFileError(QStringLiteral("Cannot read \"%1\": %2").arg(aFileName, QString::fromStdString(refused.message())));
  return true;
}

QString TMemIniFile::SystemDecimalSeparator() {
  static const QString separator = QLocale::system().decimalPoint();
  return separator;
}

void TMemIniFile::Parse(const QString& aText) {
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
  TSection* section = nullptr;
  for (const QString& rawLine : aText.split(lineEnd)) {
    const QString line = Trimmed(rawLine);
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      section = &FSections.emplace_back(TSection{Trimmed(line.mid(1, line.size() - 2)), {}});
      continue;
    }
    if (section == nullptr) continue;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
      section->Lines.push_back(TLine{line, QString(), false});
    else
      section->Lines.push_back(TLine{Trimmed(line.left(equals)), Trimmed(line.mid(equals + 1))});
  }
}

const TMemIniFile::TLine* TMemIniFile::FindPair(const QString& aSection,
                                                const QString& aKey) const {
  for (const TSection& section : FSections) {
    if (!SameName(section.Name, aSection)) continue;
    for (const TLine& line : section.Lines)
      if (line.IsPair && SameName(line.Key, aKey)) return &line;
    return nullptr;
  }
  return nullptr;
}

QString TMemIniFile::ReadString(const QString& aSection, const QString& aKey,
                                const QString& aDefault) const {
  const TLine* line = FindPair(aSection, aKey);
  if (line == nullptr) return aDefault;
  return Unquoted(line->Value).value_or(line->Value);
}

int TMemIniFile::ReadInteger(const QString& aSection, const QString& aKey, int aDefault) const {
  const TLine* line = FindPair(aSection, aKey);
  return line != nullptr ? StrToIntDef(line->Value.toStdString(), aDefault) : aDefault;
}

bool TMemIniFile::ReadBool(const QString& aSection, const QString& aKey, bool aDefault) const {
  return ReadInteger(aSection, aKey, aDefault ? 1 : 0) != 0;
}

double TMemIniFile::ReadFloat(const QString& aSection, const QString& aKey,
                              double aDefault) const {
  const TLine* line = FindPair(aSection, aKey);
  if (line == nullptr) return aDefault;
  return TextToFloat(line->Value, FDecimalSeparator).value_or(aDefault);
}

void TMemIniFile::WriteString(const QString& aSection, const QString& aKey,
                              const QString& aValue) {
  const QString stored = NeedsQuotes(aValue) ? Quoted(aValue) : aValue;
  TSection* section = nullptr;
  for (TSection& candidate : FSections) {
    if (SameName(candidate.Name, aSection)) {
      section = &candidate;
      break;
    }
  }
  if (section == nullptr) section = &FSections.emplace_back(TSection{aSection, {}});
  for (TLine& line : section->Lines) {
    if (line.IsPair && SameName(line.Key, aKey)) {
      line = TLine{aKey, stored};
      return;
    }
  }
  section->Lines.push_back(TLine{aKey, stored});
}

void TMemIniFile::DeleteKey(const QString& aSection, const QString& aKey) {
  for (TSection& section : FSections) {
    if (!SameName(section.Name, aSection)) continue;
    std::erase_if(section.Lines, [&aKey](const TLine& aLine) { return aLine.IsPair && SameName(aLine.Key, aKey); });
    return;
  }
}

void TMemIniFile::WriteInteger(const QString& aSection, const QString& aKey, int aValue) {
  WriteString(aSection, aKey, QString::number(aValue));
}

void TMemIniFile::WriteBool(const QString& aSection, const QString& aKey, bool aValue) {
  WriteString(aSection, aKey, aValue ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMemIniFile::WriteFloat(const QString& aSection, const QString& aKey, double aValue) {
  WriteString(aSection, aKey, FloatToText(aValue, FDecimalSeparator));
}

QString TMemIniFile::FloatToText(double aValue, const QString& aDecimalSeparator) {
  if (std::isnan(aValue)) return QStringLiteral("NAN");
  if (std::isinf(aValue)) return aValue < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  if (aValue == 0) return QStringLiteral("0");

  // "-d.dddddddddddddde-XX": the value correctly rounded to 15 digits,
  // independent of the C locale.
  const QString scientific = QString::number(aValue, 'e', 14);
  const bool negative = scientific.startsWith(QLatin1Char('-'));
  const qsizetype e = scientific.indexOf(QLatin1Char('e'));
  const int exponent = scientific.mid(e + 1).toInt();
  QString digits = scientific.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
  digits.remove(QLatin1Char('.'));
  while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);

  QString text;
  if (exponent < -5 || exponent >= 15) {
    text = digits.left(1);
    if (digits.size() > 1) text += aDecimalSeparator + digits.mid(1);
    text += QLatin1Char('E') + QString::number(exponent);
  } else if (exponent < 0) {
    text = QLatin1Char('0') + aDecimalSeparator + QString(-exponent - 1, QLatin1Char('0')) + digits;
  } else {
    const qsizetype integerDigits = exponent + 1;
    if (digits.size() <= integerDigits)
      text = digits + QString(integerDigits - digits.size(), QLatin1Char('0'));
    else
      text = digits.left(integerDigits) + aDecimalSeparator + digits.mid(integerDigits);
  }
  return negative ? QLatin1Char('-') + text : text;
}

void TMemIniFile::UpdateFile() const {
  QString text;
  const QString crlf = QStringLiteral("\r\n");
  for (const TSection& section : FSections) {
    text += QLatin1Char('[') + section.Name + QLatin1Char(']') + crlf;
    for (const TLine& line : section.Lines)
      text += line.IsPair ? line.Key + QLatin1Char('=') + line.Value + crlf : line.Key + crlf;
    text += crlf;
  }
  QStringEncoder encoder(FEncoding, FWithBom ? QStringConverter::Flag::WriteBom
                                             : QStringConverter::Flag::Default);
  const QByteArray bytes = encoder.encode(text);

  // A file in the user's configuration folder may be the first one there.
  QDir().mkpath(QFileInfo(FFileName).absolutePath());
  try {
    WriteFileAtomically(QFile::encodeName(FFileName).toStdString(),
                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "file");
  } catch (const std::system_error& error) {
    throw EFileError(QString::fromLocal8Bit(error.what()));
  }
}

}  // namespace tevix
