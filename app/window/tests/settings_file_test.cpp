// Settings files keep both layers: the window saves the state after the
// four keys and loads it back, Reset included; files without it, or with
// one that does not name every cell, load their pattern as they always did.

#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "formats/testing/folder_test.h"
#include "app/window/main_window.h"
#include "app/testing/window_probe.h"
#include "formats/settings/mem_ini_file.h"
#include "formats/settings/settings_file.h"
#include "formats/patterns/grid_text.h"
#include "engine/grid/grid_encoding.h"

namespace tevix {
namespace {

class SettingsFileTest : public TFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FWindow = std::make_unique<TForm3DMain>(Path(QStringLiteral("tevix3d")));
    FWindow->OnReportError = [](const QString& aMessage) { ADD_FAILURE() << aMessage.toStdString(); };
  }
  [[nodiscard]] TCubeLife& Cube() const { return *Probe(*FWindow).Cube(); }

  std::unique_ptr<TForm3DMain> FWindow;
};

TEST_F(SettingsFileTest, RoundTripKeepsTheRedCellsAndResetBringsThemBack) {
  const QString file = Path(QStringLiteral("red.cubesettings"));
  Cube().Cell(0, 0, 0)->SetRed(true);   // red only
  Cube().Cell(2, 0, 0)->SetRed(true);   // green and red
  Cube().Cell(5, 3, 3)->SetState(2);
  const std::string saved = Cube().State();
  FWindow->SaveSettings(file);

  for (int i = 0; i < 3; ++i) FWindow->NextGeneration();
  Cube().SetPattern("1,1,1");
  ASSERT_NE(Cube().State(), saved);
  FWindow->LoadSettings(file);
  EXPECT_EQ(Cube().State(), saved);
  EXPECT_EQ(FWindow->Generations(), 0U);

  Cube().Clear();
  Probe(*FWindow).ButtonReset()->click();
  EXPECT_EQ(Cube().State(), saved);
}

// Files as the program wrote them before it kept the state, and files with
// a state that does not name every cell: the pattern is loaded and every
// red cell is off, exactly as before.
TEST_F(SettingsFileTest, WithoutAWellFormedStateThePatternLoads) {
  const QByteArray head =
      "[settings]\r\nRuleStrGreen=0,3,1; 1,2,0\r\nRuleStrRed=0,2,1\r\nLatestPattern=0,0,0;3,2,1\r\nUse1ForMissing=1\r\n";
  const QByteArray face = "1,3,2,0;0,0,0,0;0,0,0,0;0,0,0,0";
  const QByteArray sixFaces = face + ':' + face + ':' + face + ':' + face + ':' + face + ':' + face;
  struct TCase {
    const char* Name;
    QByteArray LatestState;  // the line, or nothing
  };
  const TCase cases[] = {
      {"no key", ""},
      {"empty value", "LatestState=\r\n"},
      {"five faces", "LatestState=" + face + ':' + face + ':' + face + ':' + face + ':' + face + "\r\n"},
      {"a value of 4", "LatestState=" + sixFaces.left(sixFaces.size() - 1) + "4\r\n"},
      {"three cells in a panel", "LatestState=" + sixFaces.left(sixFaces.size() - 2) + "\r\n"},
      {"a letter", "LatestState=x" + sixFaces.mid(1) + "\r\n"},
  };
  for (const TCase& c : cases) {
    const QString file = Path(QString::fromLatin1(c.Name) + QStringLiteral(".cubesettings"));
    WriteBytes(file, head + c.LatestState);
    Cube().Cell(4, 0, 0)->SetState(3);
    FWindow->LoadSettings(file);
    TCubeLife expected(1);
    expected.SetPattern("0,0,0;3,2,1");
    EXPECT_EQ(Cube().State(), expected.State()) << c.Name;
    EXPECT_EQ(FWindow->RuleStrGreen(), "0,3,1; 1,2,0") << c.Name;
    EXPECT_TRUE(FWindow->Use1ForMissing()) << c.Name;
  }

  // Well formed, the state wins over the pattern, both layers.
  WriteBytes(Path(QStringLiteral("state.cubesettings")), head + "LatestState= " + sixFaces + " \r\n");
  FWindow->LoadSettings(Path(QStringLiteral("state.cubesettings")));
  TCubeLife expected(1);
  expected.SetState(sixFaces.toStdString());
  EXPECT_EQ(Cube().State(), expected.State());
}

