// The options table: parsing, the help text made from the same entries, and
// the answer to a mistyped name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/start_options.h"

namespace tevix::cli {
namespace {

// The start options and a command's own, in one table.
struct TTableCase {
  TStartOptions Start;
  int Face = -1;
  bool Loud = false;
  TOptionTable Table{{StartOptionGroup(Start),
                      {"Own options:",
                       {CountOption("--face", "F", "a face", Face, 0, 5), FlagOption("--loud", "say more", Loud)}}}};
};

TEST(OptionTable, StartOptionsShareATableWithACommandsOwn) {
  TTableCase c;
  const std::vector<std::string_view> args{"--face", "2", "--generations=3", "--use1", "--pattern", "-0,1,2", "--loud"};
  c.Table.Parse(args);
  EXPECT_EQ(c.Face, 2);
  EXPECT_EQ(c.Start.Generations, 3);
  EXPECT_TRUE(c.Start.Use1ForMissing);
  EXPECT_EQ(c.Start.Pattern, "-0,1,2");  // any text is a value
  EXPECT_TRUE(c.Loud);
  EXPECT_EQ(c.Start.Given, (std::set<std::string, std::less<>>{"--generations", "--pattern", "--use1"}));
}

TEST(OptionTable, BadUsageSaysWhatIsWrongAndSuggestsANearName) {
  struct TCase {
    std::vector<std::string_view> Args;
    std::string Message;
  };
  const TCase cases[] = {
      {{"--genrations", "5"}, "unknown option \"--genrations\" (did you mean --generations?)"},
      {{"--generatoins", "5"}, "unknown option \"--generatoins\" (did you mean --generations?)"},
      {{"--lound"}, "unknown option \"--lound\" (did you mean --loud?)"},
      {{"--hlep"}, "unknown option \"--hlep\" (did you mean --help?)"},
      {{"-use1"}, "unknown option \"-use1\" (did you mean --use1?)"},
      {{"--frobnicate"}, "unknown option \"--frobnicate\""},
      {{"--x"}, "unknown option \"--x\""},
      {{"5"}, "unexpected argument \"5\""},
      {{"--face"}, "missing value for --face"},
      {{"--face", "9"}, "--face count is too large, at most 5 (got \"9\")"},
      {{"--loud=1"}, "--loud takes no value (got \"--loud=1\")"},
      {{"--genrations=5"}, "unknown option \"--genrations=5\" (did you mean --generations?)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    TTableCase table;
    try {
      table.Table.Parse(c.Args);
      ADD_FAILURE() << "parsed";
    } catch (const TUsageError& error) {
      EXPECT_EQ(error.what(), c.Message);
    }
  }
  TTableCase table;
  const std::vector<std::string_view> help{"--face", "1", "-h", "--frobnicate"};
  EXPECT_THROW(table.Table.Parse(help), THelpRequest);
}

TEST(OptionTable, UsageListsEveryOptionOnceWithItsHelpInAColumn) {
  TTableCase c;
  const std::string usage = c.Table.Usage();
  EXPECT_EQ(usage.rfind("Start options (applied in this order, wherever they stand):\n  --settings FILE", 0), 0U)
      << usage;
  EXPECT_NE(usage.find("\n\nOwn options:\n"
                       "  --face F             a face\n"
                       "  --loud               say more\n"
                       "  --help               show this text\n"),
            std::string::npos)
      << usage;
  // A help of several lines goes on in the same column.
  EXPECT_NE(usage.find("  --green RULESTRING   green rule, entries from,count,to joined by \";\"\n"
                       "                       (default \""),
            std::string::npos)
      << usage;
  for (const std::string_view name : {"--settings", "--green", "--red", "--no-red", "--use1", "--count8", "--pattern ",
                                      "--pattern-file", "--state", "--history", "--generations", "--undo"})
    EXPECT_EQ(usage.find(name), usage.rfind(name)) << name;
}

}  // namespace
}  // namespace tevix::cli
