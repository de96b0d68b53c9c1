// The main window without a display: start-up state, the setter rule, the
// animation tick, face presses, commands and the files beside the executable.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QMap>
#include <QSet>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "app/widgets/float_track_bar.h"
#include "formats/testing/folder_test.h"
#include "app/window/main_window.h"
#include "app/testing/window_probe.h"
#include "app/views/scene_math.h"

namespace tevix {
namespace {

class MainWindowTest : public TFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FWindow = std::make_unique<TForm3DMain>(ExeName());
    FWindow->OnReportError = [this](const QString& aMessage) { FErrors << aMessage; };
  }

  [[nodiscard]] QString ExeName() const { return FDir.filePath(QStringLiteral("tevix3d")); }
  [[nodiscard]] std::string Pattern() const { return Probe(*FWindow).Cube()->Pattern(); }
  void Ticks(int aCount) {
    for (int i = 0; i < aCount; ++i) FWindow->Animate();
  }

  std::unique_ptr<TForm3DMain> FWindow;
  QStringList FErrors;
};

TEST_F(MainWindowTest, StartsWithTheDefaults) {
  TForm3DMain& w = *FWindow;
  EXPECT_EQ(w.windowTitle(), "Tevix 3D: default pattern");
  EXPECT_EQ(Probe(w).ButtonRunStop()->text(), "&Rotate");
  EXPECT_EQ(Probe(w).LabelGenerations()->text(), "0");
  EXPECT_EQ(w.Speed(), 0.1f);
  EXPECT_EQ(w.Decimation(), 1);
  EXPECT_EQ(w.AniCounter(), 0);
  EXPECT_FALSE(w.Running());
  EXPECT_TRUE(Probe(w).CheckBoxUseRedRule()->isChecked());
  EXPECT_TRUE(Probe(w).CheckBoxUseDecimation()->isChecked());
  EXPECT_FALSE(Probe(w).CheckBoxUse1()->isChecked());
  EXPECT_FALSE(Probe(w).CheckBoxShowNumbers()->isChecked());
  EXPECT_FALSE(Probe(w).CheckBoxUseBackground()->isChecked());
  EXPECT_EQ(Probe(w).EditRuleStrGreen()->text(), TForm3DMain::DefaultRuleGreen);
  EXPECT_EQ(Probe(w).EditRuleStrRed()->text(), TForm3DMain::DefaultRuleRed);
  EXPECT_EQ(Pattern(), TForm3DMain::DefaultPattern.toStdString());
  EXPECT_TRUE(Probe(w).Cube()->UseRedRule());
  EXPECT_EQ(Probe(w).Cube()->RuleStrGreen(), TForm3DMain::DefaultRuleGreen.toStdString());
  EXPECT_TRUE(w.LatestFile().isEmpty());
  EXPECT_EQ(Probe(w).TrackBarSpeed()->Value(), 0.1f);
  EXPECT_EQ(Probe(w).TrackBarX()->Value(), 0.0f);
  EXPECT_EQ(Probe(w).CubeView().RotationAngleX(), 90.0f);
}

TEST_F(MainWindowTest, ASetterWithTheStoredValueChangesNothing) {
  TForm3DMain& w = *FWindow;
  {
    const QSignalBlocker blocker(Probe(w).CheckBoxUseRedRule());
    Probe(w).CheckBoxUseRedRule()->setChecked(false);
  }
  Probe(w).Cube()->SetUseRedRule(false);
  w.SetUseRedRule(true);
  EXPECT_FALSE(Probe(w).CheckBoxUseRedRule()->isChecked());
  EXPECT_FALSE(Probe(w).Cube()->UseRedRule());

  w.SetUseRedRule(false);
  EXPECT_FALSE(Probe(w).CheckBoxUseRedRule()->isChecked());
  w.SetUseRedRule(true);
  EXPECT_TRUE(Probe(w).CheckBoxUseRedRule()->isChecked());
  EXPECT_TRUE(Probe(w).Cube()->UseRedRule());
}

TEST_F(MainWindowTest, ANaNSpeedAlwaysStoresAndMovesItsControl) {
  TForm3DMain& w = *FWindow;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  w.SetSpeed(nan);
  EXPECT_TRUE(std::isnan(w.Speed()));
  Probe(w).TrackBarSpeed()->SetValue(5.0f);
  w.SetSpeed(nan);
  EXPECT_TRUE(std::isnan(Probe(w).TrackBarSpeed()->Value()));
}