// A name with a line break is kept in the INI file as one line and the file
// is loaded again at the next start.
TEST_F(SettingsFileTest, ANameWithALineBreakComesBackFromTheIniFile) {
  const QString file = Path(QStringLiteral("new\nline.cubesettings"));
  Cube().SetPattern("4,1,2");
  FWindow->SaveSettings(file);
  FWindow->SaveIni();
  FWindow->SaveIni();  // stray lines would pile up
  const QByteArray ini = ReadBytes(FWindow->IniFileName());
  EXPECT_EQ(ini.count("\r\n"), ini.count('\n'));
  EXPECT_EQ(ini.count("LatestFile="), 1);
  EXPECT_EQ(ini.count("RecentFile1="), 1);
  EXPECT_EQ(ini.count("line.cubesettings"), 2);  // the latest file and the most recent one

  TForm3DMain restored(Path(QStringLiteral("tevix3d")));
  restored.LoadIni();
  EXPECT_EQ(restored.LatestFile(), file);
  EXPECT_EQ(Probe(restored).Cube()->Pattern(), "4,1,2");
}

// What the reader cannot use is not lost without a word: each key that
// does not read gives one warning naming the file, the key and what was
// used instead; keys that read give none.
TEST_F(SettingsFileTest, KeysThatDoNotReadAreReportedAsWarnings) {
  const QByteArray face = "1,3,2,0;0,0,0,0;0,0,0,0;0,0,0,0";
  const QByteArray sixFaces = face + ':' + face + ':' + face + ':' + face + ':' + face + ':' + face;
  const QByteArray fiveFaces = sixFaces.left(sixFaces.lastIndexOf(':'));
  struct TCase {
    const char* Name;
    QByteArray Lines;      // key lines after the pattern
    const char* Key;       // the key warned of; null for none
    const char* UsedInstead;
  };
  const TCase cases[] = {
      {"a well formed state", "LatestState=" + sixFaces, nullptr, nullptr},
      {"a state with blanks around its pieces", "LatestState= " + face + " : " + sixFaces.mid(face.size() + 1),
       nullptr, nullptr},
      {"an empty state", "LatestState=", "LatestState", "the pattern"},
      {"five faces", "LatestState=" + fiveFaces, "LatestState", "the pattern"},
      {"seven faces", "LatestState=" + sixFaces + ':' + face, "LatestState", "the pattern"},
      {"a value of 4", "LatestState=" + sixFaces.left(sixFaces.size() - 1) + '4', "LatestState", "the pattern"},
      {"a value of -1", "LatestState=" + sixFaces.left(sixFaces.size() - 1) + "-1", "LatestState", "the pattern"},
      {"a letter", "LatestState=x" + sixFaces.mid(1), "LatestState", "the pattern"},
      {"three cells in a panel", "LatestState=" + sixFaces.left(sixFaces.size() - 2), "LatestState", "the pattern"},
      {"five cells in a panel", "LatestState=" + sixFaces + ",0", "LatestState", "the pattern"},
      {"three panels in a face", "LatestState=" + sixFaces.left(sixFaces.lastIndexOf(';')), "LatestState",
       "the pattern"},
      {"five panels in a face", "LatestState=" + sixFaces + ";0,0,0,0", "LatestState", "the pattern"},
      {"a value of two digits", "LatestState=1" + sixFaces, "LatestState", "the pattern"},
      {"the pattern's form", "LatestState=0,0,0;1,1,1", "LatestState", "the pattern"},
      {"a megabyte", "LatestState=" + sixFaces.repeated(1 << 15), "LatestState", "the pattern"},
      {"a rule that is text", "RuleStrGreen=junk;0,3,1", "RuleStrGreen", "the rule its other entries give (B3/S"},
      {"a rule with a field that is no number", "RuleStrRed=0,x,1", "RuleStrRed",
       "the rule its other entries give (B0/S"},
      {"the birth/survival form", "RuleStrGreen=B3/S23", "RuleStrGreen", "the rule its other entries give (B/S"},
      {"entries without effect", "RuleStrGreen=0,3,1; 1,8,0; 1,5,1; 2,3,1; 0,9,1", nullptr, nullptr},
      {"an empty rule", "RuleStrRed=", nullptr, nullptr},
      {"a flag that is no number", "Use1ForMissing=yes", "Use1ForMissing", "the current value (0)"},
      {"a flag in hexadecimal", "Use1ForMissing=0x10", nullptr, nullptr},
      {"count 8 on", "UseCount8=1", nullptr, nullptr},
      {"count 8 that is no number", "UseCount8=on", "UseCount8", "the current value (0)"},
  };
  const QString file = Path(QStringLiteral("warned.cubesettings"));
  const TCubeSettings current{"0,3,1", "0,2,1", "", "", false};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteBytes(file, "[settings]\r\nLatestPattern=0,0,0;3,2,1\r\n" + c.Lines + "\r\n");
    const TCubeSettings read = ReadSettingsFile(file, current);
    EXPECT_EQ(read.Pattern, "0,0,0;3,2,1");
    if (c.Key == nullptr) {
      EXPECT_TRUE(read.Warnings.isEmpty()) << read.Warnings.join('\n').toStdString();
      continue;
    }
    ASSERT_EQ(read.Warnings.size(), 1);
    const QString& warning = read.Warnings.front();
    EXPECT_TRUE(warning.startsWith(QStringLiteral("%1 in \"%2\" is malformed (").arg(c.Key, file)))
        << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("): ") + c.UsedInstead)) << warning.toStdString();
    EXPECT_LT(warning.size(), 400) << "a long value is cut short";
    if (QByteArray(c.Key) == "LatestState") {
      EXPECT_EQ(read.State, "");
    }
  }
}

