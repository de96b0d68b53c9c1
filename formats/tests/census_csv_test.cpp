// Census files: written and read back, shards merged into what one run
// writes, and what merge and verify must refuse or report.

#include "formats/surveys/census_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/surveys/census_report.h"
#include "engine/cube/start_up.h"
#include "engine/cycles/symmetry.h"
#include "engine/testing/test_support.h"

namespace tevix::testing {
namespace {

std::vector<std::string> ReadLines(const std::string& aFileName) {
  std::ifstream file(aFileName);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

void WriteLines(const std::string& aFileName, const std::vector<std::string>& aLines) {
  std::string text;
  for (const std::string& line : aLines) text += line + '\n';
  WriteBytes(aFileName, text);
}

// Rules around one whose soups become movers, oscillators, empty and
// nothing within the limit; three shards.
TCensusSetup SmallCensus() {
  TCensusSetup setup;
  setup.FirstRule = 14144;
  setup.LastRule = 14147;
  setup.OtherRule = RuleNumberOfString(StartUpRuleRed);
  setup.Soups = 6;
  setup.Seed = 1;
  setup.MaxGenerations = 1000;
  return setup;
}

// Conway's rule at size 16, whose soups leave blocks, blinkers, beehives
// and more: a census with objects.
TCensusSetup ObjectCensus() {
  TCensusSetup setup;
  setup.Size = 16;
  setup.UseCount8 = true;
  setup.UseRedRule = false;
  setup.FirstRule = setup.LastRule = RuleNumberFromBirthSurvival("B3/S23")->Number;
  setup.Soups = 8;
  setup.MaxGenerations = 3000;
  setup.CountObjects = true;
  return setup;
}

void WriteObjectCensus(const std::string& aFileName, const TCensusSetup& aSetup) {
  const TRuleCensus census = ComputeCensusWithObjects(aSetup, {});
  WriteCensusFile(aFileName, aSetup, census.Entries, census.Objects);
}

class CensusFilesTest : public ::testing::Test {
 protected:
  // The whole census in "all.csv" and its three shards in "shard0.csv"...
  void SetUp() override {
    TCensusSetup setup = SmallCensus();
    WriteCensusFile(File("all.csv"), setup, ComputeCensus(setup, {}));
    setup.ShardCount = 3;
    for (setup.Shard = 0; setup.Shard < 3; ++setup.Shard)
      WriteCensusFile(Shard(setup.Shard), setup, ComputeCensus(setup, {}));
  }

  [[nodiscard]] std::string File(std::string_view aName) const { return FDir.File(aName); }
  [[nodiscard]] std::string Shard(int anIndex) const { return File("shard" + std::to_string(anIndex) + ".csv"); }

  TTempDir FDir;
};

TEST_F(CensusFilesTest, ParameterLinesReadBackAsTheirSetups) {
  std::vector<TCensusSetup> setups(4, SmallCensus());
  setups[1].FirstRule = 0;
  setups[1].LastRule = RuleNumberCount - 1;
  setups[2].UseCount8 = true;
  setups[2].FirstRule = 0;
  setups[2].LastRule = RuleNumberCountWithCount8 - 1;
  setups[2].RedLayer = true;
  setups[2].Use1ForMissing = true;
  setups[2].Density = 0.1;
  setups[2].Seed = ~std::uint64_t{0};
  setups[3].FirstRule = setups[3].LastRule = 77;
  setups[3].Size = 18;
  setups[3].ShardCount = 5;
  setups[3].Shard = 4;
  setups[3].Density = 1.0 / 3;
  for (const TCensusSetup& setup : setups) {
    const std::string line = CensusParameterLine(setup);
    const auto [read, problem] = CensusSetupFrom(line);
    ASSERT_TRUE(read.has_value()) << line << ": " << problem;
    EXPECT_EQ(*read, setup) << line;
  }
  EXPECT_EQ(CensusParameterLine(setups[1]),
            "# tevix3d-cli census size=4 layer=green other_rule=2820 use_red_rule=1 use1=0 count8=0 rules=all "
            "soups=6 seed=1 density=0.3 max_generations=1000 shard=0/1");
  EXPECT_NE(CensusParameterLine(setups[3]).find(" rules=77 "), std::string::npos);
  // -0 as 0, or merge would find the shards of "--density -0" and "0" apart.
  TCensusSetup negativeZero = SmallCensus();
  negativeZero.Density = -0.0;
  EXPECT_NE(CensusParameterLine(negativeZero).find(" density=0 "), std::string::npos);

  const std::string good = CensusParameterLine(setups[0]);
  const auto without = [&](std::string_view aPair) {
    std::string line = good;
    line.erase(line.find(aPair) - 1, aPair.size() + 1);
    return line;
  };
  struct TCase {
    std::string Line;
    std::string_view Problem;
  };
  const TCase bad[] = {
      {without("seed=1"), "lacks seed"},
      {good + " seed=1", "names seed twice"},
      {good + " colour=blue", "unknown parameter \"colour\""},
      {without("density=0.3") + " density=lots", "density=\"lots\" does not read"},
      {without("max_generations=1000") + " max_generations=0", "generation limit"},
      {without("size=4") + " size=5", "cube size 5"},
  };
  for (const TCase& c : bad) {
    const auto [read, problem] = CensusSetupFrom(c.Line);
    EXPECT_FALSE(read.has_value()) << c.Line;
    EXPECT_NE(problem.find(c.Problem), std::string::npos) << problem;
  }
}

TEST_F(CensusFilesTest, AFileReadsBackAsItsCensus) {
  const TCensusFile file = ReadCensusFile(File("all.csv"));
  EXPECT_EQ(file.Setup, SmallCensus());
  EXPECT_EQ(file.Entries, ComputeCensus(SmallCensus(), {}));
  // After the parameters and the header, a line each.
  ASSERT_EQ(file.Lines.size(), file.Entries.size());
  for (std::size_t i = 0; i < file.Lines.size(); ++i) EXPECT_EQ(file.Lines[i], i + 3);
  bool mover = false;
  for (const TCensusEntry& entry : file.Entries) mover = mover || entry.Attractor.Class == TCensusClass::Turned;
  EXPECT_TRUE(mover);
}

TEST_F(CensusFilesTest, MergedShardsAreTheCensusRunInOnePiece) {
  // In any order.
  const std::vector<std::string> shards{Shard(2), Shard(0), Shard(1)};
  MergeCensusFiles(File("merged.csv"), shards);
  EXPECT_EQ(ReadBytes(File("merged.csv")), ReadBytes(File("all.csv")));
}

// Each line read on its own against the census's parameters: what
// CensusCsvLine writes and nothing else.
TEST_F(CensusFilesTest, LinesThatAreNotTheCensusOwnAreRefused) {
  TCensusSetup setup = SmallCensus();
  setup.ShardCount = 3;
  setup.Shard = 0;
  const std::string rule = "14145,\"" + CanonicalRuleString(14145) + "\",";
  const std::string mover = rule + "mover,12,6,\"" + CubeSymmetries()[9].Name +
                            "\",10,22,0000000006600002066000801115f080c0030100881f0000,1,0";
  // Older files call the class turned mover: they read, and are written back
  // with the new name.
  const auto old = ReadCensusCsvLine(mover, setup).first;
  ASSERT_TRUE(old.has_value()) << ReadCensusCsvLine(mover, setup).second;
  EXPECT_EQ(old->Attractor.Class, TCensusClass::Turned);
  EXPECT_EQ(CensusCsvLine(*old), rule + "turned" + mover.substr(rule.size() + 5));
  const std::string code = "000000000000000000000660000000000000000000006996";
  struct TCase {
    std::string_view Name;
    std::string Line;
    std::string_view Problem;
  };
  const TCase cases[] = {
      {"a rule outside the census", "9," + rule.substr(6) + "none,,,,,,,1,0", "not among the census's rules 14144-14147"},
      {"another rule's string", "14144," + rule.substr(6) + "none,,,,,,,1,0", "is not that of rule 14144"},
      {"an unknown class", rule + "glider,2,,,4,8," + code + ",1,0", "the class \"glider\""},
      {"a still life of period 2", rule + "still,2,,,4,8," + code + ",1,0", "a class still with period 2"},
      {"a period beyond the limit", rule + "oscillator,1001,,,4,8," + code + ",1,0", "max_generations, 1000"},
      {"a mover whose periods do not divide", rule + "mover,12,5,\"" + CubeSymmetries()[9].Name + "\",4,8," + code + ",1,0",
       "does not divide the period 12"},
      {"a mover by the identity", rule + "mover,12,6,\"the identity\",4,8," + code + ",1,0", "no turn or mirror"},
      {"an oscillator with a symmetry", rule + "oscillator,12,6,,4,8," + code + ",1,0", "only a turned one"},
      {"counts that are not the code's", rule + "still,1,,,5,8," + code + ",1,0", "not the counts of the code's state"},
      {"a code in capitals", rule + "still,1,,,4,8,00000000000000000000066000000000000000000000699F,1,0",
       "lower-case hex digits"},
      {"a code of another size", rule + "still,1,,,4,8,0660,1,0", "is not 48 lower-case hex digits"},
      {"an empty cube that lives", rule + "empty,1,,,4,8," + code + ",1,0", "an empty cube with living cells"},
      {"soups without a cycle that have a code", rule + "none,,,,,," + code + ",1,0", "no period, counts or code"},
      {"more soups than the shard holds", rule + "none,,,,,,,3,0", "from 1 to the 2 soups"},
      {"a first soup of another shard", rule + "none,,,,,,,1,1", "not one of the shard's soups"},
      {"a first soup beyond the soups", rule + "none,,,,,,,1,9", "not one of the shard's soups"},
      {"a field too many", mover + ",7", "has 12 fields"},
      {"a stray quote", rule + "none,,,,,,\",1,0", "a quote out of place"},
      {"a control character", rule + "none,,,,,,,1\t,0", "control character (byte 0x09)"},
  };
  for (const TCase& c : cases) {
    const auto [entry, problem] = ReadCensusCsvLine(c.Line, setup);
    EXPECT_FALSE(entry.has_value()) << c.Name;
    EXPECT_NE(problem.find(c.Problem), std::string::npos) << c.Name << ": " << problem;
  }
}

// Merge refuses, naming the file (and the line where there is one), and
// writes nothing.
TEST_F(CensusFilesTest, MergeRefusesShardsThatDoNotMakeOneCensus) {
  const auto lines = [&](int aShard) { return ReadLines(Shard(aShard)); };
  const auto quoted = [](const std::string& aName) { return '"' + aName + '"'; };
  struct TCase {
    std::string_view Name;
    std::vector<std::string> Files;  // shards, some of them made here
    std::string Refusal;
  };
  std::vector<TCase> cases;
  {
    std::vector<std::string> other = lines(1);
    other[0].replace(other[0].find("seed=1"), 6, "seed=2");
    WriteLines(File("other.csv"), other);
    cases.push_back({"a shard of another run",
                     {Shard(0), File("other.csv"), Shard(2)},
                     quoted(File("other.csv")) + " comes from another run than " + quoted(Shard(0)) +
                         " (seed=2 against seed=1)"});
  }
  cases.push_back({"a shard twice", {Shard(0), Shard(1), Shard(1), Shard(2)},
                   quoted(Shard(1)) + " and " + quoted(Shard(1)) + " are both shard 1/3"});
  cases.push_back({"a shard missing", {Shard(0), Shard(2)}, "1 of the 3 shards is in no file, the first is shard 1/3"});
  {
    std::vector<std::string> cut = lines(2);
    cut.pop_back();
    WriteLines(File("cut.csv"), cut);
    cases.push_back({"a shard cut short", {Shard(0), Shard(1), File("cut.csv")},
                     quoted(File("cut.csv")) + " has no line of rule 14147 in its place (shard 2/3 holds 2 of its soups)"});
  }
  {
    // Cut inside its last field, a first soup of 39 would read as 3: a last
    // line without its line end is never taken.
    const std::string text = ReadBytes(Shard(2));
    WriteBytes(File("unended.csv"), text.substr(0, text.size() - 1));
    cases.push_back({"a shard whose last line has lost its end", {Shard(0), Shard(1), File("unended.csv")},
                     quoted(File("unended.csv")) + " line " + std::to_string(lines(2).size()) + ": has no line end"});
  }
  {
    std::vector<std::string> twice = lines(1);
    twice.insert(twice.begin() + 3, twice[2]);
    WriteLines(File("twice.csv"), twice);
    cases.push_back({"a line twice", {Shard(0), File("twice.csv"), Shard(2)},
                     quoted(File("twice.csv")) + " line 4: a second line of rule 14144 with code 0000"});
  }
  {
    std::vector<std::string> lost = lines(0);
    lost.erase(lost.begin() + 2);
    WriteLines(File("lost.csv"), lost);
    cases.push_back({"a rule whose soups do not add up", {File("lost.csv"), Shard(1), Shard(2)},
                     quoted(File("lost.csv")) + ": the lines of rule 14144 count 1 soups where shard 0/3 holds 2"});
  }
  {
    std::vector<std::string> swapped = lines(2);
    std::swap(swapped[3], swapped[4]);
    WriteLines(File("swapped.csv"), swapped);
    cases.push_back({"rules out of order", {Shard(0), Shard(1), File("swapped.csv")},
                     quoted(File("swapped.csv")) + " has no line of rule 14145 in its place"});
  }
  {
    std::vector<std::string> headless = lines(0);
    headless.erase(headless.begin());
    WriteLines(File("headless.csv"), headless);
    cases.push_back({"no line of parameters", {File("headless.csv"), Shard(1), Shard(2)},
                     quoted(File("headless.csv")) + " is not a census CSV: it has no line of run parameters"});
  }
  {
    // Shard 1's oscillator of period 75 told as one of period 25 in shard
    // 0, where the mover stood.
    std::vector<std::string> wrong = lines(0);
    std::string oscillator;
    for (const std::string& line : lines(1))
      if (line.find("oscillator") != std::string::npos) oscillator = line;
    ASSERT_FALSE(oscillator.empty());
    oscillator.replace(oscillator.find(",75,"), 4, ",25,");
    oscillator.replace(oscillator.rfind(",1,1"), 4, ",1,0");
    for (std::string& line : wrong)
      if (line.find("turned") != std::string::npos) line = oscillator;
    WriteLines(File("wrong.csv"), wrong);
    cases.push_back({"shards that disagree", {File("wrong.csv"), Shard(1), Shard(2)},
                     quoted(Shard(1)) + " and " + quoted(File("wrong.csv")) + " disagree on what code 000006601"});
  }
  for (const TCase& c : cases) {
    std::filesystem::remove(File("merged.csv"));
    try {
      MergeCensusFiles(File("merged.csv"), c.Files);
      ADD_FAILURE() << c.Name << ": merged";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.Refusal), std::string::npos) << c.Name << ": " << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(File("merged.csv"))) << c.Name;
  }
}

// Not by its name, nor by another name for the same file.
TEST_F(CensusFilesTest, MergeRefusesToWriteOverOneOfItsShards) {
  std::filesystem::create_symlink(Shard(1), File("link.csv"));
  std::filesystem::create_hard_link(Shard(2), File("hard.csv"));
  const std::string before = ReadBytes(Shard(1)) + ReadBytes(Shard(2));
  const std::vector<std::string> shards{Shard(0), Shard(1), Shard(2)};
  for (const std::string& out : {Shard(1), File("link.csv"), File("hard.csv")}) {
    try {
      MergeCensusFiles(out, shards);
      ADD_FAILURE() << out << ": merged";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("one of the shards"), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(ReadBytes(Shard(1)) + ReadBytes(Shard(2)), before);
  EXPECT_TRUE(std::filesystem::is_symlink(File("link.csv")));
}

TEST_F(CensusFilesTest, VerifyRunsEntriesAgainAndReportsThoseThatDiffer) {
  const TCensusCheck good = VerifyCensus(File("all.csv"), 100, 2);
  EXPECT_EQ(good.Checked, good.Entries);
  EXPECT_TRUE(good.Disagreements.empty()) << good.Disagreements.front();
  EXPECT_EQ(VerifyCensus(File("all.csv"), 3, 2).Checked, 3U);

  // Lines that read, add up and lie: each change below, and the line of each
  // entry that it makes wrong.
  const std::string empty = "14144,\"0,6,1; 1,0,0; 1,1,0; 1,2,0; 1,4,0; 1,5,0\",empty,1,,,0,0," + std::string(48, '0');
  const std::string rule14145 = "14145,\"0,0,1; 0,6,1; 1,0,0; 1,1,0; 1,2,0; 1,4,0; 1,5,0\",";
  struct TCase {
    std::string_view Name;
    std::vector<std::pair<std::string, std::string>> Changes;
    std::vector<std::string> Reports;
    bool OnlyByCounting = false;  // found only when every soup of the rule runs
  };
  const TCase cases[] = {
      {"a symmetric period the soup does not show",
       {{",turned,12,6,", ",turned,12,3,"}},
       {"the file has turned of period 12 (symmetric period 3"}},
      {"a first soup that settles elsewhere",
       {{empty + ",5,0", empty + ",5,3"}},
       {"rule 14144, soup 3: the file has empty with 0 living and 0 red, code " + std::string(48, '0') +
        "; the soup settles into still"}},
      {"a first soup that is not the first",
       {{empty + ",5,0", empty + ",5,2"}},
       {"rule 14144, soup 2: the earlier soup 0 reaches code 000000000000000000000000000000000000000000000000 too"}},
      {"a soup moved from none to a mover",
       {{rule14145 + "none,,,,,,,4,2", rule14145 + "none,,,,,,,3,2"}, {"881f0000,1,0", "881f0000,2,0"}},
       {"rule 14145, soup 2: 4 soups reach no cycle where the file counts 3",
        "rule 14145, soup 0: 1 soup reaches code 0000000006600002066000801115f080c0030100881f0000 where the file "
        "counts 2"},
       true},
  };
  for (const TCase& c : cases) {
    std::string text = ReadBytes(File("all.csv"));
    for (const auto& [from, to] : c.Changes) {
      const std::size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << c.Name << ": " << from;
      text.replace(at, from.size(), to);
    }
    WriteBytes(File("lying.csv"), text);
    const TCensusCheck check = VerifyCensus(File("lying.csv"), 100, 2);
    ASSERT_EQ(check.Disagreements.size(), c.Reports.size()) << c.Name;
    for (std::size_t i = 0; i < c.Reports.size(); ++i)
      EXPECT_NE(check.Disagreements[i].find(c.Reports[i]), std::string::npos)
          << c.Name << ": " << check.Disagreements[i];
    // Without counts, only the soups up to each first soup run.
    const TCensusCheck quick = VerifyCensus(File("lying.csv"), 100, 2, false);
    EXPECT_LT(quick.SoupsRun, check.SoupsRun);
    EXPECT_EQ(quick.Disagreements.empty(), c.OnlyByCounting) << c.Name;
  }
}

TEST_F(CensusFilesTest, TheSummaryNamesTheCommonestAndTheRarest) {
  std::ostringstream out;
  WriteCensusSummary(File("all.csv"), out);
  const std::string text = out.str();
  EXPECT_NE(text.find("census of 4 rules of the green layer at size 4: 6 soups each (seed 1, density 0.3, within "
                      "1,000 generations)\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("rule 14145 (B06/S3678, \"0,0,1; 0,6,1; 1,0,0; 1,1,0; 1,2,0; 1,4,0; 1,5,0\"): empty 0, still 0, "
                      "oscillator 1 (1 attractor), turned 1 (1 attractor), none 4\n"),
            std::string::npos)
      << text;
  // Long codes are told by a hash.
  EXPECT_NE(text.find("  turned, the commonest: turned of period 12 (symmetric period 6, a half turn about the axis "
                      "through faces 2 and 4) with 10 living and 22 red, code #"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(" (48 digits) (1 soup, the first soup 0)\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("all 4 rules (attractors counted per rule):"), std::string::npos) << text;

  // Rule 0 keeps every soup: three still lifes, one soup each; the rarest
  // is the last in code order.
  TCensusSetup still = SmallCensus();
  still.FirstRule = still.LastRule = 0;
  still.Soups = 3;
  const std::vector<TCensusEntry> entries = ComputeCensus(still, {});
  ASSERT_EQ(entries.size(), 3U);
  WriteCensusFile(File("still.csv"), still, entries);
  std::ostringstream stillOut;
  WriteCensusSummary(File("still.csv"), stillOut);
  EXPECT_NE(stillOut.str().find(": empty 0, still 3 (3 attractors), oscillator 0, turned 0, none 0\n"),
            std::string::npos)
      << stillOut.str();
  EXPECT_NE(stillOut.str().find("  still, the commonest: still with " + std::to_string(entries[0].Attractor.Green)),
            std::string::npos);
  EXPECT_NE(stillOut.str().find("  still, the rarest: still with " + std::to_string(entries[2].Attractor.Green) +
                                " living and " + std::to_string(entries[2].Attractor.Red) + " red, code " +
                                "#"),
            std::string::npos)
      << stillOut.str();
}


// A census with objects reads back whole; its shards merge into the run in
// one piece, object counts added and the least first soups kept; the
// summary names the commonest objects with their shares.
TEST_F(CensusFilesTest, ObjectLinesReadMergeAndSummarise) {
  TCensusSetup setup = ObjectCensus();
  const TRuleCensus census = ComputeCensusWithObjects(setup, {});
  WriteCensusFile(File("objects.csv"), setup, census.Entries, census.Objects);
  const TCensusFile file = ReadCensusFile(File("objects.csv"));
  EXPECT_EQ(file.Setup, setup);
  EXPECT_EQ(file.Entries, census.Entries);
  EXPECT_EQ(file.Objects, census.Objects);
  ASSERT_FALSE(file.Objects.empty());
  EXPECT_EQ(ReadLines(File("objects.csv")).at(file.ObjectLines.front() - 1).substr(0, 7), "object,");

  setup.ShardCount = 3;
  std::vector<std::string> shards;
  for (setup.Shard = 0; setup.Shard < 3; ++setup.Shard) {
    shards.push_back(File("objects" + std::to_string(setup.Shard) + ".csv"));
    WriteObjectCensus(shards.back(), setup);
  }
  MergeCensusFiles(File("merged.csv"), shards);
  EXPECT_EQ(ReadBytes(File("merged.csv")), ReadBytes(File("objects.csv")));
  // Shards of a census without objects are of another run.
  try {
    MergeCensusFiles(File("mixed.csv"), std::vector<std::string>{shards[0], Shard(1)});
    ADD_FAILURE() << "merged";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("comes from another run"), std::string::npos) << error.what();
  }

  std::ostringstream out;
  WriteCensusSummary(File("objects.csv"), out);
  const TObjectEntry& top = census.Objects.front();
  std::uint64_t objects = 0;
  std::uint64_t distinct = 0;
  std::uint64_t unnamed = 0;
  for (const TObjectEntry& entry : census.Objects) {
    (entry.Code.empty() ? unnamed : objects) += entry.Count;
    distinct += entry.Code.empty() ? 0U : 1U;
  }
  char share[16];
  std::snprintf(share, sizeof share, "%.1f%%", 100.0 * static_cast<double>(top.Count) / static_cast<double>(objects));
  EXPECT_NE(out.str().find("  objects: " + std::to_string(objects) + " objects, " + std::to_string(distinct) +
                           " distinct objects; " + std::to_string(8 - unnamed) + " of 8 soups left only named objects\n"
                           "    " + top.Code + ' ' + std::to_string(top.Count) + " (" + share + ")"),
            std::string::npos)
      << out.str();
}

// A malformed object line, or one out of its place, is refused with the
// file's name and the line's number.
TEST_F(CensusFilesTest, ObjectLinesThatDoNotReadAreRefusedWithTheirLine) {
  TCensusSetup setup = SmallCensus();
  setup.CountObjects = true;
  WriteObjectCensus(File("objects.csv"), setup);
  const std::vector<std::string> lines = ReadLines(File("objects.csv"));
  // The still life of rule 14144, and the line before it (its attractor).
  std::size_t at = 0;
  while (at < lines.size() && !lines[at].starts_with("object,14144,")) ++at;
  ASSERT_LT(at, lines.size());
  const std::string& still = lines[at];
  ASSERT_NE(still.find(",still,1,ws4_4_0506090a,1,3"), std::string::npos) << still;
  const std::string start = still.substr(0, still.find(",still,"));
  const std::string unnamed = "object,14145,\"" + CanonicalRuleString(14145) + "\",unsettled,,,6,0";
  ASSERT_NE(std::find(lines.begin(), lines.end(), unnamed), lines.end());
  struct TCase {
    std::string_view Name;
    std::string Line;  // in place of the still life's
    std::string_view Problem;
    std::ptrdiff_t Move = 0;  // the line put this many lines earlier
  };
  const TCase cases[] = {
      {"a field short", start + ",still,1,ws4_4_0506090a,1", "has 7 fields, not 8"},
      {"an unknown class", start + ",glider,4,xq4_153,1,3", "the class \"glider\""},
      {"a code of another class", start + ",still,1,xp2_7,1,3", "has no tag s<number>_ for a still"},
      {"a still life's cells not its tag's", start + ",still,1,xs5_33,1,3", "has 4 cells where its tag says 5"},
      {"a code of no place", start + ",still,1,ys4_33,1,3", "starts with none of x, e, c, w"},
      {"a character no code has", start + ",still,1,xs4_3Z,1,3", "holds a character no code has"},
      {"an oscillator of period 1", start + ",oscillator,1,xp1_7,1,3", "a oscillator of period 1"},
      {"a period not the code's", start + ",oscillator,2,xp3_7,1,3", "has another period than 2"},
      {"no count", start + ",still,1,ws4_4_0506090a,0,3", "the count \"0\""},
      {"a first soup beyond the soups", start + ",still,1,ws4_4_0506090a,1,6", "not one of the shard's soups"},
      {"an unnamed line with a code", start + ",unsettled,,xs4_33,1,3", "has no period or code"},
      {"more unnamed soups than soups", start + ",unsettled,,,7,3", "from 1 to the 6 soups"},
      {"an object line before its rule's attractors", still, "not after its rule's attractor lines", 2},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> changed = lines;
    changed[at] = c.Line;
    std::size_t line = at;
    if (c.Move > 0) {
      std::rotate(changed.begin() + static_cast<std::ptrdiff_t>(at) - c.Move, changed.begin() + static_cast<std::ptrdiff_t>(at),
                  changed.begin() + static_cast<std::ptrdiff_t>(at) + 1);
      line -= static_cast<std::size_t>(c.Move);
    }
    WriteLines(File("bad.csv"), changed);
    try {
      (void)ReadCensusFile(File("bad.csv"));
      ADD_FAILURE() << c.Name << ": read";
    } catch (const std::runtime_error& error) {
      const std::string what = error.what();
      EXPECT_TRUE(what.starts_with('"' + File("bad.csv") + "\" line " + std::to_string(line + 1) + ": "))
          << c.Name << ": " << what;
      EXPECT_NE(what.find(c.Problem), std::string::npos) << c.Name << ": " << what;
    }
  }
  // The same line twice, and an object line in a census without objects.
  std::vector<std::string> twice = lines;
  twice.insert(twice.begin() + static_cast<std::ptrdiff_t>(at), still);
  std::vector<std::string> without = lines;
  without[0] = CensusParameterLine(SmallCensus());
  for (const auto& [name, changed, line, problem] :
       {std::tuple{"twice", twice, at + 2, "a second object line of rule 14144 with code ws4_4_0506090a"},
        std::tuple{"without", without, at + 1, "an object line in a census that counts no objects"}}) {
    WriteLines(File("bad.csv"), changed);
    try {
      (void)ReadCensusFile(File("bad.csv"));
      ADD_FAILURE() << name << ": read";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("\" line " + std::to_string(line) + ": " + problem), std::string::npos)
          << name << ": " << error.what();
    }
  }
}

// Object lines that read but lie: verify runs their soups again and says
// which and how.
TEST_F(CensusFilesTest, VerifyFindsForgedObjectLines) {
  WriteObjectCensus(File("objects.csv"), ObjectCensus());
  const TCensusFile file = ReadCensusFile(File("objects.csv"));
  const TCensusCheck good = VerifyCensus(File("objects.csv"), 1000, 2);
  EXPECT_EQ(good.Checked, file.Entries.size() + file.Objects.size());
  EXPECT_TRUE(good.Disagreements.empty()) << good.Disagreements.front();

  // The commonest object, and a still life no line names.
  const TObjectEntry& top = file.Objects.front();
  ASSERT_FALSE(top.Code.empty());
  std::string absent;
  for (const std::string code : {"xs6_696", "xs7_2596", "xs8_6996", "xs5_253", "xs6_356"})
    if (std::none_of(file.Objects.begin(), file.Objects.end(), [&](const TObjectEntry& e) { return e.Code == code; }))
      absent = code;
  ASSERT_FALSE(absent.empty());
  const std::string tail = ',' + std::to_string(top.Count) + ',' + std::to_string(top.FirstSoup);
  const std::string line = std::string(ObjectClassName(top.Class)) + ',' + std::to_string(top.Period) + ',' +
                           top.Code + tail;
  struct TCase {
    std::string_view Name;
    std::string Forged;
    std::string Report;
    bool OnlyByCounting = false;
  };
  const TCase cases[] = {
      {"a count changed", std::string(ObjectClassName(top.Class)) + ',' + std::to_string(top.Period) + ',' +
                              top.Code + ',' + std::to_string(top.Count + 1) + ',' + std::to_string(top.FirstSoup),
       "where the file counts " + std::to_string(top.Count + 1), true},
      {"a code changed", "still,1," + absent + tail, "the soup leaves no still " + absent},
      {"a later first soup", std::string(ObjectClassName(top.Class)) + ',' + std::to_string(top.Period) + ',' +
                                 top.Code + ',' + std::to_string(top.Count) + ',' + std::to_string(top.FirstSoup + 1),
       "leaves " + std::string(ObjectClassName(top.Class))},
  };
  for (const TCase& c : cases) {
    std::string text = ReadBytes(File("objects.csv"));
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    text.replace(at, line.size(), c.Forged);
    WriteBytes(File("forged.csv"), text);
    const TCensusCheck check = VerifyCensus(File("forged.csv"), 1000, 2);
    ASSERT_EQ(check.Disagreements.size(), 1U) << c.Name;
    EXPECT_NE(check.Disagreements.front().find(c.Report), std::string::npos)
        << c.Name << ": " << check.Disagreements.front();
    EXPECT_NE(check.Disagreements.front().find("objects: "), std::string::npos) << check.Disagreements.front();
    EXPECT_EQ(VerifyCensus(File("forged.csv"), 1000, 2, false).Disagreements.empty(), c.OnlyByCounting) << c.Name;
  }
}

}  // namespace
}  // namespace tevix::testing