TEST_F(MainWindowTest, ControlChangesReachTheSetters) {
  TForm3DMain& w = *FWindow;
  Probe(w).CheckBoxShowNumbers()->click();
  EXPECT_TRUE(w.ShowNumbers());
  EXPECT_TRUE(Probe(w).Cube()->Cell(0, 0, 0)->ShowNumbers());
  Probe(w).EditRuleStrGreen()->setText(QStringLiteral("0,2,1"));
  emit Probe(w).EditRuleStrGreen()->editingFinished();
  EXPECT_EQ(Probe(w).Cube()->RuleStrGreen(), "0,2,1");
  EXPECT_EQ(Pattern(), TForm3DMain::DefaultPattern.toStdString()) << "a rule change keeps the cells";
  Probe(w).ButtonRunStop()->click();
  EXPECT_TRUE(w.Running());
  EXPECT_EQ(Probe(w).ButtonRunStop()->text(), "Stop (&R)");
}

TEST_F(MainWindowTest, GenerationCountWrapsToZero) {
  TForm3DMain& w = *FWindow;
  const auto max = std::numeric_limits<std::uint64_t>::max();
  w.SetGenerations(max - 1);
  EXPECT_EQ(Probe(w).LabelGenerations()->text(), "18446744073709551614");
  w.SetRunning(true);
  w.Animate();
  EXPECT_EQ(w.Generations(), 0u);
  EXPECT_EQ(Probe(w).LabelGenerations()->text(), "0");
}

TEST_F(MainWindowTest, AnglesWrapIntoOneTurn) {
  struct Case {
    const char* Name;
    float Start;
    float Turn;
    float Expected;
  };
  const Case cases[] = {
      {"350 plus 20", 350.0f, 20.0f, 10.0f},
      {"10 minus 20", 10.0f, -20.0f, 350.0f},
      {"landing on 360", 350.0f, 10.0f, 0.0f},
      {"a negative full turn", 0.0f, -360.0f, 0.0f},
  };
  for (const Case& c : cases) {
    FWindow->SetRotX(c.Start);
    FWindow->RotateX(c.Turn);
    EXPECT_FLOAT_EQ(FWindow->RotX(), c.Expected) << c.Name;
    EXPECT_EQ(Probe(*FWindow).CubeView().RotationAngleX(), FWindow->RotX()) << c.Name;
    EXPECT_LT(FWindow->RotX(), 360.0f) << c.Name;
  }
}

TEST_F(MainWindowTest, SpinTurnsAllThreeAxesAtFixedRatios) {
  TForm3DMain& w = *FWindow;
  w.SetRunning(true);
  w.SetUseDecimation(false);
  w.Animate();
  EXPECT_FLOAT_EQ(w.RotX(), 90.1f);
  EXPECT_FLOAT_EQ(w.RotY(), 90.0f - 0.1712f);
  EXPECT_FLOAT_EQ(w.RotZ(), 90.0f + 0.0431f);
  EXPECT_EQ(Probe(w).TrackBarY()->Value(), w.RotY());
  EXPECT_EQ(w.Generations(), 0u);
}

