// tevix3d-cli atlas, run in process: a shard's CSV line by line against the
// plain cycle finder, and merge refusing shards that overlap or leave gaps.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/command.h"
#include "engine/rules/cube_rules.h"
#include "engine/testing/plain_cycle.h"
#include "engine/rules/rule_number.h"
#include "cli/start_options.h"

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
    bool Count8;
  };
  // With count 8 every 2048th rule: the shard runs through the count-8 bits.
  const TCase cases[] = {
      {"green layer", {"--shard", "37/256"}, false, false, false},
      {"red layer, 1 for missing", {"--shard", "37/256", "--layer", "red", "--use1"}, true, true, false},
      {"green layer, count 8", {"--shard", "37/2048", "--count8"}, false, false, true},
      {"red layer, count 8, 1 for missing", {"--shard", "1001/2048", "--layer", "red", "--count8", "--use1"}, true,
       true, true},
  };
  constexpr int Limit = 300;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args{"--max-generations", std::to_string(Limit), "--threads", "2", "--csv",
                                  File("shard.csv")};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    ASSERT_EQ(Atlas(args), 0);

    TStartOptions start;
    start.Use1ForMissing = c.Use1;
    const TStartCube made = MakeStartCube(start);
    const TCubeLife* cube = &made.Tree();
    const TCubeState state = StateOf(*cube);
    const auto lines = Lines(File("shard.csv"));
    const int step = c.Count8 ? 2048 : 256;
    const int count = RuleNumberSpace(c.Count8) / step;
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(count) + 2);
    // The other layer's rule as it runs: the start-up green rule's "1,8,0"
    // only with count 8.
    const TRuleNumber green = RuleThatRuns(RuleNumberOf(cube->RuleGreen()) | cube->Count8Green(), c.Count8);
    const TRuleNumber red = RuleThatRuns(RuleNumberOf(cube->RuleRed()) | cube->Count8Red(), c.Count8);
    EXPECT_EQ(lines[0], std::string("# tevix3d-cli atlas layer=") + (c.RedLayer ? "red" : "green") +
                            " other_rule=" + std::to_string(c.RedLayer ? green : red) + " use_red_rule=1 use1=" +
                            (c.Use1 ? "1" : "0") + " count8=" + (c.Count8 ? "1" : "0") +
                            " max_generations=" + std::to_string(Limit) + " start_state=" + cube->State());
    EXPECT_EQ(lines[1], "rule,rule_string,start,period,green,red");
    const int first = std::stoi(c.Options[1]);
    for (int i = 0; i < count; ++i) {
      const auto rule = static_cast<TRuleNumber>(first + step * i);
      const TLaneJob job = c.RedLayer ? TLaneJob{state, green, rule} : TLaneJob{state, rule, red};
      EXPECT_EQ(lines[static_cast<std::size_t>(i + 2)],
                ExpectedLine(rule, testing::PlainCycle(job, true, c.Use1, Limit, c.Count8)));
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
      {"a rule in none", {{0, 32767}, {32768, 65536}}, "1 rule is in no shard, the first is rule 32767"},
      {"rules in none", {{0, 32767}, {32770, 65536}}, "3 rules are in no shard, the first is rule 32767"},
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
      } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(c.Refusal), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()).find(": Invalid argument"), std::string::npos) << error.what();
      }
      EXPECT_FALSE(std::filesystem::exists(File("all.csv")));
    }
  }
}

TEST_F(AtlasCommandTest, MergeRefusesAFileThatIsNoAtlas) {
  std::ofstream(File("notes.csv")) << "hello\n";
  try {
    (void)Atlas({"merge", File("all.csv"), File("notes.csv")});
    ADD_FAILURE() << "merged";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), "\"" + File("notes.csv") + "\" is not an atlas CSV: line 1 is neither a \"#\" line nor "
                            "the header rule,rule_string,start,period,green,red");
  }
  try {
    (void)Atlas({"merge", File("all.csv"), File("missing.csv")});
    ADD_FAILURE() << "merged";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.what(), "Cannot read CSV file \"" + File("missing.csv") + "\": No such file or directory");
  }
}

