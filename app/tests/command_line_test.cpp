// The window program's command line: a settings file to load, --version and
// --help before anything else, and mistakes refused.

#include <gtest/gtest.h>

#include "command_line.h"

namespace tevix {
namespace {

using TAction = TCommandLine::TAction;

struct TLineCase {
  const char* Name;
  QStringList Args;
  TAction Action;
  QString SettingsFile;
};

class CommandLineTest : public ::testing::TestWithParam<TLineCase> {};

TEST_P(CommandLineTest, Reads) {
  const TLineCase& c = GetParam();
  const TCommandLine line = ParseCommandLine(c.Args, QStringLiteral("/home/user/cubes"));
  EXPECT_EQ(line.Action, c.Action) << line.Error.toStdString();
  EXPECT_EQ(line.SettingsFile, c.SettingsFile);
  EXPECT_EQ(line.Error.isEmpty(), c.Action != TAction::Error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        TLineCase{"Nothing", {}, TAction::Run, {}},
        TLineCase{"RelativeFileFromTheCurrentFolder", {"glider.cubesettings"}, TAction::Run,
                  "/home/user/cubes/glider.cubesettings"},
        TLineCase{"AbsoluteFileKept", {"/tmp/../srv/a.cubesettings"}, TAction::Run, "/srv/a.cubesettings"},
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
        TLineCase{"TwoFiles", {"a.cubesettings", "b.cubesettings"}, TAction::Error, {}}),
    [](const ::testing::TestParamInfo<TLineCase>& anInfo) { return std::string(anInfo.param.Name); });

}  // namespace
}  // namespace tevix