TEST_F(MainWindowTest, DecimationSetsWhichTicksRunAGeneration) {
  struct Case {
    const char* Name;
    int Decimation;
    std::vector<std::uint64_t> GenerationsAfterEachTick;
  };
  const Case cases[] = {
      {"every third tick, the first at once", 3, {1, 1, 1, 2, 2, 2, 3}},
      {"decimation 1", 1, {1, 2, 3}},
      {"decimation 0", 0, {1, 2, 3}},
      {"negative decimation", -4, {1, 2, 3}},
      {"the smallest int", std::numeric_limits<int>::min(), {1, 2, 3, 4}},
      {"the largest int", std::numeric_limits<int>::max(), {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SetUp();
    FWindow->SetDecimation(c.Decimation);
    FWindow->SetRunning(true);
    for (std::size_t i = 0; i < c.GenerationsAfterEachTick.size(); ++i) {
      FWindow->Animate();
      EXPECT_EQ(FWindow->Generations(), c.GenerationsAfterEachTick[i]) << c.Name << ", tick " << i + 1;
    }
  }
}

TEST_F(MainWindowTest, ANewDecimationCountsOnlyAfterTheNextGeneration) {
  TForm3DMain& w = *FWindow;
  w.SetDecimation(3);
  w.SetRunning(true);
  Ticks(1);
  EXPECT_EQ(w.Generations(), 1u);
  w.SetDecimation(1);
  Ticks(2);
  EXPECT_EQ(w.Generations(), 1u);
  Ticks(1);
  EXPECT_EQ(w.Generations(), 2u);
  Ticks(1);
  EXPECT_EQ(w.Generations(), 3u);

  // Evolution off and on again continues the count where it stopped.
  w.SetDecimation(3);
  Ticks(1);
  w.SetUseDecimation(false);
  Ticks(5);
  w.SetUseDecimation(true);
  EXPECT_EQ(w.Generations(), 4u);
  Ticks(2);
  EXPECT_EQ(w.Generations(), 4u);
  Ticks(1);
  EXPECT_EQ(w.Generations(), 5u);
}

TEST_F(MainWindowTest, TheSpeedSetWhileStoppedHoldsWhenTheCubeTurnsAgain) {
  TForm3DMain& w = *FWindow;
  w.SetRunning(true);
  w.SetSpeed(2.0f);
  w.SetRunning(false);
  EXPECT_EQ(Probe(w).ButtonRunStop()->text(), "&Rotate");
  w.SetSpeed(5.0f);
  Ticks(3);
  EXPECT_EQ(w.Generations(), 0u) << "a stopped cube neither turns nor evolves";
  w.SetRunning(true);
  EXPECT_EQ(w.Speed(), 5.0f);
  EXPECT_EQ(Probe(w).TrackBarSpeed()->Value(), 5.0f);
}

TEST_F(MainWindowTest, SurfacePointsScaleToBitmapPixelsHalfToEven) {
  struct Case {
    const char* Name;
    float X, Y;
    int Panel, Cell;
  };
  const Case cases[] = {
      {"top-left corner", 0.0f, 0.0f, 0, 0},
      {"25/64 scales to 0.5 and rounds to 0", 25.0f / 64.0f, 0.0f, 0, 0},
      {"just right of 100 lands in cell 1", 100.0f, 0.0f, 0, 1},
      {"99.609375 scales to 127.5 and rounds to 128", 99.609375f, 0.0f, 0, 1},
      {"399,399 is pixel 511,511", 399.0f, 399.0f, 3, 3},
  };
  for (const Case& c : cases) {
    SetUp();
    Probe(*FWindow).Cube()->Clear();
    FWindow->FaceMouseDown(1, Qt::LeftButton, Qt::NoModifier, c.X, c.Y);
    EXPECT_EQ(Pattern(), "1," + std::to_string(c.Panel) + "," + std::to_string(c.Cell)) << c.Name;
  }
  EXPECT_EQ(SurfaceToPixel(25.0f / 64.0f, 512), 0);
  EXPECT_EQ(SurfaceToPixel(75.0f / 64.0f, 512), 2);
  EXPECT_EQ(SurfaceToPixel(400.0f - 25.0f / 64.0f, 512), 512);
}

TEST_F(MainWindowTest, APressOnTheRimDoesNothing) {
  FWindow->FaceMouseDown(0, Qt::LeftButton, Qt::NoModifier, 399.8f, 10.0f);
  EXPECT_EQ(Pattern(), TForm3DMain::DefaultPattern.toStdString());
}

TEST_F(MainWindowTest, AnyButtonFlipsTheCellWithoutCountingAGeneration) {
  Probe(*FWindow).Cube()->Clear();
  FWindow->FaceMouseDown(5, Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier, 10.0f, 10.0f);
  EXPECT_EQ(Pattern(), "5,0,0");
  FWindow->FaceMouseDown(5, Qt::MiddleButton, Qt::NoModifier, 10.0f, 10.0f);
  EXPECT_EQ(Pattern(), "");
  EXPECT_EQ(Probe(*FWindow).Cube()->HistoryCount(), 0);
  EXPECT_EQ(FWindow->Generations(), 0u);
}

TEST_F(MainWindowTest, CtrlPressFlipsTheNeighboursAndTwiceRestoresThem) {
  TCubeLife& cube = *Probe(*FWindow).Cube();
  cube.Clear();
  cube.Cell(1, 0, 2)->SetAlive(true);  // not a neighbour of 0,0,0: stays alive
  const std::string before = cube.Pattern();
  FWindow->FaceMouseDown(0, Qt::LeftButton, Qt::ControlModifier, 1.0f, 1.0f);  // cell 0,0,0
  EXPECT_EQ(cube.Pattern(), "0,0,1;0,0,2;0,0,3;1,0,0;1,0,1;1,0,2;4,1,0;4,1,1");
  EXPECT_FALSE(cube.Cell(0, 0, 0)->Alive());
  FWindow->FaceMouseDown(0, Qt::LeftButton, Qt::ControlModifier, 1.0f, 1.0f);
  EXPECT_EQ(cube.Pattern(), before);
}

TEST_F(MainWindowTest, ClearEmptiesBothLayersAndKeepsTurning) {
  TForm3DMain& w = *FWindow;
  w.SetRunning(true);
  Ticks(2);
  Probe(w).Cube()->Cell(3, 0, 0)->SetRed(true);
  Probe(w).ButtonClear()->click();
  EXPECT_EQ(Pattern(), "");
  EXPECT_EQ(Probe(w).Cube()->State().find_first_of("123"), std::string::npos);
  EXPECT_EQ(Probe(w).LabelGenerations()->text(), "0");
  EXPECT_TRUE(w.Running());
}

TEST_F(MainWindowTest, ShowsWithoutOpenGLAndExitWritesTheIniFile) {
  TForm3DMain& w = *FWindow;
  w.show();  // the first showing reads the INI file; here there is none
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.isVisible());
  Probe(w).ButtonExit()->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(ReadBytes(w.IniFileName()).startsWith("[settings]\r\nRunning=0\r\n"));
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(MainWindowTest, AnIniFileThatCannotBeWrittenIsReportedAndTheWindowStillCloses) {
  FWindow->show();
  ASSERT_TRUE(QDir().mkdir(FWindow->IniFileName()));  // a folder where the file belongs
  EXPECT_TRUE(FWindow->close());
  EXPECT_FALSE(FWindow->isVisible());
  ASSERT_EQ(FErrors.size(), 1);
  EXPECT_TRUE(FErrors[0].contains(FWindow->IniFileName())) << FErrors[0].toStdString();
}

TEST_F(MainWindowTest, IniFileSitsBesideTheExecutableInAWritableFolder) {
  // settings_location_test.cpp has the other folders and the extension rule.
  EXPECT_EQ(FWindow->IniFileName(), Path("tevix3d.ini"));
}

TEST_F(MainWindowTest, SaveIniWritesTheFourteenKeysInOrderThenViewAndPalette) {
  FWindow->SaveIni();
  const QString text = QString::fromUtf8(ReadBytes(FWindow->IniFileName()));
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 19) << text.toStdString();
  const QStringList expectedStart = {
      "[settings]",        "Running=0",      "LatestFile=",  "Speed=0.100000001490116",
      "Decimation=1",      "UseDecimation=1", "UseBackground=0", "UseRedRule=1",
      "RotX=0",            "RotY=0",         "RotZ=0"};
  EXPECT_EQ(lines.mid(0, 11), expectedStart);
  EXPECT_TRUE(lines[11].startsWith("Left="));
  EXPECT_TRUE(lines[14].startsWith("Height="));
  EXPECT_EQ(lines[15], "View=0");
  EXPECT_EQ(lines[16], "Palette=0");
  EXPECT_EQ(lines[17], "");
  EXPECT_EQ(lines[18], "");
}

TEST_F(MainWindowTest, LoadIniRestoresTheOptionsAndTheLatestFile) {
  TForm3DMain& w = *FWindow;
  const QString settings = Path("mine.cubesettings");
  w.SetUse1ForMissing(true);
  Probe(w).Cube()->SetPattern("4,1,2");
  w.SaveSettings(settings);
  w.SetSpeed(-2.5f);
  w.SetDecimation(7);
  w.SetUseDecimation(false);
  w.SetUseBackground(true);
  w.SetUseRedRule(false);
  w.SetRotX(12.5f);
  w.SetRotY(200.0f);
  w.SetRotZ(359.5f);
  w.SetRunning(true);
  w.SaveIni();

  TForm3DMain restored(ExeName());
  restored.LoadIni();
  EXPECT_TRUE(restored.Running());
  EXPECT_EQ(restored.Speed(), w.Speed());
  EXPECT_EQ(restored.Decimation(), 7);
  EXPECT_FALSE(restored.UseDecimation());
  EXPECT_TRUE(restored.UseBackground());
  EXPECT_FALSE(restored.UseRedRule());
  EXPECT_EQ(restored.RotX(), 12.5f);
  EXPECT_EQ(restored.RotY(), 200.0f);
  EXPECT_EQ(restored.RotZ(), 359.5f);
  EXPECT_EQ(Probe(restored).CubeView().RotationAngleZ(), 359.5f);
  EXPECT_EQ(restored.LatestFile(), settings);
  EXPECT_EQ(restored.windowTitle(), "Tevix 3D: " + settings);
  EXPECT_TRUE(restored.Use1ForMissing());
  EXPECT_EQ(Probe(restored).Cube()->Pattern(), "4,1,2");
}

// The INI file keeps "count 8" as settings files do, only while it is on;
// the latest settings file, loaded after the INI, has the last word.
TEST_F(MainWindowTest, TheIniFileKeepsCount8OnlyWhileItIsOn) {
  TForm3DMain& w = *FWindow;
  w.SaveIni();
  const QByteArray off = ReadBytes(w.IniFileName());
  w.SetUseCount8(true);
  w.SaveIni();
  const QByteArray on = ReadBytes(w.IniFileName());
  EXPECT_EQ(on, off.left(off.size() - 4) + "\r\nUseCount8=1\r\n\r\n");
  {
    TForm3DMain restored(ExeName());
    restored.LoadIni();
    EXPECT_TRUE(restored.UseCount8());
    EXPECT_TRUE(Probe(restored).Cube()->UseCount8());
    EXPECT_TRUE(Probe(restored).Actions().Count8->isChecked());
  }
  w.SetUseCount8(false);
  w.SaveIni();
  EXPECT_EQ(ReadBytes(w.IniFileName()), off);
  {
    TForm3DMain restored(ExeName());
    restored.LoadIni();
    EXPECT_FALSE(restored.UseCount8());
  }

  const QString settings = Path("latest.cubesettings");
  w.SaveSettings(settings);  // count 8 off
  w.SetUseCount8(true);
  w.SaveIni();
  TForm3DMain restored(ExeName());
  restored.LoadIni();
  EXPECT_EQ(restored.LatestFile(), settings);
  EXPECT_FALSE(restored.UseCount8()) << "the settings file's rules run as saved";
}

TEST_F(MainWindowTest, LoadIniWithoutAFileChangesNothing) {
  FWindow->LoadIni();
  EXPECT_EQ(FWindow->windowTitle(), "Tevix 3D: default pattern");
  EXPECT_EQ(Pattern(), TForm3DMain::DefaultPattern.toStdString());
  EXPECT_EQ(FWindow->Speed(), 0.1f);
  EXPECT_FALSE(FWindow->Running());
}

TEST_F(MainWindowTest, SavedSettingsHaveTheFourKeysThenTheState) {
  const QString settings = Path("a.cubesettings");
  FWindow->SaveSettings(settings);
  EXPECT_EQ(ReadBytes(settings),
            "[settings]\r\n"
            "RuleStrGreen=0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,1; 1,6,0; 1,7,0; 1,8,0\r\n"
            "RuleStrRed=0,2,1; 1,0,0; 1,1,0; 1,3,0\r\n"
            "LatestPattern=0,2,0;0,2,2;0,2,3;1,0,0;1,0,1;1,1,0;2,0,0;2,0,1;2,0,3;2,1,0;2,1,2;2,1,3;"
            "2,3,0;2,3,1;2,3,3;3,2,0;3,2,2;5,1,1\r\n"
            "Use1ForMissing=0\r\n"
            "LatestState=0,0,0,0;0,0,0,0;1,0,1,1;0,0,0,0:1,1,0,0;1,0,0,0;0,0,0,0;0,0,0,0:"
            "1,1,0,1;1,0,1,1;0,0,0,0;1,1,0,1:0,0,0,0;0,0,0,0;1,0,1,0;0,0,0,0:"
            "0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0:0,0,0,0;0,1,0,0;0,0,0,0;0,0,0,0\r\n"
            "\r\n");
  EXPECT_EQ(FWindow->windowTitle(), "Tevix 3D: " + settings);
}

TEST_F(MainWindowTest, LoadSettingsReplacesRulesAndPatternAndResetsTheCount) {
  TForm3DMain& w = *FWindow;
  const QString settings = Path("b.cubesettings");
  WriteBytes(settings, "[Settings]\r\nruleSTRgreen=0,2,1\r\nUse1ForMissing=0x10\r\n");
  w.SetGenerations(42);
  Probe(w).Cube()->Cell(0, 0, 0)->SetRed(true);
  w.LoadSettings(settings);
  EXPECT_EQ(w.RuleStrGreen(), "0,2,1");
  EXPECT_EQ(w.RuleStrRed(), TForm3DMain::DefaultRuleRed) << "a missing key keeps the current rule";
  EXPECT_EQ(Pattern(), "") << "a missing pattern loads an empty cube";
  EXPECT_FALSE(Probe(w).Cube()->Cell(0, 0, 0)->Red());
  EXPECT_TRUE(w.Use1ForMissing());
  EXPECT_EQ(w.Generations(), 0u);

  // Reset reads the same file again.
  Probe(w).Cube()->SetPattern("2,2,2");
  Probe(w).ButtonReset()->click();
  EXPECT_EQ(Pattern(), "");
}

TEST_F(MainWindowTest, LoadingAMissingSettingsFileChangesNothing) {
  FWindow->LoadSettings(Path("nothing-here.cubesettings"));
  FWindow->ResetToLatestFile();
  EXPECT_EQ(FWindow->windowTitle(), "Tevix 3D: default pattern");
  EXPECT_TRUE(FWindow->LatestFile().isEmpty());
  EXPECT_EQ(Pattern(), TForm3DMain::DefaultPattern.toStdString());
}

// Only a missing file is ignored; anything else at the path is reported and
// leaves the cube and the latest file as they were, whether the path comes
// from the INI at start-up or from Reset.
TEST_F(MainWindowTest, ALatestFileThatIsNoReadableFileIsReportedAndChangesNothing) {
  for (const TUnreadablePath& c : UnreadablePaths()) {
    SCOPED_TRACE(c.Name.left(100).toStdString());
    WriteBytes("tevix3d.ini", "[settings]\r\nLatestFile=" + QFile::encodeName(c.Name) + "\r\n");
    TForm3DMain w(ExeName());
    QStringList errors;
    w.OnReportError = [&](const QString& aMessage) { errors << aMessage; };
    w.show();
    Probe(w).ButtonReset()->click();
    ASSERT_EQ(errors.size(), 1) << "Reset has no file to read again";
    EXPECT_TRUE(errors[0].contains("\"" + c.Name + "\"")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(c.Reason)) << errors[0].toStdString();
    EXPECT_EQ(Probe(w).Cube()->Pattern(), TForm3DMain::DefaultPattern.toStdString());
    EXPECT_EQ(w.windowTitle(), "Tevix 3D: default pattern");
    EXPECT_TRUE(w.LatestFile().isEmpty());
    w.close();
  }
}

TEST_F(MainWindowTest, AFailedSaveKeepsTheOldFileAndIsReported) {
  const QString folder = Path("folder.cubesettings");
  ASSERT_TRUE(QDir().mkdir(folder));
  EXPECT_ANY_THROW(FWindow->SaveSettings(folder));
  EXPECT_EQ(FWindow->LatestFile(), folder) << "the caption already names the new file";
}

TEST_F(MainWindowTest, NoBackgroundWithoutTheFile) {
  FWindow->SetUseBackground(true);
  EXPECT_EQ(FWindow->DoGetBackgroundName(Probe(*FWindow).Cube()), "");
  WriteBytes("back.bmp", "not really a bitmap");
  EXPECT_EQ(FWindow->DoGetBackgroundName(Probe(*FWindow).Cube()), Path("back.bmp").toStdString());
  FWindow->SetUseBackground(false);
  EXPECT_EQ(FWindow->DoGetBackgroundName(Probe(*FWindow).Cube()), "");
}

TEST_F(MainWindowTest, AnUndecodableBackgroundIsReportedOnceAndPaintingGoesOn) {
  WriteBytes("back.bmp", "not really a bitmap");
  Probe(*FWindow).ButtonRunStop()->click();
  Probe(*FWindow).CheckBoxUseBackground()->click();
  for (int i = 0; i < 5; ++i)
    QMetaObject::invokeMethod(&Probe(*FWindow).TimerAnimation(), "timeout", Qt::DirectConnection);
  ASSERT_EQ(FErrors.size(), 1);
  EXPECT_TRUE(FErrors[0].startsWith("Loading bitmap failed (")) << FErrors[0].toStdString();
  EXPECT_EQ(FWindow->Generations(), 5u);
}

}  // namespace
}  // namespace tevix