// Merge reads every line in full and compares the shards' run parameters:
// anything but what the atlas writes is refused, naming the file and the
// line, and nothing is written. A byte-order mark and CR LF throughout are
// taken.
TEST_F(AtlasCommandTest, MergeRefusesLinesAndShardsThatAreNotTheAtlasOwn) {
  const std::string parameters =
      "# tevix3d-cli atlas layer=green other_rule=3 use_red_rule=1 use1=0 max_generations=1000 start_state=x";
  const auto line = [](int aRule, std::string_view aRest = "0,1,0,0") {
    return std::to_string(aRule) + ",\"" + CanonicalRuleString(static_cast<TRuleNumber>(aRule)) + "\"," +
           std::string(aRest);
  };
  std::vector<std::string> lines;
  for (int rule = 0; rule < RuleNumberCount; ++rule) lines.push_back(line(rule));
  // A shard of the rules [aFirst, anEnd), its first line aFirstLine when given.
  const auto shard = [&](int aFirst, int anEnd, std::string aHead, std::string_view anEnd_ = "\n",
                         std::string aFirstLine = {}) {
    std::string text = aHead + "rule,rule_string,start,period,green,red" + std::string(anEnd_);
    if (!aFirstLine.empty()) text += aFirstLine + std::string(anEnd_);
    for (int rule = aFirst; rule < anEnd; ++rule) text += lines[static_cast<std::size_t>(rule)] + std::string(anEnd_);
    return text;
  };
  const std::string head = parameters + "\n";
  const std::string first = shard(0, 32768, head);
  struct TCase {
    std::string_view Name;
    std::string Second;    // the shard of the rules 32768 on
    std::string Refusal;   // the whole message; empty: merged
  };
  // The second shard is read first: a bad line there is found at once.
  const std::string second = '"' + File("second.csv") + "\" ";
  const std::string others = '"' + File("first.csv") + "\" comes from another run than \"" + File("second.csv") + "\" (";
  const auto withLine = [&](std::string aLine) { return shard(32769, 65536, head, "\n", std::move(aLine)); };
  const TCase cases[] = {
      {"a line cut short", withLine("32768,\""), second + "line 3: has no rule string in quotes"},
      {"words", withLine("32768,hello world,not,a,number"), second + "line 3: has no rule string in quotes"},
      {"a NUL byte", withLine(line(32768) + std::string(1, '\0')), second + "line 3: holds a control character (byte 0x00)"},
      {"a line of 2 MB", withLine(line(32768, std::string(2 << 20, '7'))), second + "line 3 is longer than 1024 bytes"},
      {"a leading zero", withLine("0" + line(32768)), second + "line 3: has no rule number: \"032768\""},
      {"a sign", withLine("+" + line(32768)), second + "line 3: has no rule number: \"+32768\""},
      {"a rule beyond the last", withLine(line(65536)),
       second + "line 3: rule 65536 is beyond the last rule, 65535 (without count 8)"},
      {"a rule with count 8", withLine(line(1 << 16 | 32768)),
       second + "line 3: rule 98304 is beyond the last rule, 65535 (without count 8)"},
      {"another rule's string",
       withLine("32768,\"" + CanonicalRuleString(1) + "\",0,1,0,0"),
       second + "line 3: the rule string \"0,0,1\" is not that of rule 32768, \"" + CanonicalRuleString(32768) + '"'},
      {"five fields", withLine(line(32768, "0,1,0,0,0")),
       second + "line 3: has 5 fields after the rule string, not 4 (start,period,green,red)"},
      {"a start without a period", withLine(line(32768, "5,,0,0")),
       second + "line 3: start and period must be both empty (no cycle) or both numbers"},
      {"period 0", withLine(line(32768, "5,0,0,0")), second + "line 3: period 0: a cycle has a period of at least 1"},
      {"a cycle beyond the limit", withLine(line(32768, "999,2,0,0")),
       second + "line 3: start + period is beyond max_generations, 1000"},
      {"more living cells than the cube has", withLine(line(32768, ",,97,0")),
       second + "line 3: green 97 is more than the cube's 96 cells"},
      {"a negative count", withLine(line(32768, ",,0,-1")), second + "line 3: red is no whole number: \"-1\""},
      {"CR LF lines under an LF header", withLine(line(32768) + "\r"),
       second + "line 3 ends in CR LF where the lines before end in LF"},
      {"another layer", shard(32768, 65536, "# tevix3d-cli atlas layer=red" + parameters.substr(31) + "\n"),
       others + "layer=green against layer=red)"},
      {"another limit",
       shard(32768, 65536, parameters.substr(0, parameters.find("1000")) + "999 start_state=x\n"),
       others + "max_generations=1000 against max_generations=999)"},
      {"no parameters", shard(32768, 65536, ""),
       others + "layer=green against no layer)"},
      {"two lines of parameters", shard(32768, 65536, head + head), second + "line 2: a second line of run parameters"},
      {"parameters that do not read", shard(32768, 65536, "# tevix3d-cli atlas layer\n"),
       second + "line 1: run parameters that do not read"},
      {"a byte-order mark and CR LF throughout", "\xEF\xBB\xBF" + shard(32768, 65536, parameters + "\r\n", "\r\n"),
       ""},
      {"empty lines, a note and no line end at the end",
       "# made on the big machine\n" + shard(32768, 65535, head + "\n") + "\n" + line(65535), ""},
  };
  std::ofstream(File("first.csv"), std::ios::binary) << first;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::ofstream(File("second.csv"), std::ios::binary | std::ios::trunc) << c.Second;
    std::filesystem::remove(File("all.csv"));
    try {
      (void)Atlas({"merge", File("all.csv"), File("second.csv"), File("first.csv")});
      EXPECT_EQ(c.Refusal, "") << "merged";
      std::ifstream merged(File("all.csv"), std::ios::binary);
      std::ostringstream bytes;
      bytes << merged.rdbuf();
      EXPECT_EQ(bytes.str(), shard(0, 65536, head)) << "merged as written";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), c.Refusal);
      EXPECT_FALSE(std::filesystem::exists(File("all.csv")));
    }
  }
}

