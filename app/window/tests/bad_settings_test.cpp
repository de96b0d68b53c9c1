// Settings files that the program did not write: garbage, other encodings,
// huge files, paths that name no plain file. Loading one must neither crash
// nor hang, saving over it must give a file that loads what was saved, and a
// save that fails must leave what was there before.

#include "formats/testing/folder_test.h"
#include "formats/settings/mem_ini_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include <sys/stat.h>

#include "engine/cube/cube_life.h"
#include "formats/files/file_safety.h"
#include "formats/settings/session_file.h"
#include "formats/settings/settings_file.h"

namespace tevix {
namespace {

const QString kSettings = QStringLiteral("settings");
constexpr char kStartGreen[] = "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,1; 1,6,0; 1,7,0; 1,8,0";
constexpr char kStartPattern[] = "0,2,0;0,2,2;5,1,1";

// What loading and saving a settings file do with the automaton.
void LoadSettings(const QString& aPath, TCubeLife& aCube) {
  const TMemIniFile ini(aPath, QStringLiteral("."));
  aCube.Clear();
  aCube.SetRuleStrGreen(
      ini.ReadString(kSettings, "RuleStrGreen", QString::fromStdString(aCube.RuleStrGreen())).toStdString());
  aCube.SetRuleStrRed(
      ini.ReadString(kSettings, "RuleStrRed", QString::fromStdString(aCube.RuleStrRed())).toStdString());
  aCube.SetPattern(ini.ReadString(kSettings, "LatestPattern", QString()).toStdString());
  aCube.SetUse1ForMissing(ini.ReadBool(kSettings, "Use1ForMissing", aCube.Use1ForMissing()));
}

void SaveSettings(const QString& aPath, const TCubeLife& aCube) {
  TMemIniFile ini(aPath, QStringLiteral("."));
  ini.WriteString(kSettings, "RuleStrGreen", QString::fromStdString(aCube.RuleStrGreen()));
  ini.WriteString(kSettings, "RuleStrRed", QString::fromStdString(aCube.RuleStrRed()));
  ini.WriteString(kSettings, "LatestPattern", QString::fromStdString(aCube.Pattern()));
  ini.WriteBool(kSettings, "Use1ForMissing", aCube.Use1ForMissing());
  ini.UpdateFile();
}

QByteArray RandomBytes(qsizetype aSize) {
  std::mt19937 random(20240613);
  QByteArray bytes(aSize, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

QByteArray Encoded(const QString& aText, QStringConverter::Encoding anEncoding) {
  QStringEncoder encoder(anEncoding);
  return encoder.encode(aText);
}

// Every cell of the cube named many times over, every fifth item bad.
QByteArray HundredThousandItems() {
  QByteArray text;
  for (int i = 0; i < 100'000; ++i) {
    const int cell = i * 37 % CellCountOfCube;
    if (i > 0) text += ';';
    text += i % 5 == 4 ? QByteArray("9,9,9")
                       : QByteArray::number(cell / 16) + ',' + QByteArray::number(cell / 4 % 4) + ',' +
                             QByteArray::number(cell % 4);
  }
  return text;
}

// About 15 MB (just under the size limit) of keys, stray lines and
// comments, with the settings at the end.
QByteArray FifteenMegabytes() {
  QByteArray bytes = "[settings]\r\n";
  bytes.reserve((15 << 20) + 100);
  for (int i = 0; bytes.size() < (15 << 20); ++i) {
    const QByteArray number = QByteArray::number(i);
    bytes += "Key" + number + "=" + QByteArray(100, 'v') + "\r\n";
    if (i % 10 == 0) bytes += "; comment " + number + "\r\nstray " + number + "\r\n";
  }
  return bytes + "RuleStrGreen=0,2,1\r\nLatestPattern=1,1,1\r\n";
}

class BadSettingsTest : public TFolderTest {
 protected:
  // The automaton as the program starts.
  void Restart() {
    FCube.SetRuleStrGreen(kStartGreen);
    FCube.SetRuleStrRed("0,2,1; 1,0,0; 1,1,0; 1,3,0");
    FCube.SetPattern(kStartPattern);
    FCube.SetUse1ForMissing(false);
  }

  TCubeLife FCube{2};
};

TEST_F(BadSettingsTest, BadFilesLoadWhatTheyCanAndSavingMakesThemUsable) {
  struct Case {
    const char* Name;
    QByteArray Bytes;
    std::string Pattern;
    std::optional<std::string> RuleStrGreen;  // nullopt: the rule before loading stays
  };
  const QString goodText = QStringLiteral("[settings]\r\nRuleStrGreen=0,2,1\r\nLatestPattern=1,1,1;2,2,2\r\n");
  std::string allCells;
  for (int i = 0; i < CellCountOfCube; ++i)
    allCells += (i > 0 ? ";" : "") + std::to_string(i / 16) + ',' + std::to_string(i / 4 % 4) + ',' +
                std::to_string(i % 4);
  const Case cases[] = {
      {"empty", QByteArray(), "", std::nullopt},
      {"binary garbage", RandomBytes(1 << 20), "", std::nullopt},
      {"UTF-16 LE with a mark", "\xFF\xFE" + Encoded(goodText, QStringConverter::Utf16LE), "1,1,1;2,2,2",
       "0,2,1"},
      {"UTF-16 BE with a mark", "\xFE\xFF" + Encoded(goodText, QStringConverter::Utf16BE), "1,1,1;2,2,2",
       "0,2,1"},
      // Without a mark the file is 8-bit text whose names hold NUL bytes.
      {"UTF-16 LE without a mark", Encoded(goodText, QStringConverter::Utf16LE), "", std::nullopt},
      {"a pattern of 100,000 items", "[settings]\nLatestPattern=" + HundredThousandItems() + "\n", allCells,
       std::nullopt},
      {"15 MB", FifteenMegabytes(), "1,1,1", "0,2,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString name = QStringLiteral("bad.cubesettings");
    WriteBytes(name, c.Bytes);
    Restart();
    LoadSettings(Path(name), FCube);
    EXPECT_EQ(FCube.Pattern(), c.Pattern);
    EXPECT_EQ(FCube.RuleStrGreen(), c.RuleStrGreen.value_or(kStartGreen));

    FCube.SetPattern(kStartPattern);
    FCube.SetUse1ForMissing(true);
    SaveSettings(Path(name), FCube);
    Restart();
    LoadSettings(Path(name), FCube);
    EXPECT_EQ(FCube.Pattern(), kStartPattern);
    EXPECT_EQ(FCube.RuleStrGreen(), c.RuleStrGreen.value_or(kStartGreen));
    EXPECT_TRUE(FCube.Use1ForMissing());
  }
}

// Files in UTF-16 with unpaired surrogates (the first is a fuzzer's find):
// whichever writer updates such a file, what it writes reads back.
TEST_F(BadSettingsTest, WhatEachWriterWritesOverAFileOfAnyEncodingReadsBack) {
  const QByteArray inSectionName = QByteArray("\xFE\xFF\x00[\x00\x00\x00\x00", 8) + QByteArray(98, '\xDA') +
                                   QByteArray("\x00\x00\x00]\x00\x00\x00\x00\n", 9);
  const QByteArray inValue = "\xFF\xFE" + Encoded(QStringLiteral("[settings]\r\nRuleStrGreen=x"), QStringConverter::Utf16LE) +
                             QByteArray("\x00\xDC\x00\xD8", 4) + Encoded(QStringLiteral("\r\n"), QStringConverter::Utf16LE);
  TCubeSnapshot session;
  session.Grid = TCubeGrid(8);
  session.Grid.SetGreen(TCellAddress{1, 2, 3}, true);
  session.Generations = 12;
  session.RuleStrGreen = QStringLiteral("0,3,1; 1,2,0");
  session.RuleStrRed = QStringLiteral("0,2,1");
  const struct {
    const char* Name;
    std::function<void(const QString&)> Write;
    std::function<bool(const QString&)> ReadsBack;
  } writers[] = {
      {"INI file",
       [&](const QString& aName) {
         TMemIniFile ini(aName, QStringLiteral("."));
         ini.WriteString(kSettings, "RuleStrGreen", session.RuleStrGreen);
         ini.UpdateFile();
       },
       [&](const QString& aName) {
         return TMemIniFile(aName, QStringLiteral(".")).ReadString(kSettings, "RuleStrGreen", {}) ==
                session.RuleStrGreen;
       }},
      {"settings file",
       [&](const QString& aName) {
         WriteSettingsFile(aName, {session.RuleStrGreen, session.RuleStrRed, QStringLiteral("1,2,3"), {}, true});
       },
       [&](const QString& aName) {
         const TCubeSettings read = ReadSettingsFile(aName, {});
         return read.RuleStrGreen == session.RuleStrGreen && read.Pattern == QStringLiteral("1,2,3") &&
                read.Use1ForMissing;
       }},
      {"session file", [&](const QString& aName) { WriteSessionFile(aName, session); },
       [&](const QString& aName) { return ReadSessionFile(aName) == session; }},
  };
  for (const QByteArray& bytes : {inSectionName, inValue}) {
    for (const auto& writer : writers) {
      SCOPED_TRACE(std::string(writer.Name) + (bytes == inValue ? " over a value" : " over a section's name"));
      WriteBytes(QStringLiteral("utf16.ini"), bytes);
      writer.Write(Path(QStringLiteral("utf16.ini")));
      EXPECT_TRUE(writer.ReadsBack(Path(QStringLiteral("utf16.ini"))));
    }
  }
}

TEST_F(BadSettingsTest, PathsThatNameNoPlainFileThrowNamingPathAndReason) {
  for (const TUnreadablePath& c : UnreadablePaths()) {
    SCOPED_TRACE(c.Name.left(100).toStdString());
    try {
      const TMemIniFile ini(c.Name, QStringLiteral("."));
      ADD_FAILURE() << "no error";
    } catch (const EFileError& error) {
      const QString message = QString::fromStdString(error.what());
      EXPECT_TRUE(message.startsWith("Cannot read \"" + c.Name + "\": ")) << error.what();
      EXPECT_TRUE(message.contains(c.Reason)) << error.what();
    }
  }
  // At the limit the file is still read.
  const QString atLimit = Path(QStringLiteral("at-limit.cubesettings"));
  WriteBytes(atLimit, "[settings]\r\nLatestPattern=1,1,1\r\n");
  std::filesystem::resize_file(QFile::encodeName(atLimit).toStdString(), MaxReadFileSize);
  EXPECT_EQ(TMemIniFile(atLimit, QStringLiteral(".")).ReadString(kSettings, "LatestPattern", QString()), "1,1,1");
}

TEST_F(BadSettingsTest, SavingOntoAFolderThrowsAndLeavesIt) {
  const QString name = QStringLiteral("folder.cubesettings");
  TMemIniFile ini(Path(name), QStringLiteral("."));
  ini.WriteString(kSettings, "LatestPattern", kStartPattern);
  ASSERT_TRUE(QDir(FDir.path()).mkdir(name));
  WriteBytes(name + "/inside", "kept");

  EXPECT_THROW(ini.UpdateFile(), EFileError);
  EXPECT_EQ(ReadBytes(name + "/inside"), "kept");
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{name});
}

}  // namespace
}  // namespace tevix