namespace tevix {
namespace {

// Bounds from the INI that no screen can show are mended on the first
// showing; the window appears, on a screen, and closes.
TEST_F(MainWindowTest, AbsurdBoundsFromTheIniStillGiveAWindowOnTheScreen) {
  const char* const cases[] = {
      "Left=10\r\nTop=10\r\nWidth=0\r\nHeight=0\r\n",
      "Left=10\r\nTop=10\r\nWidth=-40\r\nHeight=-2147483648\r\n",
      "Left=0\r\nTop=0\r\nWidth=1000000000\r\nHeight=1000000000\r\n",
      "Left=2147483647\r\nTop=-2147483648\r\nWidth=2147483647\r\nHeight=300\r\n",
  };
  for (const char* bounds : cases) {
    SetUp();
    WriteBytes(QStringLiteral("tevix3d.ini"), QByteArray("[settings]\r\n") + bounds);
    FWindow->show();
    QCoreApplication::processEvents();
    const QRect screen = FWindow->screen()->availableGeometry();
    const QRect frame = FWindow->frameGeometry();
    EXPECT_TRUE(FWindow->isVisible()) << bounds;
    EXPECT_FALSE(FWindow->geometry().isEmpty()) << bounds;
    EXPECT_TRUE(screen.intersects(frame)) << bounds;
    EXPECT_LE(frame.width(), screen.width()) << bounds;
    EXPECT_LE(frame.height(), screen.height()) << bounds;
    EXPECT_TRUE(FWindow->close()) << bounds;
  }
  EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join(QStringLiteral("; ")).toStdString();
}

// Every control of the strip shows whole, none over another, at any width
// the window allows, with some view below; from the built width on, each
// stands at its built place. Bounds from the INI below the minimum grow to it.
TEST_F(MainWindowTest, TheStripShowsEveryControlWholeAtAnyWidth) {
  TForm3DMain& w = *FWindow;
  w.show();
  QCoreApplication::processEvents();
  const auto* panel = w.findChild<QWidget*>(QStringLiteral("Panel1"));
  const auto* views = w.findChild<QWidget*>(QStringLiteral("Views"));
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(views, nullptr);
  const QList<QWidget*> controls = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_GE(controls.size(), 26);
  ASSERT_EQ(Probe(w).ButtonClear()->geometry(), QRect(582, 100, 57, 19)) << "built places at the built size";
  // The built places overlap by a few pixels here and there; nothing else may.
  QSet<QPair<const QWidget*, const QWidget*>> builtOverlaps;
  for (const QWidget* control : controls)
    for (const QWidget* other : controls)
      if (other != control && control->geometry().intersects(other->geometry()))
        builtOverlaps.insert(qMakePair(control, other));

  for (const int width : {TForm3DMain::ClientWidth, 641, 640, 600, 560, 480, 440, 400, 120}) {
    w.resize(width, 1);  // as low as the window allows
    QCoreApplication::processEvents();
    const std::string at = "at width " + std::to_string(width);
    ASSERT_EQ(w.width(), std::max(width, w.minimumWidth())) << at;
    EXPECT_TRUE(w.rect().contains(panel->geometry())) << at;
    EXPECT_GE(views->height(), TForm3DMain::MinimumViewHeight) << at;
    for (const QWidget* control : controls) {
      const QString name = control->objectName();
      EXPECT_TRUE(panel->rect().contains(control->geometry())) << at << ": " << name.toStdString();
      for (const QWidget* other : controls) {
        if (other == control || builtOverlaps.contains(qMakePair(control, other))) continue;
        EXPECT_FALSE(control->geometry().intersects(other->geometry()))
            << at << ": " << name.toStdString() << " over " << other->objectName().toStdString();
      }
    }
    if (width >= 641) {
      EXPECT_EQ(panel->height(), 124) << at;
      EXPECT_EQ(Probe(w).ButtonClear()->geometry(), QRect(582, 100, 57, 19)) << at;
      EXPECT_EQ(Probe(w).EditRuleStrGreen()->geometry(), QRect(62, 7, 519, 22)) << at;
    }
  }
  EXPECT_LE(w.minimumWidth(), 480) << "a window 480 pixels wide is allowed";

  SetUp();
  WriteBytes(QStringLiteral("tevix3d.ini"), "[settings]\r\nLeft=10\r\nTop=10\r\nWidth=0\r\nHeight=0\r\n");
  FWindow->show();
  QCoreApplication::processEvents();
  EXPECT_GE(FWindow->width(), TForm3DMain::MinimumClientWidth);
  EXPECT_GE(FWindow->width(), FWindow->minimumWidth());
  EXPECT_GE(FWindow->height(), FWindow->minimumHeight());
}

// The caption shows the file's name exactly, "[*]" and all, with nothing
// appended; the dialogs' and message boxes' titles likewise.
TEST_F(MainWindowTest, CaptionShowsTheFileNameExactly) {
  FWindow->winId();  // the platform window whose title is shown
  for (const QString& name : {QStringLiteral("/a/plain.cubesettings"), QStringLiteral("/a/b[*].cubesettings"),
                             QStringLiteral("/a/[*][*]x[*"), QStringLiteral("/a/[[*]*]")}) {
    FWindow->SetLatestFile(name);
    EXPECT_EQ(FWindow->windowHandle()->title(), "Tevix 3D: " + name);
  }
}

TEST_F(MainWindowTest, DialogsHaveTheirTitlesAndListFilesWithoutADot) {
  const struct {
    const char* Title;
    void (TForm3DMain::*Run)();
  } dialogs[] = {{"Open settings or a Life pattern", &TForm3DMain::OpenFileDialog},
                 {"Save settings", &TForm3DMain::SaveSettingsDialog}};
  for (const auto& dialog : dialogs) {
    QString title;
    QStringList filters;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      box->winId();
      title = box->windowHandle()->title();
      filters = box->nameFilters();
      box->reject();
    });
    (FWindow.get()->*dialog.Run)();
    EXPECT_EQ(title, dialog.Title);
    EXPECT_TRUE(filters.contains(QStringLiteral("All files (*)"))) << filters.join(';').toStdString();
  }
}