// With count 8 the atlas has 262,144 rules a layer; merge takes them all
// and refuses shards of the two kinds together.
TEST_F(AtlasCommandTest, MergeJoinsCount8ShardsAndRefusesMixingTheKinds) {
  const std::string parameters = "# tevix3d-cli atlas layer=green other_rule=3 use_red_rule=1 use1=0 count8=";
  const auto write = [&](const std::string& aName, bool aCount8, int aFirst, int anEnd) {
    std::ofstream file(File(aName), std::ios::binary);
    file << parameters << (aCount8 ? '1' : '0') << " max_generations=1000 start_state=x\n"
         << "rule,rule_string,start,period,green,red\n";
    for (int rule = aFirst; rule < anEnd; ++rule)
      file << rule << ",\"" << CanonicalRuleString(static_cast<TRuleNumber>(rule)) << "\",0,1,0,0\n";
  };
  write("low.csv", true, 0, 131072);
  write("high.csv", true, 131072, RuleNumberCountWithCount8);
  ASSERT_EQ(Atlas({"merge", File("all.csv"), File("high.csv"), File("low.csv")}), 0);
  const auto lines = Lines(File("all.csv"));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(RuleNumberCountWithCount8) + 2);
  EXPECT_EQ(lines[0], parameters + "1 max_generations=1000 start_state=x");
  EXPECT_EQ(lines.back().substr(0, lines.back().find(',')), "262143");

  struct TCase {
    std::string_view Name;
    std::function<void()> Write;
    std::string Refusal;
  };
  // The first shard read is high.csv.
  const TCase cases[] = {
      {"a shard without count 8", [&] { write("high.csv", false, 0, RuleNumberCount); },
       "\"" + File("low.csv") + "\" comes from another run than \"" + File("high.csv") + "\" (count8=1 against count8=0)"},
      {"a rule beyond the last", [&] { write("high.csv", true, RuleNumberCountWithCount8 - 1, RuleNumberCountWithCount8 + 1); },
       "\"" + File("high.csv") + "\" line 4: rule 262144 is beyond the last rule, 262143"},
      {"only the rules without count 8",
       [&] {
         write("high.csv", true, 0, 0);
         write("low.csv", true, 0, RuleNumberCount);
       },
       "196,608 rules are in no shard, the first is rule 65536"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Write();
    std::filesystem::remove(File("all.csv"));
    try {
      (void)Atlas({"merge", File("all.csv"), File("high.csv"), File("low.csv")});
      ADD_FAILURE() << "merged";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), c.Refusal);
    }
    EXPECT_FALSE(std::filesystem::exists(File("all.csv")));
  }
}

TEST_F(AtlasCommandTest, BadOptionsAreUsageErrors) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--layer", "blue"}, {"--shard", "3/3"}, {"--shard", "1"}, {"--max-generations", "0"}, {"merge", "out.csv"},
           {"--layer", "red", "--no-red"}, {"--shard", "0/65537"}, {"--shard", "0/262145", "--count8"}})
    EXPECT_THROW((void)Atlas(args), TUsageError) << args[0] << ' ' << args[1];
}

}  // namespace
}  // namespace tevix::cli