// "Count 8" is written only when on, last; a file without it (every file
// of the program before the option, and every file saved with it off)
// loads with it off, whatever the window had, so it means what it meant.
TEST_F(SettingsFileTest, Count8IsWrittenOnlyWhenOnAndAFileWithoutItLoadsWithItOff) {
  const QString file = Path(QStringLiteral("count8.cubesettings"));
  FWindow->SaveSettings(file);
  const QByteArray off = ReadBytes(file);
  EXPECT_FALSE(off.contains("UseCount8")) << "a file saved with count 8 off is as before";

  FWindow->SetUseCount8(true);
  FWindow->SaveSettings(file);
  EXPECT_EQ(ReadBytes(file), off.left(off.size() - 2) + "UseCount8=1\r\n\r\n") << "after the other keys";
  FWindow->SetUseCount8(false);
  FWindow->LoadSettings(file);
  EXPECT_TRUE(FWindow->UseCount8());
  EXPECT_TRUE(Cube().UseCount8());

  const QString old = Path(QStringLiteral("old.cubesettings"));
  WriteBytes(old, "[settings]\r\nRuleStrGreen=0,3,1; 1,8,0\r\nLatestPattern=0,0,0\r\nUse1ForMissing=0\r\n");
  FWindow->LoadSettings(old);
  EXPECT_FALSE(FWindow->UseCount8()) << "an old file means count 8 off";
  EXPECT_FALSE(Cube().UseCount8());

  // Saved over with count 8 off, the key goes: the file would load it on.
  FWindow->SetUseCount8(false);
  FWindow->LoadSettings(file);
  ASSERT_TRUE(FWindow->UseCount8());
  FWindow->SetUseCount8(false);
  FWindow->SaveSettings(file);
  EXPECT_EQ(ReadBytes(file), off);
  FWindow->SetUseCount8(true);
  FWindow->LoadSettings(file);
  EXPECT_FALSE(FWindow->UseCount8());
}

TEST_F(SettingsFileTest, AReaderOfTheFourKeysReadsANewFile) {
  Cube().Cell(1, 2, 3)->SetRed(true);
  FWindow->SetUse1ForMissing(true);
  const QString file = Path(QStringLiteral("new.cubesettings"));
  FWindow->SaveSettings(file);
  const TMemIniFile ini(file);
  const QString section = QStringLiteral("settings");
  EXPECT_EQ(ini.ReadString(section, "RuleStrGreen", {}), FWindow->RuleStrGreen());
  EXPECT_EQ(ini.ReadString(section, "RuleStrRed", {}), FWindow->RuleStrRed());
  EXPECT_EQ(ini.ReadString(section, "LatestPattern", {}).toStdString(), Cube().Pattern());
  EXPECT_TRUE(ini.ReadBool(section, "Use1ForMissing", false));

  // The shared reader gives the same, and the state; missing keys keep the
  // values it is handed.
  const TCubeSettings current{"g", "r", "p", "", false};
  const TCubeSettings read = ReadSettingsFile(file, current);
  EXPECT_EQ(read.Pattern.toStdString(), Cube().Pattern());
  EXPECT_EQ(read.State.toStdString(), Cube().State());
  // One key that does not read as its type; a file with none of the keys
  // is no settings file at all and is refused.
  WriteBytes(Path(QStringLiteral("bare.cubesettings")), "[settings]\r\nUse1ForMissing=yes\r\n");
  const TCubeSettings bare = ReadSettingsFile(Path(QStringLiteral("bare.cubesettings")), current);
  EXPECT_EQ(std::tie(bare.RuleStrGreen, bare.RuleStrRed, bare.Pattern, bare.State, bare.Use1ForMissing),
            std::tie(current.RuleStrGreen, current.RuleStrRed, current.Pattern, current.State,
                     current.Use1ForMissing));
  WriteBytes(Path(QStringLiteral("none.cubesettings")), "[settings]\r\nOther=1\r\n");
  EXPECT_THROW((void)ReadSettingsFile(Path(QStringLiteral("none.cubesettings")), current), EFileError);
}