// Each access key opens one thing: two controls on one key only move the
// focus between them (Alt+S once reached both Save and Reset).
TEST_F(MainWindowTest, AccessKeysAreUnique) {
  QMap<QChar, QString> owners;
  for (const QAbstractButton* button : FWindow->findChildren<QAbstractButton*>()) {
    const QString text = button->text();
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= text.size()) continue;
    const QChar key = text[amp + 1].toLower();
    EXPECT_FALSE(owners.contains(key)) << text.toStdString() << " and " << owners[key].toStdString();
    owners[key] = text;
  }
  EXPECT_EQ(owners.value(QLatin1Char('s')), "&Save");
}

// A decimation or speed beyond its control's range shows at the control's
// end; picking that end must still take effect.
TEST_F(MainWindowTest, PickingTheShownValueAfterAnOutOfRangeLoadTakesEffect) {
  WriteBytes(QStringLiteral("tevix3d.ini"), "[settings]\r\nDecimation=500\r\nSpeed=50\r\n");
  FWindow->LoadIni();
  ASSERT_EQ(FWindow->Decimation(), 500);
  ASSERT_EQ(FWindow->Speed(), 50.0f);
  ASSERT_EQ(Probe(*FWindow).SpinBoxDecimation()->value(), 99.0);
  emit Probe(*FWindow).SpinBoxDecimation()->editingFinished();  // 99 confirmed as shown
  EXPECT_EQ(FWindow->Decimation(), 99);
  Probe(*FWindow).TrackBarSpeed()->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(FWindow->Speed(), 10.0f);

  FWindow->SetDecimation(-3);
  FWindow->SetSpeed(-40.0f);
  Probe(*FWindow).SpinBoxDecimation()->stepUp();  // from the 1 shown
  EXPECT_EQ(FWindow->Decimation(), 2);
  Probe(*FWindow).TrackBarSpeed()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(FWindow->Speed(), -10.0f);
}

