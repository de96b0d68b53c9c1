// tevix3d-cli atlas, run in process: a shard's CSV line by line against the
// plain cycle finder, and merge refusing shards that overlap or leave gaps.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "command.h"
#include "plain_cycle.h"
#include "rule_number.h"
#include "start_options.h"

namespace tevix::cli {
namespace {

class AtlasCommandTest : public ::testing::Test {
 protected:
  AtlasCommandTest() {
    std::random_device random;
    FDir = std::filesystem::temp_directory_path() /
           ("tevix-atlas-test-" + std::to_string(random()) + '-' + std::to_string(random()));
    std::filesystem::create_directories(FDir);
  }
  ~AtlasCommandTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(FDir, ignored);
  }

  [[nodiscard]] std::string File(std::string_view aName) const { return (FDir / aName).string(); }

  static int Atlas(const std::vector<std::string>& anArgs) {
    const std::vector<std::string_view> views(anArgs.begin(), anArgs.end());
    std::ostringstream out;
    return AtlasCommand.Run(views, out);
  }

  static std::vector<std::string> Lines(const std::string& aFileName) {
    std::ifstream file(aFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  // A shard file holding the given rules, with made-up results.
  void WriteShard(const std::string& aFileName, int aFirst, int anEnd) const {
    std::ofstream file(aFileName);
    file << "rule,rule_string,start,period,green,red\n";
    for (int rule = aFirst; rule < anEnd; ++rule)
      file << rule << ",\"" << CanonicalRuleString(static_cast<TRuleNumber>(rule)) << "\",0,1,0,0\n";
  }

  std::filesystem::path FDir;
};

std::string ExpectedLine(TRuleNumber aRule, const TLaneCycle& aCycle) {
  std::string line = std::to_string(aRule) + ",\"" + CanonicalRuleString(aRule) + "\",";
  line +=
      aCycle.Verdict == TLaneVerdict::Cycle ? std::to_string(aCycle.Start) + ',' + std::to_string(aCycle.Period) : ",";
  return line + ',' + std::to_string(aCycle.State.GreenCount()) + ',' + std::to_string(aCycle.State.RedCount());
}

TEST_F(AtlasCommandTest, ShardCsvMatchesThePlainFinderLineByLine) {
  struct TCase {
    std::string_view Name;
    std::vector<std::string> Options;
    bool RedLayer;
    bool Use1;
  };
  const TCase cases[] = {
      {"green layer", {}, false, false},
      {"red layer, 1 for missing", {"--layer", "red", "--use1"}, true, true},
  };
  constexpr int Limit = 300;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args{"--shard", "37/256", "--max-generations", std::to_string(Limit), "--threads",
                                  "2",       "--csv",  File("shard.csv")};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    ASSERT_EQ(Atlas(args), 0);

    TStartOptions start;
    start.Use1ForMissing = c.Use1;
    const auto cube = MakeStartCube(start);
    const TCubeState state = StateOf(*cube);
    const auto lines = Lines(File("shard.csv"));
    ASSERT_EQ(lines.size(), 257U);
    EXPECT_EQ(lines[0], "rule,rule_string,start,period,green,red");
    for (int i = 0; i < 256; ++i) {
      const auto rule = static_cast<TRuleNumber>(37 + 256 * i);
      const TLaneJob job = c.RedLayer ? TLaneJob{state, RuleNumberOf(cube->RuleGreen()), rule}
                                      : TLaneJob{state, rule, RuleNumberOf(cube->RuleRed())};
      EXPECT_EQ(lines[static_cast<std::size_t>(i + 1)],
                ExpectedLine(rule, testing::PlainCycle(job, true, c.Use1, Limit)));
    }
  }
}

TEST_F(AtlasCommandTest, MergeJoinsCompleteShardsAndRefusesOverlapsAndGaps) {
  struct TCase {
    std::string_view Name;
    std::vector<std::pair<int, int>> Shards;  // rule ranges [first, end)
    std::string_view Refusal;                 // empty: merged
  };
  const TCase cases[] = {
      {"two halves, given in any order", {{32768, 65536}, {0, 32768}}, ""},
      {"a rule in two shards", {{0, 32769}, {32768, 65536}}, "rule 32768 is in both"},
      {"a rule in none", {{0, 32767}, {32768, 65536}}, "1 rules are in no shard, the first is rule 32767"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args{"merge", File("all.csv")};
    for (const auto& [first, end] : c.Shards) {
      args.push_back(File("shard" + std::to_string(first) + ".csv"));
      WriteShard(args.back(), first, end);
    }
    std::filesystem::remove(File("all.csv"));
    if (c.Refusal.empty()) {
      ASSERT_EQ(Atlas(args), 0);
      const auto lines = Lines(File("all.csv"));
      ASSERT_EQ(lines.size(), 65537U);
      for (int rule = 0; rule < RuleNumberCount; rule += 4099)
        EXPECT_EQ(
            lines[static_cast<std::size_t>(rule + 1)].substr(0, lines[static_cast<std::size_t>(rule + 1)].find(',')),
            std::to_string(rule));
    } else {
      try {
        (void)Atlas(args);
        ADD_FAILURE() << "merged";
      } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find(c.Refusal), std::string::npos) << error.what();
      }
      EXPECT_FALSE(std::filesystem::exists(File("all.csv")));
    }
  }
}

TEST_F(AtlasCommandTest, MergeRefusesAFileThatIsNoAtlas) {
  std::ofstream(File("notes.csv")) << "hello\n";
  EXPECT_THROW((void)Atlas({"merge", File("all.csv"), File("notes.csv")}), std::system_error);
  EXPECT_THROW((void)Atlas({"merge", File("all.csv"), File("missing.csv")}), std::system_error);
}

TEST_F(AtlasCommandTest, BadOptionsAreUsageErrors) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--layer", "blue"}, {"--shard", "3/3"}, {"--shard", "1"}, {"--max-generations", "0"}, {"merge", "out.csv"}})
    EXPECT_THROW((void)Atlas(args), TUsageError) << args[0] << ' ' << args[1];
}

}  // namespace
}  // namespace tevix::cli
