#include "formats/settings/mem_ini_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <climits>
#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "formats/testing/folder_test.h"

namespace tevix {
namespace {

const QString kSettings = QStringLiteral("settings");

class MemIniFileTest : public TFolderTest {
 protected:
  // An INI file whose only value is aValue, in section "s" under key "k".
  TMemIniFile IniWithValue(const QString& aValue, const QString& aSeparator = QStringLiteral(".")) {
    WriteBytes(QStringLiteral("value.ini"), ("[s]\r\nk=" + aValue + "\r\n").toUtf8());
    return TMemIniFile(Path(QStringLiteral("value.ini")), aSeparator);
  }

};

TEST_F(MemIniFileTest, WorkedExamplesAreWrittenByteExactAndRewrittenUnchanged) {
  struct Case {
    const char* Name;
    std::function<void(TMemIniFile&)> Write;
    QByteArray Expected;
  };
  const Case cases[] = {
      {"application INI",
       [](TMemIniFile& aIni) {
         aIni.WriteBool(kSettings, "Running", false);
         aIni.WriteString(kSettings, "LatestFile", "");
         aIni.WriteFloat(kSettings, "Speed", 0.1f);
         aIni.WriteInteger(kSettings, "Decimation", 1);
         aIni.WriteBool(kSettings, "UseDecimation", true);
         aIni.WriteBool(kSettings, "UseBackground", false);
         aIni.WriteBool(kSettings, "UseRedRule", true);
         aIni.WriteFloat(kSettings, "RotX", 0.0f);
         aIni.WriteFloat(kSettings, "RotY", 0.0f);
         aIni.WriteFloat(kSettings, "RotZ", 0.0f);
         aIni.WriteInteger(kSettings, "Left", 100);
         aIni.WriteInteger(kSettings, "Top", 50);
         aIni.WriteInteger(kSettings, "Width", 735);
         aIni.WriteInteger(kSettings, "Height", 677);
       },
       "[settings]\r\nRunning=0\r\nLatestFile=\r\nSpeed=0.100000001490116\r\nDecimation=1\r\n"
       "UseDecimation=1\r\nUseBackground=0\r\nUseRedRule=1\r\nRotX=0\r\nRotY=0\r\nRotZ=0\r\n"
       "Left=100\r\nTop=50\r\nWidth=735\r\nHeight=677\r\n\r\n"},
      {"settings file",
       [](TMemIniFile& aIni) {
         aIni.WriteString(kSettings, "RuleStrGreen",
                          "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,1; 1,6,0; 1,7,0; 1,8,0");
         aIni.WriteString(kSettings, "RuleStrRed", "0,2,1; 1,0,0; 1,1,0; 1,3,0");
         aIni.WriteString(kSettings, "LatestPattern",
                          "0,2,0;0,2,2;0,2,3;1,0,0;1,0,1;1,1,0;2,0,0;2,0,1;2,0,3;2,1,0;"
                          "2,1,2;2,1,3;2,3,0;2,3,1;2,3,3;3,2,0;3,2,2;5,1,1");
         aIni.WriteBool(kSettings, "Use1ForMissing", false);
       },
       "[settings]\r\nRuleStrGreen=0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,1; 1,6,0; 1,7,0; 1,8,0\r\n"
       "RuleStrRed=0,2,1; 1,0,0; 1,1,0; 1,3,0\r\n"
       "LatestPattern=0,2,0;0,2,2;0,2,3;1,0,0;1,0,1;1,1,0;2,0,0;2,0,1;2,0,3;2,1,0;"
       "2,1,2;2,1,3;2,3,0;2,3,1;2,3,3;3,2,0;3,2,2;5,1,1\r\n"
       "Use1ForMissing=0\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString name = QString::fromLatin1(c.Name) + ".ini";
    TMemIniFile ini(Path(name), ".");
    c.Write(ini);
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(name), c.Expected);

    TMemIniFile again(Path(name), ".");
    again.UpdateFile();
    EXPECT_EQ(ReadBytes(name), c.Expected);
  }
}

TEST_F(MemIniFileTest, HandWrittenFileIsReadLeniently) {
  WriteBytes("hand.ini",
             "stray line before any section\n"
             "key=lost\n"
             "[ Settings ]\n"
             "; a comment\n"
             "\t Running = 1 \t\r\n"
             "\r\n"
             "Path=a=b\r"
             "a stray line inside\r\n"
             "Empty=\n"
             "[Other]\n"
             "Running=0\n");
  const TMemIniFile ini(Path("hand.ini"), ".");

  EXPECT_TRUE(ini.ReadBool("SETTINGS", "running", false));
  EXPECT_EQ(ini.ReadString("settings", "path", "default"), "a=b");
  EXPECT_EQ(ini.ReadString("settings", "Empty", "default"), "");
  EXPECT_EQ(ini.ReadString("settings", "key", "default"), "default");
  EXPECT_EQ(ini.ReadString("settings", "; a comment", "default"), "default");
  EXPECT_FALSE(ini.ReadBool("other", "Running", true));
  EXPECT_EQ(ini.ReadString("missing", "Running", "default"), "default");

  ini.UpdateFile();
  const QByteArray expected =
      "[Settings]\r\nRunning=1\r\nPath=a=b\r\na stray line inside\r\nEmpty=\r\n\r\n"
      "[Other]\r\nRunning=0\r\n\r\n";
  EXPECT_EQ(ReadBytes("hand.ini"), expected);
}

TEST_F(MemIniFileTest, WritesReplaceInPlaceAndAppendToTheirSection) {
  WriteBytes("keys.ini", "[Settings]\r\nrunning=1\r\nother=x\r\n\r\n[Window]\r\nLeft=3\r\n\r\n");
  TMemIniFile ini(Path("keys.ini"), ".");
  ini.WriteBool("settings", "Running", false);
  ini.WriteString("SETTINGS", "New", "v");
  ini.WriteInteger("Extra", "Count", -7);
  EXPECT_EQ(ini.ReadInteger("extra", "COUNT", 0), -7);

  ini.UpdateFile();
  const QByteArray expected =
      "[Settings]\r\nRunning=0\r\nother=x\r\nNew=v\r\n\r\n"
      "[Window]\r\nLeft=3\r\n\r\n"
      "[Extra]\r\nCount=-7\r\n\r\n";
  EXPECT_EQ(ReadBytes("keys.ini"), expected);
}

TEST_F(MemIniFileTest, DeleteKeyRemovesEveryLineOfTheKeyInItsSectionOnly) {
  WriteBytes("keys.ini", "[Settings]\r\nUseCount8=1\r\nother=x\r\nusecount8=0\r\nstray line\r\n\r\n"
                         "[Window]\r\nUseCount8=1\r\n\r\n");
  TMemIniFile ini(Path("keys.ini"), ".");
  ini.DeleteKey("settings", "USECOUNT8");
  ini.DeleteKey("settings", "Missing");
  ini.DeleteKey("Nowhere", "UseCount8");
  EXPECT_FALSE(ini.ValueExists("settings", "UseCount8"));
  EXPECT_TRUE(ini.ValueExists("Window", "UseCount8"));
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes("keys.ini"), "[Settings]\r\nother=x\r\nstray line\r\n\r\n[Window]\r\nUseCount8=1\r\n\r\n");
}

TEST_F(MemIniFileTest, TextWithoutSectionBecomesSettingsFile) {
  WriteBytes("notes.cubesettings", "just some notes\r\nkey=value\r\n");
  TMemIniFile ini(Path("notes.cubesettings"), ".");
  ini.WriteString(kSettings, "RuleStrGreen", "0,3,1");
  ini.WriteString(kSettings, "RuleStrRed", "0,2,1");
  ini.WriteString(kSettings, "LatestPattern", "");
  ini.WriteBool(kSettings, "Use1ForMissing", true);
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes("notes.cubesettings"),
            "[settings]\r\nRuleStrGreen=0,3,1\r\nRuleStrRed=0,2,1\r\nLatestPattern=\r\n"
            "Use1ForMissing=1\r\n\r\n");
}