// What a file held that could not be used is shown in the window, however
// the file was loaded (by name, by Reset or as the latest file at start-up)
// and whatever the cube's size.
TEST_F(SettingsFileTest, TheWindowShowsWhatItCouldNotUse) {
  const struct {
    const char* Name;
    QByteArray Bytes;
    QStringList Warned;  // the starts of the warnings
  } files[] = {
      {"five-faces.cubesettings",
       "[settings]\r\nLatestPattern=0,0,0\r\nLatestState=0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0:"
       "0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0\r\nRuleStrRed=0,x,1\r\n",
       {QStringLiteral("LatestState in \"%1\" is malformed"), QStringLiteral("the pattern was used instead"),
        QStringLiteral("RuleStrRed in \"%1\"")}},
      {"size-8.cubesettings", "[settings]\r\nCubeSize=8\r\nRuleStrRed=0,x,1\r\nUse1ForMissing=yes\r\n",
       {QStringLiteral("RuleStrRed in \"%1\" is malformed"), QStringLiteral("Use1ForMissing in \"%1\"")}},
  };
  const QString clean = Path(QStringLiteral("clean.cubesettings"));
  FWindow->SaveSettings(clean);
  const auto shown = [this]() -> QMessageBox* {
    auto* box = FWindow->findChild<QMessageBox*>(QStringLiteral("SettingsWarnings"));
    return box != nullptr && box->isVisible() ? box : nullptr;
  };
  const auto closeShown = [&] {
    if (QMessageBox* box = shown()) box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  for (const auto& f : files) {
    const QString file = Path(QString::fromLatin1(f.Name));
    WriteBytes(file, f.Bytes);
    const struct {
      const char* Name;
      std::function<void(TForm3DMain&)> Load;
    } ways[] = {
        {"load", [&](TForm3DMain& w) { w.LoadSettings(file); }},
        {"reset", [&](TForm3DMain& w) {
           w.LoadSettings(file);
           closeShown();
           Probe(w).ButtonReset()->click();
         }},
        {"start-up", [&](TForm3DMain& w) {
           w.LoadSettings(file);
           w.SaveIni();
           closeShown();
           FWindow = std::make_unique<TForm3DMain>(Path(QStringLiteral("tevix3d")));
           FWindow->LoadIni();
         }},
    };
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(f.Name) + ", " + way.Name);
      way.Load(*FWindow);
      QMessageBox* box = shown();
      ASSERT_NE(box, nullptr);
      const QString text = box->informativeText();
      for (const QString& warned : f.Warned)
        EXPECT_TRUE(text.contains(QString(warned).replace(QStringLiteral("%1"), file))) << text.toStdString();
      EXPECT_FALSE(box->isModal());
      closeShown();
      // A file that reads cleanly shows nothing.
      FWindow->LoadSettings(clean);
      EXPECT_EQ(shown(), nullptr);
    }
  }
}

// Cubes of any size: the size and both layers of every cell come back; a
// file of size 4 holds no key of the other sizes; the keys of size 4 in a
// file of another size are an empty cube, for readers that know no sizes.
class SettingsSizesTest : public TFolderTest {
 protected:
  // The window's settings of the cube of size 4 with pattern aPattern.
  static TCubeSettings SizeFour(const QString& aPattern) {
    TCubeLife cube(1);
    cube.SetPattern(aPattern.toStdString());
    return {"0,3,1; 1,2,0", "0,2,1", aPattern, QString::fromStdString(cube.State()), true};
  }
};

