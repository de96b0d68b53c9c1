#pragma once
// An INI file held in memory, with the text form our settings files need and
// QSettings does not keep: order of sections and keys, stray lines, CR LF line
// ends, the byte-order mark of the file it came from.
//
// Reading: section and key names match without regard to case; lines, names
// and values are trimmed (characters of code 32 or less); empty lines, lines
// starting with ";" and lines before the first "[section]" are dropped; the
// value is everything after the first "=". Writing a key replaces its line in
// place or appends it to its section; a new section goes to the end.
//
// A text value that the line form cannot carry as it is (a line break or
// another control character, blanks at either end, quotes around it) is
// written in quotes with C escapes ("\n", "\\", "\"", "\x01"), and read
// back as it was: a file name with a line break cannot split the file.
// UpdateFile writes "[name]", "key=value" lines and an empty line after each
// section, every line ended by CR LF.

#include <QString>
#include <QStringConverter>

#include <stdexcept>
#include <vector>

namespace tevix {

// A file that exists but cannot be read, or cannot be written. what() names
// the file and the reason.
class EFileError : public std::runtime_error {
 public:
  explicit EFileError(const QString& aMessage);
};

class TMemIniFile {
 public:
  // Reads aFileName if it exists; a missing file gives no keys. Floats are
  // written and read with aDecimalSeparator. Throws EFileError when something
  // is at that path but cannot be read as a file (see IsReadable).
  explicit TMemIniFile(const QString& aFileName,
                       const QString& aDecimalSeparator = SystemDecimalSeparator());

  // False when nothing is at aFileName; true for a plain file that may be
  // read. Throws EFileError, naming the path and the reason, for anything
  // else: a folder, a pipe or device (never opened, so nothing blocks), a
  // link loop, an over-long name, a file over 16 MB (no file of the program
  // comes near that; the limit keeps a hostile file from filling memory).
  [[nodiscard]] static bool IsReadable(const QString& aFileName);

  // The decimal separator of the user's locale, taken once, at the first call.
  [[nodiscard]] static QString SystemDecimalSeparator();

  [[nodiscard]] const QString& FileName() const { return FFileName; }
  [[nodiscard]] const QString& DecimalSeparator() const { return FDecimalSeparator; }

  // A missing key gives aDefault; a value that is present but does not read
  // as the type gives aDefault as well (ReadString never fails).
  [[nodiscard]] QString ReadString(const QString& aSection, const QString& aKey,
                                   const QString& aDefault) const;
  // Signed decimal, or hexadecimal after "$" or "0x"; must fit 32 bits.
  [[nodiscard]] int ReadInteger(const QString& aSection, const QString& aKey, int aDefault) const;
  // An integer as above; any value but 0 is true.
  [[nodiscard]] bool ReadBool(const QString& aSection, const QString& aKey, bool aDefault) const;
  // The form FloatToText writes, with this file's decimal separator.
  [[nodiscard]] double ReadFloat(const QString& aSection, const QString& aKey,
                                 double aDefault) const;

  [[nodiscard]] bool ValueExists(const QString& aSection, const QString& aKey) const {
    return FindPair(aSection, aKey) != nullptr;
  }

  void WriteString(const QString& aSection, const QString& aKey, const QString& aValue);
  void WriteInteger(const QString& aSection, const QString& aKey, int aValue);
  void WriteBool(const QString& aSection, const QString& aKey, bool aValue);
  void WriteFloat(const QString& aSection, const QString& aKey, double aValue);
  // Removes the key from the section the readers look in, every line of it,
  // so that no older value stays to be read.
  void DeleteKey(const QString& aSection, const QString& aKey);

  // Writes the whole file through the one writer (file_safety.h), making the
  // file's folder when it is missing. Throws EFileError naming the file and
  // the reason; the old file stays.
  void UpdateFile() const;

  // 15 significant digits, trailing zeros dropped; exponent form ("1.5E-7",
  // "1E15") only when the decimal exponent is below -5 or at least 15, so
  // that files written elsewhere in this form read the same; no digit
  // grouping.
  [[nodiscard]] static QString FloatToText(double aValue, const QString& aDecimalSeparator);

 private:
  // One line of a section: a "key=value" pair, or a stray line without "="
  // kept as it is (in Key).
  struct TLine {
    QString Key;
    QString Value;
    bool IsPair = true;
  };
  struct TSection {
    QString Name;
    std::vector<TLine> Lines;
  };

  void Parse(const QString& aText);
  [[nodiscard]] const TLine* FindPair(const QString& aSection, const QString& aKey) const;

  QString FFileName;
  QString FDecimalSeparator;
  QStringConverter::Encoding FEncoding = QStringConverter::System;
  bool FWithBom = false;
  std::vector<TSection> FSections;
};

}  // namespace tevix
