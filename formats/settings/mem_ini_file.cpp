#include "formats/settings/mem_ini_file.h"

#include "formats/files/file_safety.h"
#include "engine/support/text_utils.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

namespace tevix {

namespace {

// Bytes of code 32 or less are blanks and controls in UTF-8 as in ASCII.
QByteArrayView Trimmed(QByteArrayView aText) {
  while (!aText.isEmpty() && static_cast<unsigned char>(aText.front()) <= 32) aText = aText.sliced(1);
  while (!aText.isEmpty() && static_cast<unsigned char>(aText.back()) <= 32) aText.chop(1);
  return aText;
}

bool SameName(QAnyStringView aLeft, QAnyStringView aRight) {
  return QAnyStringView::compare(aLeft, aRight, Qt::CaseInsensitive) == 0;
}

QUtf8StringView Utf8(QByteArrayView aText) { return {aText.data(), aText.size()}; }

// Every character of a value, a leading U+FEFF too (QString::fromUtf8 would
// drop it as a byte-order mark).
QString Decoded(QByteArrayView aText) {
  QStringDecoder decoder(QStringConverter::Utf8,
                         QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
  return decoder.decode(aText);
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

// Splits the file's text (UTF-8, given piece by piece) into lines at CR LF,
// CR or LF. Each line's bytes go straight to the end of the file's FText and
// stay there only when the line is kept, so that no line is held twice.
class TMemIniFile::TParser {
 public:
  explicit TParser(TMemIniFile& anIni) : FIni(anIni), FLineStart(anIni.FText.size()) {}

  void Feed(QByteArrayView aBytes) {
    const char* at = aBytes.data();
    const char* const end = at + aBytes.size();
    // The LF of a CR LF split between two pieces.
    if (FAfterCr && at != end && *at == '\n') ++at;
    FAfterCr = false;
    while (at != end) {
      const char* const stop = std::find_if(at, end, [](char aChar) { return aChar == '\n' || aChar == '\r'; });
      FIni.FText.append(at, stop - at);
      if (stop == end) return;
      EndLine();
      at = stop + 1;
      if (*stop == '\r') {
        if (at == end)
          FAfterCr = true;
        else if (*at == '\n')
          ++at;
      }
    }
  }

  // The last line, when the file does not end with a line end.
  void Finish() {
    if (FIni.FText.size() > FLineStart) EndLine();
  }

 private:
  void EndLine() {
    ++FLineNumber;
    const QByteArrayView line = Trimmed(QByteArrayView(FIni.FText).sliced(FLineStart));
    bool kept = false;
    if (!line.isEmpty() && line.front() != ';') {
      if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        if (FIni.FSections.size() == static_cast<std::size_t>(MaxSections))
          Refuse(QStringLiteral("more than %1 sections").arg(MaxSections));
        FIni.FSections.push_back(TSection{Span(Trimmed(line.sliced(1, line.size() - 2))), {}});
        kept = true;
      } else if (!FIni.FSections.empty()) {
        if (++FLines > MaxLines) Refuse(QStringLiteral("more than %1 keys and other lines in sections").arg(MaxLines));
        const qsizetype equals = line.indexOf('=');
        FIni.FSections.back().Lines.push_back(
            equals < 0 ? TLine{Span(line), {}, false}
                       : TLine{Span(Trimmed(line.first(equals))), Span(Trimmed(line.sliced(equals + 1))), true});
        kept = true;
      }
    }
    if (!kept) FIni.FText.truncate(FLineStart);
    FLineStart = FIni.FText.size();
  }

  [[nodiscard]] TSpan Span(QByteArrayView aText) const { return {aText.data() - FIni.FText.constData(), aText.size()}; }

  [[noreturn]] void Refuse(const QString& aReason) const {
    throw EFileError(QStringLiteral("Cannot read \"%1\": %2 (line %3)").arg(FIni.FFileName, aReason).arg(FLineNumber));
  }

  TMemIniFile& FIni;
  qsizetype FLineStart;  // in FText, of the line being read
  qint64 FLineNumber = 0;
  int FLines = 0;
  bool FAfterCr = false;
};

TMemIniFile::TMemIniFile(const QString& aFileName, const QString& aDecimalSeparator)
    : TMemIniFile(aFileName, aDecimalSeparator, true) {}

TMemIniFile::TMemIniFile(const QString& aFileName, const QString& aDecimalSeparator, bool aRead)
    : FFileName(aFileName), FDecimalSeparator(aDecimalSeparator) {
  if (aRead && IsReadable(FFileName)) Read();
}

TMemIniFile TMemIniFile::Blank(const QString& aFileName, const QString& aDecimalSeparator) {
  return TMemIniFile(aFileName, aDecimalSeparator, false);
}

// Takes a file's bytes piece by piece: the byte-order mark at the start of
// the first piece (at least 4 bytes, or the whole file) decides the
// encoding, and UTF-16 becomes UTF-8 for the parser, a pair of surrogates
// split between pieces joined first.
class TMemIniFile::TDecoder {
 public:
  explicit TDecoder(TMemIniFile& anIni) : FIni(anIni), FParser(anIni) {}

  void Feed(QByteArrayView aBytes) {
    if (FFirst) {
      FFirst = false;
      const qsizetype size = aBytes.size();
      if (aBytes.startsWith("\xEF\xBB\xBF")) {
        aBytes = aBytes.sliced(3);
      } else if (aBytes.startsWith("\xFF\xFE")) {
        FUtf16.emplace(QStringConverter::Utf16LE);
      } else if (aBytes.startsWith("\xFE\xFF")) {
        FUtf16.emplace(QStringConverter::Utf16BE);
      }
      FIni.FWithBom = aBytes.size() < size || FUtf16.has_value();
      if (FUtf16) aBytes = aBytes.sliced(2);
    }
    if (!FUtf16) {
      FParser.Feed(aBytes);
      return;
    }
    QString text = FHeldSurrogate + FUtf16->decode(aBytes);
    FHeldSurrogate.clear();
    if (!text.isEmpty() && text.back().isHighSurrogate()) {
      FHeldSurrogate = text.back();
      text.chop(1);
    }
    FParser.Feed(text.toUtf8());
  }

  void Finish() {
    if (!FHeldSurrogate.isEmpty()) FParser.Feed(FHeldSurrogate.toUtf8());
    FParser.Finish();
    FIni.FText.squeeze();
  }

 private:
  TMemIniFile& FIni;
  TParser FParser;
  bool FFirst = true;
  std::optional<QStringDecoder> FUtf16;
  QString FHeldSurrogate;  // the first half of a pair split between pieces
};

TMemIniFile TMemIniFile::FromBytes(const QString& aFileName, QByteArrayView aBytes, const QString& aDecimalSeparator,
                                   qsizetype aPieceSize) {
  TMemIniFile ini(aFileName, aDecimalSeparator, false);
  if (static_cast<std::uintmax_t>(aBytes.size()) > MaxReadFileSize)
    throw EFileError(
        QStringLiteral("Cannot read \"%1\": %2").arg(aFileName, QString::fromStdString(FileTooLarge().message())));
  ini.FText.reserve(aBytes.size());
  TDecoder decoder(ini);
  const qsizetype pieceSize = std::max<qsizetype>(aPieceSize, 4);
  for (qsizetype at = 0; at < aBytes.size(); at += pieceSize)
    decoder.Feed(aBytes.sliced(at, std::min(pieceSize, aBytes.size() - at)));
  decoder.Finish();
  return ini;
}

void TMemIniFile::Read() {
  QFile file(FFileName);
  const auto fail = [&](const QString& aReason) {
    throw EFileError(QStringLiteral("Cannot read \"%1\": %2").arg(FFileName, aReason));
  };
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) fail(file.errorString());
  // The kept text of a UTF-8 file is never longer than the file: one
  // allocation, whose pages past what is kept are never touched.
  FText.reserve(std::min(file.size(), static_cast<qint64>(MaxReadFileSize)));
  TDecoder decoder(*this);
  // A small file is read in one piece of its size and one byte more (room
  // for a byte-order mark at least).
  const qsizetype pieceSize = std::clamp<qint64>(file.size() + 1, 4, PieceSize);
  QByteArray piece(pieceSize, Qt::Uninitialized);
  qint64 total = 0;
  for (;;) {
    const qint64 got = file.read(piece.data(), pieceSize);
    if (got < 0) fail(file.errorString());
    if (got == 0) break;
    // A file that grew after its check is read no further than the limit.
    total += got;
    if (static_cast<std::uintmax_t>(total) > MaxReadFileSize) fail(QString::fromStdString(FileTooLarge().message()));
    decoder.Feed(QByteArrayView(piece.constData(), got));
  }
  decoder.Finish();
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

TMemIniFile::TSpan TMemIniFile::Append(QByteArrayView aText) {
  const TSpan span{FText.size(), aText.size()};
  FText.append(aText);
  return span;
}

const TMemIniFile::TLine* TMemIniFile::FindPair(const QString& aSection, const QString& aKey) const {
  for (const TSection& section : FSections) {
    if (!SameName(Utf8(Text(section.Name)), aSection)) continue;
    for (const TLine& line : section.Lines)
      if (line.IsPair && SameName(Utf8(Text(line.Key)), aKey)) return &line;
    return nullptr;
  }
  return nullptr;
}

TMemIniFile::TSection* TMemIniFile::FindSection(const QString& aSection) {
  for (TSection& section : FSections)
    if (SameName(Utf8(Text(section.Name)), aSection)) return &section;
  return nullptr;
}

QString TMemIniFile::ReadString(const QString& aSection, const QString& aKey,
                                const QString& aDefault) const {
  const TLine* line = FindPair(aSection, aKey);
  if (line == nullptr) return aDefault;
  const QString value = Decoded(Text(line->Value));
  return Unquoted(value).value_or(value);
}

int TMemIniFile::ReadInteger(const QString& aSection, const QString& aKey, int aDefault) const {
  const TLine* line = FindPair(aSection, aKey);
  if (line == nullptr) return aDefault;
  const QByteArrayView value = Text(line->Value);
  return StrToIntDef(std::string_view(value.data(), static_cast<std::size_t>(value.size())), aDefault);
}

bool TMemIniFile::ReadBool(const QString& aSection, const QString& aKey, bool aDefault) const {
  return ReadInteger(aSection, aKey, aDefault ? 1 : 0) != 0;
}

double TMemIniFile::ReadFloat(const QString& aSection, const QString& aKey,
                              double aDefault) const {
  const TLine* line = FindPair(aSection, aKey);
  if (line == nullptr) return aDefault;
  return TextToFloat(Decoded(Text(line->Value)), FDecimalSeparator).value_or(aDefault);
}

void TMemIniFile::WriteString(const QString& aSection, const QString& aKey,
                              const QString& aValue) {
  const QByteArray stored = (NeedsQuotes(aValue) ? Quoted(aValue) : aValue).toUtf8();
  TSection* section = FindSection(aSection);
  if (section == nullptr) section = &FSections.emplace_back(TSection{Append(aSection.toUtf8()), {}});
  for (TLine& line : section->Lines) {
    if (line.IsPair && SameName(Utf8(Text(line.Key)), aKey)) {
      line = TLine{Append(aKey.toUtf8()), Append(stored), true};
      return;
    }
  }
  section->Lines.push_back(TLine{Append(aKey.toUtf8()), Append(stored), true});
}

void TMemIniFile::DeleteKey(const QString& aSection, const QString& aKey) {
  TSection* section = FindSection(aSection);
  if (section == nullptr) return;
  std::erase_if(section->Lines,
                [&](const TLine& aLine) { return aLine.IsPair && SameName(Utf8(Text(aLine.Key)), aKey); });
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

QByteArray TMemIniFile::Bytes() const {
  static constexpr QByteArrayView Bom = "\xEF\xBB\xBF";
  static constexpr QByteArrayView LineEnd = "\r\n";
  qsizetype size = Bom.size();
  for (const TSection& section : FSections) {
    size += section.Name.Size + 2 * LineEnd.size() + 2;
    for (const TLine& line : section.Lines) size += line.Key.Size + line.Value.Size + LineEnd.size() + 1;
  }
  QByteArray bytes;
  bytes.reserve(size);
  if (FWithBom) bytes += Bom;
  for (const TSection& section : FSections) {
    bytes += '[';
    bytes += Text(section.Name);
    bytes += ']';
    bytes += LineEnd;
    for (const TLine& line : section.Lines) {
      bytes += Text(line.Key);
      if (line.IsPair) {
        bytes += '=';
        bytes += Text(line.Value);
      }
      bytes += LineEnd;
    }
    bytes += LineEnd;
  }
  return bytes;
}

void TMemIniFile::UpdateFile(std::string_view aWhat) const {
  const QByteArray bytes = Bytes();
  // A file in the user's configuration folder may be the first one there.
  QDir().mkpath(QFileInfo(FFileName).absolutePath());
  try {
    WriteFileAtomically(QFile::encodeName(FFileName).toStdString(),
                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), aWhat);
  } catch (const std::system_error& error) {
    throw EFileError(QString::fromLocal8Bit(error.what()));
  }
}

}  // namespace tevix