TEST_F(SettingsSizesTest, SettingsOfEverySizeComeBack) {
  ASSERT_TRUE(FDir.isValid());
  const QString section = QStringLiteral("settings");
  for (const int size : {4, 6, 64}) {
    SCOPED_TRACE(size);
    TCubeGrid grid = RandomSoup(size, 7, 0, 0.3);
    for (std::int64_t k = 0; k < grid.CellCount(); k += 5) grid.SetRed(k, true);
    TCubeSettings settings = SizeFour("0,0,0");
    settings.CubeSize = size;
    if (size != 4) settings.Grid = grid;
    const QString file = Path(QStringLiteral("size%1.cubesettings").arg(size));
    WriteSettingsFile(file, settings);

    const TCubeSettings read = ReadSettingsFile(file, {});
    EXPECT_EQ(read.CubeSize, size);
    EXPECT_EQ(read.Grid, settings.Grid);
    EXPECT_EQ(std::tie(read.RuleStrGreen, read.RuleStrRed, read.Use1ForMissing),
              std::tie(settings.RuleStrGreen, settings.RuleStrRed, settings.Use1ForMissing));
    EXPECT_TRUE(read.Warnings.isEmpty()) << read.Warnings.join('\n').toStdString();
    const TMemIniFile ini(file);
    EXPECT_EQ(ini.ValueExists(section, "CubeSize"), size != 4);
    EXPECT_EQ(ini.ValueExists(section, "GridState"), size != 4);
    if (size == 4) {
      EXPECT_EQ(read.Pattern, "0,0,0");
      continue;
    }
    EXPECT_EQ(ini.ReadString(section, "LatestPattern", "x"), "");
    const auto state = StateFromText(ini.ReadString(section, "LatestState", {}).toStdString());
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(*state, TCubeState{});
  }
}

// A file saved over one of another size leaves no key of the old size that
// could be read: the size goes back to 4, the grid to none, the cells of
// size 4 to an empty cube.
TEST_F(SettingsSizesTest, SettingsSavedOverAnotherSizeKeepNothingOfIt) {
  ASSERT_TRUE(FDir.isValid());
  const QString file = Path(QStringLiteral("over.cubesettings"));
  TCubeSettings large = SizeFour("");
  large.CubeSize = 16;
  large.Grid = RandomSoup(16, 1, 0, 0.5);
  const TCubeSettings small = SizeFour("4,3,2");
  WriteSettingsFile(file, large);
  WriteSettingsFile(file, small);
  const TCubeSettings read = ReadSettingsFile(file, {});
  EXPECT_EQ(read.CubeSize, 4);
  EXPECT_FALSE(read.Grid.has_value());
  EXPECT_EQ(read.Pattern, "4,3,2");
  EXPECT_TRUE(read.Warnings.isEmpty()) << read.Warnings.join('\n').toStdString();
  WriteSettingsFile(file, large);
  EXPECT_EQ(ReadSettingsFile(file, {}).Grid, large.Grid);

  large.Grid = TCubeGrid(8);
  EXPECT_THROW(WriteSettingsFile(file, large), std::invalid_argument);
  EXPECT_EQ(ReadSettingsFile(file, {}).Grid, RandomSoup(16, 1, 0, 0.5)) << "nothing written";
}

// A cube that does not fit its size is refused whole, naming the file and
// the key; a size without cells is an empty cube of that size.
TEST_F(SettingsSizesTest, SettingsWhoseCellsDoNotFitTheirSizeAreRefused) {
  ASSERT_TRUE(FDir.isValid());
  const std::string six = CompactGridText(RandomSoup(6, 2, 0, 0.4));
  const std::string eight = CompactGridText(RandomSoup(8, 2, 0, 0.4));
  struct TCase {
    const char* Name;
    QByteArray Lines;
    const char* Key;  // in the message; null: read, an empty cube of size 6
  };
  const TCase cases[] = {
      {"an odd size", "CubeSize=5\r\nGridState=" + QByteArray::fromStdString(six), "CubeSize"},
      {"a size too large", "CubeSize=2048", "CubeSize"},
      {"a size below 4", "CubeSize=2", "CubeSize"},
      {"a size that is no number", "CubeSize=six", "CubeSize"},
      {"cells of another size", "CubeSize=6\r\nGridState=" + QByteArray::fromStdString(eight), "GridState"},
      {"cells cut short", "CubeSize=6\r\nGridState=" + QByteArray::fromStdString(six).chopped(1), "GridState"},
      {"a character of no cell", "CubeSize=6\r\nGridState=*" + QByteArray::fromStdString(six).mid(1), "GridState"},
      {"no cells", "CubeSize=6\r\nGridState=", "GridState"},
      {"a size without a grid", "CubeSize=6", nullptr},
  };
  const QString file = Path(QStringLiteral("refused.cubesettings"));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteBytes(file, "[settings]\r\nRuleStrGreen=0,3,1\r\n" + c.Lines + "\r\n");
    if (c.Key == nullptr) {
      const TCubeSettings read = ReadSettingsFile(file, {});
      EXPECT_EQ(read.CubeSize, 6);
      EXPECT_EQ(read.Grid, TCubeGrid(6));
      continue;
    }
    try {
      (void)ReadSettingsFile(file, {});
      ADD_FAILURE() << "read";
    } catch (const EFileError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find('"' + file.toStdString() + '"'), std::string::npos) << message;
      EXPECT_NE(message.find(c.Key), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace tevix
