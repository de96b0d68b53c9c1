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
// The file is read in one pass over its bytes, a piece at a time, keeping
// only the text of the lines it keeps (as UTF-8, whatever the file's
// encoding): a file of the largest size the readers take costs about its own
// size in memory. The number of sections and of lines kept is bounded, far
// above what a file of the program holds, so that a hostile file is refused
// with the line past the bound rather than read for seconds.
//
// A text value that the line form cannot carry as it is (a line break or
// another control character, blanks at either end, quotes around it) is
// written in quotes with C escapes ("\n", "\\", "\"", "\x01"), and read
// back as it was: a file name with a line break cannot split the file.
// UpdateFile writes "[name]", "key=value" lines and an empty line after each
// section, every line ended by CR LF, in UTF-8 (with its byte-order mark when
// the file read had one of any encoding), so that every value written reads
// back; a text that is no Unicode (an unpaired surrogate) is kept with U+FFFD
// in the place of what does not encode.

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <string_view>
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

  // A file with no keys, whatever is at aFileName: writing it replaces that,
  // for files that are the program's own alone (the session).
  [[nodiscard]] static TMemIniFile Blank(const QString& aFileName,
                                         const QString& aDecimalSeparator = SystemDecimalSeparator());

  // A file is read in pieces of this size.
  static constexpr qsizetype PieceSize = 64 << 10;

  // The file that holds aBytes, read as a file is, aPieceSize bytes at a time
  // (4 at least): the pieces never change what is read. aFileName is only
  // for messages and for UpdateFile. Throws EFileError for more than a file
  // may hold (IsReadable) and for the bounds below.
  [[nodiscard]] static TMemIniFile FromBytes(const QString& aFileName, QByteArrayView aBytes,
                                             const QString& aDecimalSeparator = SystemDecimalSeparator(),
                                             qsizetype aPieceSize = PieceSize);

  // No file of the program comes near these: a settings file has one
  // section of a few keys, the application INI file a few dozen.
  static constexpr int MaxSections = 10'000;
  // Keys and stray lines inside sections, all sections together.
  static constexpr int MaxLines = 200'000;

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

  // The whole file as UpdateFile writes it.
  [[nodiscard]] QByteArray Bytes() const;

  // Writes the whole file through the one writer (file_safety.h), making the
  // file's folder when it is missing. Throws EFileError naming the file (as
  // aWhat, "Cannot create session file ...") and the reason; the old file
  // stays.
  void UpdateFile(std::string_view aWhat = "file") const;

  // 15 significant digits, trailing zeros dropped; exponent form ("1.5E-7",
  // "1E15") only when the decimal exponent is below -5 or at least 15, so
  // that files written elsewhere in this form read the same; no digit
  // grouping.
  [[nodiscard]] static QString FloatToText(double aValue, const QString& aDecimalSeparator);

 private:
  // Where a text lies in FText.
  struct TSpan {
    qsizetype At = 0;
    qsizetype Size = 0;
  };
  // One line of a section: a "key=value" pair, or a stray line without "="
  // kept as it is (in Key).
  struct TLine {
    TSpan Key;
    TSpan Value;
    bool IsPair = true;
  };
  struct TSection {
    TSpan Name;
    std::vector<TLine> Lines;
  };
  class TParser;
  class TDecoder;

  TMemIniFile(const QString& aFileName, const QString& aDecimalSeparator, bool aRead);
  void Read();
  [[nodiscard]] QByteArrayView Text(const TSpan& aSpan) const { return QByteArrayView(FText).sliced(aSpan.At, aSpan.Size); }
  [[nodiscard]] TSpan Append(QByteArrayView aText);
  [[nodiscard]] const TLine* FindPair(const QString& aSection, const QString& aKey) const;
  [[nodiscard]] TSection* FindSection(const QString& aSection);

  QString FFileName;
  QString FDecimalSeparator;
  bool FWithBom = false;
  // The names, keys, values and stray lines, in UTF-8, one after another.
  // Spans point into it; a value written anew is appended.
  QByteArray FText;
  std::vector<TSection> FSections;
};

}  // namespace tevix