// A file with none of the settings keys is refused, naming the file, with the
// cube, the caption and the latest file as they were.
TEST_F(MainWindowTest, AFileWithoutAnySettingsKeyIsRefused) {
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"empty", ""},
      {"plain text", "just some words\r\nRuleStrGreen is not a key here\r\n"},
      {"other section", "[other]\r\nRuleStrGreen=0,2,1\r\nLatestPattern=1,1,1\r\n"},
      {"other keys", "[settings]\r\nRunning=1\r\nSpeed=2\r\n"},
  };
  const QString kept = Path("kept.cubesettings");
  FWindow->SaveSettings(kept);
  for (const auto& c : cases) {
    const QString name = Path(QString::fromLatin1(c.Name));
    WriteBytes(name, c.Bytes);
    try {
      FWindow->LoadSettings(name);
      ADD_FAILURE() << c.Name << " loaded";
    } catch (const std::exception& e) {
      EXPECT_TRUE(QString::fromStdString(e.what()).contains(name)) << e.what();
    }
    EXPECT_EQ(FWindow->LatestFile(), kept) << c.Name;
    EXPECT_EQ(FWindow->windowTitle(), "Tevix 3D: " + kept) << c.Name;
    EXPECT_EQ(Pattern(), TForm3DMain::DefaultPattern.toStdString()) << c.Name;
  }
  // One key is enough to be a settings file.
  const QString one = Path("one.cubesettings");
  WriteBytes(one, "[settings]\r\nUse1ForMissing=1\r\n");
  FWindow->LoadSettings(one);
  EXPECT_EQ(FWindow->LatestFile(), one);
  EXPECT_EQ(Pattern(), "");
}

}  // namespace
}  // namespace tevix
