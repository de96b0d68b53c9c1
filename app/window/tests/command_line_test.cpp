// The window program's command line: a file to open after the INI file,
// Life mode after that, --version and --help before anything else, and
// mistakes refused.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "app/window/command_line.h"
#include "formats/testing/folder_test.h"
#include "app/window/main_window.h"
#include "app/widgets/status_overlay.h"
#include "app/testing/window_probe.h"

namespace tevix {
namespace {

using TAction = TCommandLine::TAction;

struct TLineCase {
  const char* Name;
  QStringList Args;
  TAction Action;
  QString File;
  int CubeSize = 0;
  bool Life = false;
};

class CommandLineTest : public ::testing::TestWithParam<TLineCase> {};

TEST_P(CommandLineTest, Reads) {
  const TLineCase& c = GetParam();
  const TCommandLine line = ParseCommandLine(c.Args, QStringLiteral("/home/user/cubes"));
  EXPECT_EQ(line.Action, c.Action) << line.Error.toStdString();
  EXPECT_EQ(line.File, c.File);
  EXPECT_EQ(line.CubeSize, c.CubeSize);
  EXPECT_EQ(line.Life, c.Life);
  EXPECT_EQ(line.Error.isEmpty(), c.Action != TAction::Error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        TLineCase{"Nothing", {}, TAction::Run, {}},
        TLineCase{"RelativeFileFromTheCurrentFolder", {"glider.cubesettings"}, TAction::Run,
                  "/home/user/cubes/glider.cubesettings"},
        TLineCase{"AbsoluteFileKept", {"/tmp/../srv/a.cubesettings"}, TAction::Run, "/srv/a.cubesettings"},
        TLineCase{"LifePattern", {"glider.rle"}, TAction::Run, "/home/user/cubes/glider.rle"},
        TLineCase{"DashedNameAfterDoubleDash", {"--", "-odd.cubesettings"}, TAction::Run,
                  "/home/user/cubes/-odd.cubesettings"},
        TLineCase{"Version", {"--version"}, TAction::Version, {}},
        TLineCase{"VersionWinsOverAFileAndABadOption", {"x.cubesettings", "-platform", "--version"},
                  TAction::Version, {}},
        TLineCase{"HelpShort", {"-h"}, TAction::Help, {}},
        TLineCase{"HelpWinsOverVersion", {"--version", "--help"}, TAction::Help, {}},
        TLineCase{"VersionAfterDoubleDashIsAFile", {"--", "--version"}, TAction::Run,
                  "/home/user/cubes/--version"},
        TLineCase{"UnknownOption", {"--fast"}, TAction::Error, {}},
        TLineCase{"TwoFiles", {"a.cubesettings", "b.cubesettings"}, TAction::Error, {}},
        TLineCase{"CubeSize", {"--cube-size", "64"}, TAction::Run, {}, 64},
        TLineCase{"CubeSizeWithEqualsAndAFile", {"--cube-size=1024", "a.cubesettings"}, TAction::Run,
                  "/home/user/cubes/a.cubesettings", 1024},
        TLineCase{"CubeSizeOdd", {"--cube-size", "63"}, TAction::Error, {}},
        TLineCase{"CubeSizeTooSmall", {"--cube-size", "2"}, TAction::Error, {}},
        TLineCase{"CubeSizeTooLarge", {"--cube-size=2048"}, TAction::Error, {}},
        TLineCase{"CubeSizeNotANumber", {"--cube-size", "large"}, TAction::Error, {}},
        TLineCase{"CubeSizeMissing", {"--cube-size"}, TAction::Error, {}},
        TLineCase{"CubeSizeAfterDoubleDashIsAFile", {"--", "--cube-size"}, TAction::Run,
                  "/home/user/cubes/--cube-size"},
        TLineCase{"Life", {"--life"}, TAction::Run, {}, 0, true},
        TLineCase{"LifeWithASizeAndAFile", {"a.cubesettings", "--life", "--cube-size", "64"}, TAction::Run,
                  "/home/user/cubes/a.cubesettings", 64, true},
        TLineCase{"LifeAfterDoubleDashIsAFile", {"--", "--life"}, TAction::Run, "/home/user/cubes/--life"}),
    [](const ::testing::TestParamInfo<TLineCase>& anInfo) { return std::string(anInfo.param.Name); });

class StartFileTest : public TFolderTest {};

TEST_F(StartFileTest, TheFileOnTheCommandLineWinsOverTheLatestFileOfTheIniFile) {
  WriteBytes("latest.cubesettings", "[settings]\r\nLatestPattern=1,1,1\r\n\r\n");
  WriteBytes("given.cubesettings", "[settings]\r\nLatestPattern=2,2,2\r\n\r\n");
  WriteBytes("tevix3d.ini", "[settings]\r\nLatestFile=" + Path("latest.cubesettings").toUtf8() + "\r\n\r\n");
  TForm3DMain window(Path("tevix3d"));
  window.OnReportError = [](const QString& aMessage) { ADD_FAILURE() << aMessage.toStdString(); };
  window.show();
  EXPECT_TRUE(QueueStartFile(window, Path("given.cubesettings"),
                             [&window](const QString& aFile) { window.OpenFile(aFile); }));
  EXPECT_EQ(window.LatestFile(), Path("latest.cubesettings")) << "loaded with the INI file at the first showing";
  QCoreApplication::processEvents();
  EXPECT_EQ(window.LatestFile(), Path("given.cubesettings"));
  EXPECT_EQ(Probe(window).Cube()->Pattern(), "2,2,2");
}

// --life: chosen after the file, as main queues it, so Life mode holds over
// the file's rules; one undo step gives them back.
TEST_F(StartFileTest, LifeModeComesAfterTheFileAsOneUndoStep) {
  WriteBytes("given.cubesettings", "[settings]\r\nRuleStrGreen=0,2,1\r\nLatestPattern=2,2,2\r\n\r\n");
  TForm3DMain window(Path("tevix3d"));
  window.OnReportError = [](const QString& aMessage) { ADD_FAILURE() << aMessage.toStdString(); };
  window.show();
  ASSERT_TRUE(QueueStartFile(window, Path("given.cubesettings"),
                             [&window](const QString& aFile) { window.LoadSettings(aFile); }));
  QTimer::singleShot(0, &window, [&window] { window.RunLife(); });
  QCoreApplication::processEvents();
  EXPECT_EQ(window.RuleStrGreen(), "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0");
  EXPECT_FALSE(window.UseRedRule());
  EXPECT_TRUE(window.UseCount8());
  EXPECT_EQ(Probe(window).Cube()->Pattern(), "2,2,2");
  EXPECT_TRUE(Probe(window).StatusOverlay().Note().startsWith("Life mode: green rule B3/S23, red rule off, count 8 on"));
  EXPECT_EQ(Probe(window).StatusOverlay().RuleText(), "Green rule B3/S23 \u00B7 red rule off \u00B7 count 8 on");

  Probe(window).Undo();
  EXPECT_EQ(window.RuleStrGreen(), "0,2,1");
  EXPECT_TRUE(window.UseRedRule());
  EXPECT_FALSE(window.UseCount8());
}

TEST_F(StartFileTest, AMissingFileQueuesNothing) {
  TForm3DMain window(Path("tevix3d"));
  window.show();
  EXPECT_FALSE(QueueStartFile(window, Path("missing.cubesettings"),
                              [&window](const QString& aFile) { window.LoadSettings(aFile); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(window.windowTitle(), "Tevix 3D: default pattern");
}

}  // namespace
}  // namespace tevix