TEST_F(MemIniFileTest, IntegersAndBooleans) {
  struct Case {
    const char* Value;
    std::optional<int> Read;  // nullopt: the reader's default comes back
  };
  const Case cases[] = {
      {"0", 0},
      {"1", 1},
      {"-42", -42},
      {"+5", 5},
      {"$1F", 31},
      {"$1f", 31},
      {"0x10", 16},
      {"0XfF", 255},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"  7  ", 7},
      {"yes", std::nullopt},
      {"true", std::nullopt},
      {"", std::nullopt},
      {"2147483648", std::nullopt},
      {"$80000000", std::nullopt},
      {"12abc", std::nullopt},
      {"1.0", std::nullopt},
      {"0x", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    const TMemIniFile ini = IniWithValue(c.Value);
    EXPECT_EQ(ini.ReadInteger("s", "k", 99), c.Read.value_or(99));
    EXPECT_EQ(ini.ReadBool("s", "k", true), c.Read ? *c.Read != 0 : true);
    EXPECT_EQ(ini.ReadBool("s", "k", false), c.Read ? *c.Read != 0 : false);
  }
}

TEST_F(MemIniFileTest, FloatsAreReadWithTheFilesSeparatorOnly) {
  struct Case {
    const char* Value;
    const char* Separator;
    std::optional<double> Read;  // nullopt: the reader's default comes back
  };
  const Case cases[] = {
      {"0.5", ".", 0.5},
      {"0,5", ",", 0.5},
      {"-2.5", ".", -2.5},
      {"735", ".", 735.0},
      {"1E15", ".", 1e15},
      {"1,5E-7", ",", 1.5e-7},
      {"2e3", ".", 2000.0},
      {"0,5", ".", std::nullopt},
      {"0.5", ",", std::nullopt},
      {"1,000.5", ".", std::nullopt},
      {"1.000,5", ",", std::nullopt},
      {"", ".", std::nullopt},
      {"abc", ".", std::nullopt},
      {"0x10", ".", std::nullopt},
      {"1.2.3", ".", std::nullopt},
      {"1E", ".", std::nullopt},
      {"1E999", ".", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Value) + " with separator " + c.Separator);
    const TMemIniFile ini = IniWithValue(c.Value, c.Separator);
    EXPECT_EQ(ini.ReadFloat("s", "k", 42.25), c.Read.value_or(42.25));
  }
}

