// The window program's command line: a file to open after the INI
// file, --version and --help before anything else, and mistakes refused.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/window/command_line.h"
#include "formats/testing/folder_test.h"
#include "app/window/main_window.h"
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
};

class CommandLineTest : public ::testing::TestWithParam<TLineCase> {};

TEST_P(CommandLineTest, Reads) {
  const TLineCase& c = GetParam();
  const TCommandLine line = ParseCommandLine(c.Args, QStringLiteral("/home/user/cubes"));
  EXPECT_EQ(line.Action, c.Action) << line.Error.toStdString();
  EXPECT_EQ(line.File, c.File);
  EXPECT_EQ(line.CubeSize, c.CubeSize);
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
                  "/home/user/cubes/--cube-size"}),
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
