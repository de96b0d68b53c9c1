// tevix3d-cli census, run in process: the options make the census they
// name, shards merge into the run in one piece, verify and summary read
// it back, and bad usage is refused with a line saying why.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "formats/surveys/census_csv.h"
#include "cli/command.h"
#include "cli/options.h"
#include "engine/cube/start_up.h"

namespace tevix::cli {
namespace {

class CensusCommandTest : public ::testing::Test {
 protected:
  CensusCommandTest() {
    std::random_device random;
    FDir = std::filesystem::temp_directory_path() /
           ("tevix-census-test-" + std::to_string(random()) + '-' + std::to_string(random()));
    std::filesystem::create_directories(FDir);
  }
  ~CensusCommandTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(FDir, ignored);
  }

  [[nodiscard]] std::string File(std::string_view aName) const { return (FDir / aName).string(); }

  static int Census(const std::vector<std::string>& anArgs, std::string* anOutput = nullptr) {
    const std::vector<std::string_view> views(anArgs.begin(), anArgs.end());
    std::ostringstream out;
    const int code = CensusCommand.Run(views, out);
    if (anOutput != nullptr) *anOutput = out.str();
    return code;
  }

  static std::string Bytes(const std::string& aFileName) {
    std::ifstream file(aFileName, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::filesystem::path FDir;
};

// Each row's options against the census they must run.
TEST_F(CensusCommandTest, OptionsMakeTheCensusTheyName) {
  const TRuleNumber green = RuleNumberOfString(StartUpRuleGreen);
  const TRuleNumber red = RuleNumberOfString(StartUpRuleRed);
  struct TCase {
    std::string_view Name;
    std::vector<std::string> Options;
    TCensusSetup Setup;
  };
  TCensusSetup byString;
  byString.FirstRule = byString.LastRule = green & 0xFFFF;
  byString.OtherRule = red;
  byString.Soups = 5;
  byString.Seed = 3;
  byString.MaxGenerations = 300;
  byString.CountObjects = true;
  TCensusSetup redLayer = byString;
  redLayer.RedLayer = true;
  redLayer.Use1ForMissing = true;
  redLayer.FirstRule = 40;
  redLayer.LastRule = 43;
  redLayer.OtherRule = RuleNumberOfString("0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0");
  redLayer.Density = 0.5;
  redLayer.Shard = 1;
  redLayer.ShardCount = 3;
  TCensusSetup larger = byString;
  larger.Size = 6;
  larger.Soups = 2;
  larger.FirstRule = larger.LastRule = RuleNumberFromBirthSurvival("B3/S238")->Number;
  larger.UseRedRule = false;
  larger.OtherRule = red;
  TCensusSetup attractorsOnly = byString;
  attractorsOnly.CountObjects = false;
  TCensusSetup life = larger;
  life.UseCount8 = true;
  life.FirstRule = life.LastRule = RuleNumberFromBirthSurvival("B3/S23")->Number;
  const TCase cases[] = {
      {"the start-up green rule as a rule string",
       {"--rules", std::string(StartUpRuleGreen), "--soups", "5", "--seed", "3", "--max-generations", "300"},
       byString},
      {"a range of red rules, 1 for missing, a shard",
       {"--layer", "red", "--rules", "40-43", "--use1", "--green", "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0",
        "--soups", "5", "--seed", "3", "--max-generations", "300", "--density", "0.5", "--shard", "1/3"},
       redLayer},
      {"a larger cube, B/S notation, the red rule off",
       {"--cube-size", "6", "--rules", "B3/S238", "--no-red", "--soups", "2", "--seed", "3", "--max-generations",
        "300"},
       larger},
      {"whole-cube attractors only",
       {"--rules", std::string(StartUpRuleGreen), "--soups", "5", "--seed", "3", "--max-generations", "300",
        "--no-objects"},
       attractorsOnly},
      {"B/S notation that needs count 8 switches it on",
       {"--cube-size", "6", "--rules", "B3/S23", "--no-red", "--soups", "2", "--seed", "3", "--max-generations",
        "300"},
       life},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args = c.Options;
    args.insert(args.end(), {"--threads", "2", "--out", File("census.csv")});
    std::string output;
    ASSERT_EQ(Census(args, &output), 0);
    const TRuleCensus expected =
        c.Setup.CountObjects ? ComputeCensusWithObjects(c.Setup, {}) : TRuleCensus{ComputeCensus(c.Setup, {}), {}};
    WriteCensusFile(File("expected.csv"), c.Setup, expected.Entries, expected.Objects);
    EXPECT_EQ(Bytes(File("census.csv")), Bytes(File("expected.csv")));
    EXPECT_NE(output.find(" soups under "), std::string::npos) << output;
  }
}

TEST_F(CensusCommandTest, ShardsMergeVerifyAndSummarise) {
  const std::vector<std::string> options{"--rules", "14144-14147", "--soups", "6", "--seed", "1",
                                         "--max-generations", "1000", "--threads", "2"};
  const auto run = [&](std::vector<std::string> aMore) {
    std::vector<std::string> args = options;
    args.insert(args.end(), aMore.begin(), aMore.end());
    return Census(args);
  };
  ASSERT_EQ(run({"--out", File("all.csv")}), 0);
  ASSERT_EQ(run({"--shard", "0/2", "--out", File("a.csv")}), 0);
  ASSERT_EQ(run({"--shard", "1/2", "--out", File("b.csv")}), 0);
  std::string output;
  ASSERT_EQ(Census({"merge", File("merged.csv"), File("b.csv"), File("a.csv")}, &output), 0);
  EXPECT_EQ(output, "merged 2 shards into \"" + File("merged.csv") + "\"\n");
  EXPECT_EQ(Bytes(File("merged.csv")), Bytes(File("all.csv")));

  ASSERT_EQ(Census({"verify", File("merged.csv"), "--sample", "4"}, &output), 0);
  // As many object lines as attractor lines run again.
  EXPECT_EQ(output, "ran 8 entries of 11 again: every code agrees\n");
  std::string text = Bytes(File("merged.csv"));
  text.replace(text.find(",turned,12,6,"), 13, ",turned,12,3,");
  std::ofstream(File("lying.csv"), std::ios::binary) << text;
  EXPECT_EQ(Census({"verify", File("lying.csv"), "--sample", "100"}, &output), 1);
  EXPECT_NE(output.find("ran 11 entries of 11 again: 1 disagree\n"), std::string::npos) << output;

  ASSERT_EQ(Census({"summary", File("merged.csv")}, &output), 0);
  EXPECT_NE(output.find("turned 1 (1 attractor)"), std::string::npos) << output;
  EXPECT_NE(output.find("  objects: 1 object, 1 distinct object; 6 of 6 soups left only named objects\n"),
            std::string::npos)
      << output;
}

TEST_F(CensusCommandTest, BadUsageIsRefusedWithTheReason) {
  const std::string out = File("x.csv");
  struct TCase {
    std::vector<std::string> Args;
    std::string_view Message;
  };
  const TCase cases[] = {
      {{"--soups", "3"}, "census needs --out FILE"},
      {{"--rules", "9-3", "--out", out}, "--rules needs rule numbers A-B with A <= B <= 65535 (got \"9-3\")"},
      {{"--rules", "65536", "--out", out}, "--rules needs rule numbers A-B"},
      {{"--rules", "0,3", "--out", out}, "--rules: entry 1, \"0,3\": not three whole numbers"},
      {{"--density", "1.5", "--out", out}, "--density needs a number from 0 to 1 (got \"1.5\")"},
      {{"--soups", "0", "--out", out}, "--soups needs a whole number of at least 1 (got \"0\")"},
      {{"--shard", "4/4", "--out", out}, "--shard needs I/N with 0 <= I < N"},
      {{"--cube-size", "7", "--out", out}, "--cube-size needs an even number from 4 to 1024 (got \"7\")"},
      {{"--layer", "red", "--no-red", "--out", out}, "the red layer's rules do not run with the red rule off"},
      {{"--pattern", "0,0,0", "--out", out}, "unknown option \"--pattern\""},
      {{"merge", out}, "merge needs OUT and at least one shard"},
      {{"summary"}, "summary needs one census file"},
      {{"verify", "--sample", "3"}, "verify needs the census file first"},
  };
  for (const TCase& c : cases) {
    try {
      (void)Census(c.Args);
      ADD_FAILURE() << c.Args.front() << ": taken";
    } catch (const TUsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace tevix::cli