TEST_F(MemIniFileTest, FloatsAreWrittenWith15SignificantDigits) {
  struct Case {
    double Value;
    const char* Separator;
    const char* Text;
  };
  const Case cases[] = {
      {0.1f, ".", "0.100000001490116"},
      {0.1f, ",", "0,100000001490116"},
      {0.0, ".", "0"},
      {-0.0, ".", "0"},
      {735.0, ".", "735"},
      {-2.5, ".", "-2.5"},
      {1.0 / 3.0, ".", "0.333333333333333"},
      {2.0 / 3.0, ".", "0.666666666666667"},
      {359.9f, ".", "359.899993896484"},
      {123456789012345.0, ".", "123456789012345"},
      {999999999999999.9, ".", "1E15"},
      {1e15, ".", "1E15"},
      {-1.25e20, ",", "-1,25E20"},
      {0.00001, ".", "0.00001"},
      {0.0000123, ".", "0.0000123"},
      {0.0000015, ".", "1.5E-6"},
      {1e-300, ".", "1E-300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(TMemIniFile::FloatToText(c.Value, c.Separator), c.Text);
  }

  // A 32-bit value survives writing, reading and rounding back to 32 bits.
  for (const float value : {0.1f, 359.9f, -7.25f, 1e-7f, 3e38f, 1.17549435e-38f}) {
    SCOPED_TRACE(value);
    TMemIniFile ini(Path("floats.ini"), ",");
    ini.WriteFloat("s", "k", value);
    EXPECT_EQ(static_cast<float>(ini.ReadFloat("s", "k", 0.0)), value);
  }
}

// Whatever the file's encoding, it is written back as UTF-8, keeping a mark
// when it had one, so that what the program writes always reads back.
TEST_F(MemIniFileTest, FilesOfEveryEncodingAreWrittenBackAsUtf8) {
  struct Case {
    const char* Name;
    QStringConverter::Encoding Encoding;
    QByteArray Mark;
  };
  const Case cases[] = {
      {"UTF-8", QStringConverter::Utf8, "\xEF\xBB\xBF"},
      {"UTF-8 without a mark", QStringConverter::Utf8, ""},
      {"UTF-16 LE", QStringConverter::Utf16LE, "\xFF\xFE"},
      {"UTF-16 BE", QStringConverter::Utf16BE, "\xFE\xFF"},
  };
  // Long enough that a character outside the 16-bit plane lies across every
  // boundary of the pieces the file is read in.
  const QString longValue = QString::fromUtf8("\U0001F600x").repeated(50'000);
  const QString text = QString::fromUtf8("[settings]\r\nLatestFile=/home/zo\u00eb/\u5f62.cubesettings\r\nLong=") +
                       longValue + QStringLiteral("\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QStringEncoder encoder(c.Encoding);
    const QString name = QString::fromLatin1(c.Name) + ".ini";
    WriteBytes(name, c.Mark + encoder.encode(text));

    TMemIniFile ini(Path(name), ".");
    EXPECT_EQ(ini.ReadString(kSettings, "LatestFile", ""),
              QString::fromUtf8("/home/zo\u00eb/\u5f62.cubesettings"));
    EXPECT_EQ(ini.ReadString(kSettings, "Long", ""), longValue);
    ini.WriteBool(kSettings, "Running", true);
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(name), (c.Mark.isEmpty() ? "" : "\xEF\xBB\xBF") + (text + "Running=1\r\n\r\n").toUtf8());
  }
}

// The reader keeps no more than a file of the program could hold, so that a
// hostile file cannot fill memory or take seconds: the error names the limit
// and the line past it. Blank lines and comments cost nothing and are not
// counted.
TEST_F(MemIniFileTest, FilesWithTooManySectionsOrKeysAreRefusedNamingTheLine) {
  const auto repeated = [](const QByteArray& aLine, int aCount) { return aLine.repeated(aCount); };
  struct Case {
    const char* Name;
    QByteArray Bytes;
    const char* Error;  // null: the file reads
  };
  const Case cases[] = {
      {"sections at the limit", repeated("[s]\n", TMemIniFile::MaxSections), nullptr},
      {"one section too many", repeated("[s]\n", TMemIniFile::MaxSections + 1),
       "more than 10000 sections (line 10001)"},
      {"key lines at the limit", "[s]\n" + repeated("k=v\n", TMemIniFile::MaxLines - 1) + "stray\n", nullptr},
      {"one key line too many", "\n\n[s]\r\n" + repeated("k=v\r\n", TMemIniFile::MaxLines) + "stray\r\n",
       "more than 200000 keys and other lines in sections (line 200004)"},
      {"blank lines and comments", "[s]\n" + repeated("\n \r\n;c\n", 1'000'000) + "k=v\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteBytes("many.ini", c.Bytes);
    if (c.Error == nullptr) {
      EXPECT_NO_THROW(TMemIniFile(Path("many.ini"), "."));
      continue;
    }
    try {
      const TMemIniFile ini(Path("many.ini"), ".");
      ADD_FAILURE() << "no error";
    } catch (const EFileError& error) {
      EXPECT_EQ(QString::fromUtf8(error.what()),
                QStringLiteral("Cannot read \"%1\": ").arg(Path("many.ini")) + QString::fromLatin1(c.Error));
    }
  }
}

// Values the line form cannot carry as they are (a file name with a line
// break, blanks at the ends, quotes around it) are written quoted and read
// back as they were; the file keeps one line per key.
TEST_F(MemIniFileTest, AnyTextValueReadsBackAndTheFileStaysWellFormed) {
  struct TCase {
    const char* Name;
    QString Value;
    QByteArray Line;  // as written
  };
  const TCase cases[] = {
      {"plain path", "/home/u/new.cubesettings", "k=/home/u/new.cubesettings"},
      {"backslashes unquoted", "C:\\new\\a.cubesettings", "k=C:\\new\\a.cubesettings"},
      {"quotes inside", "a \"b\" c", "k=a \"b\" c"},
      {"line feed", "/tmp/new\nline.cubesettings", "k=\"/tmp/new\\nline.cubesettings\""},
      {"CR LF and a stray section", "x\r\n[evil]\r\nLatestFile=y", "k=\"x\\r\\n[evil]\\r\\nLatestFile=y\""},
      {"tab, NUL and escape", QStringLiteral("a\tb") + QChar(0) + QChar(27), "k=\"a\\tb\\x00\\x1b\""},
      {"blanks at the ends", " padded ", "k=\" padded \""},
      {"quoted with a backslash", "\"C:\\x\"", "k=\"\\\"C:\\\\x\\\"\""},
      {"a leading byte-order mark", QChar(0xFEFF) + QStringLiteral("x"), "k=\xEF\xBB\xBFx"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString name = QStringLiteral("quoted.ini");
    QFile::remove(Path(name));
    TMemIniFile ini(Path(name), ".");
    ini.WriteString("s", "k", c.Value);
    ini.WriteString("s", "after", "1");
    EXPECT_EQ(ini.ReadString("s", "k", {}), c.Value);
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(name), "[s]\r\n" + c.Line + "\r\nafter=1\r\n\r\n");
    const TMemIniFile again(Path(name), ".");
    EXPECT_EQ(again.ReadString("s", "k", {}), c.Value);
    EXPECT_EQ(again.ReadString("s", "after", {}), "1");
  }
  // Quotes that are no quoted value stay as they are.
  for (const char* raw : {"\"", "\"a\"b\"", "\"bad \\q\"", "\"\\x41\"", "\"end\\\""})
    EXPECT_EQ(IniWithValue(QString::fromLatin1(raw)).ReadString("s", "k", {}), QString::fromLatin1(raw)) << raw;
}

TEST_F(MemIniFileTest, MissingFileHasNoKeysAndIsNotCreated) {
  const TMemIniFile ini(Path("none.ini"), ".");
  EXPECT_EQ(ini.ReadString(kSettings, "LatestFile", "default"), "default");
  EXPECT_EQ(ini.ReadFloat(kSettings, "Speed", 0.5), 0.5);
  EXPECT_FALSE(QFile::exists(Path("none.ini")));
}

TEST_F(MemIniFileTest, UnreadableFileThrowsNamingTheFile) {
  ASSERT_TRUE(QDir(FDir.path()).mkdir("folder.ini"));
  try {
    const TMemIniFile ini(Path("folder.ini"), ".");
    FAIL() << "no exception";
  } catch (const EFileError& error) {
    EXPECT_NE(std::string(error.what()).find(Path("folder.ini").toStdString()), std::string::npos)
        << error.what();
  }
}

TEST_F(MemIniFileTest, FailedWriteThrowsAndKeepsTheOldFile) {
  const QByteArray old = "[settings]\r\nRunning=1\r\n\r\n";
  WriteBytes("app.ini", old);
  TMemIniFile ini(Path("app.ini"), ".");
  ini.WriteBool(kSettings, "Running", false);

  const QByteArray folder = FDir.path().toLocal8Bit();
  ASSERT_EQ(chmod(folder.constData(), 0555), 0);
  const bool enforced = access(folder.constData(), W_OK) != 0;
  if (enforced) {
    try {
      ini.UpdateFile();
      ADD_FAILURE() << "no exception";
    } catch (const EFileError& error) {
      EXPECT_NE(std::string(error.what()).find(Path("app.ini").toStdString()), std::string::npos)
          << error.what();
    }
  }
  ASSERT_EQ(chmod(folder.constData(), 0700), 0);
  if (!enforced) GTEST_SKIP() << "folder permissions are not enforced for this user";
  EXPECT_EQ(ReadBytes("app.ini"), old);
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList{"app.ini"});
}

}  // namespace
}  // namespace tevix
