// The census against plain stepping: every state of a run kept, each state
// of the cycle turned and mirrored 48 ways cell by cell, the least encoding
// picked by comparing bytes. The lanes, the any-size step and the tally of
// a census must all give what that gives; soups turned by a symmetry must
// reach the same code; and movers found by the symmetric cycle finder are
// kept as fixtures.

#include "engine/surveys/census.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <unordered_map>

#include "engine/surveys/census_code.h"
#include "engine/cube/cube_life.h"
#include "engine/cycles/cycle_finder.h"
#include "engine/testing/grid_support.h"
#include "engine/cycles/grid_symmetry.h"
#include "engine/grid/grid_encoding.h"
#include "engine/grid/plain_grid_step.h"
#include "engine/cube/start_up.h"
#include "engine/cycles/symmetry.h"

namespace tevix::testing {
namespace {

// The image of aGrid under symmetry aSymmetry, cell by cell.
TCubeGrid PlainImage(int aSymmetry, const TCubeGrid& aGrid) {
  TCubeGrid image(aGrid.Size());
  for (std::int64_t k = 0; k < aGrid.CellCount(); ++k) {
    const TCellAddress to = SymmetryImage(aGrid.Size(), aSymmetry, tevix::AddressOf(aGrid.Size(), k));
    image.SetGreen(to, aGrid.Green(k));
    image.SetRed(to, aGrid.Red(k));
  }
  return image;
}

// The attractor as plain stepping finds it, from its definition.
TAttractor PlainAttractor(const TCubeRules& aRules, const TCubeGrid& aStart, int aLimit) {
  const TPlainGridStep step(aStart.Size());
  std::unordered_map<TCubeGrid, int, TCubeGridHash> seen;
  std::vector<TCubeGrid> states;
  TCubeGrid x = aStart;
  std::vector<TCubeGrid> cycle;
  for (int g = 0; g <= aLimit; ++g) {
    const auto [at, added] = seen.emplace(x, g);
    if (!added) {
      cycle.assign(states.begin() + at->second, states.end());
      break;
    }
    states.push_back(x);
    x = step(x, aRules);
  }
  if (cycle.empty()) return {};

  const int period = static_cast<int>(cycle.size());
  int symmetric = period;
  std::vector<std::uint8_t> least;
  TCubeGrid leastGrid;
  for (int k = 0; k < period; ++k)
    for (int s = 0; s < SymmetryCount; ++s) {
      const TCubeGrid image = PlainImage(s, cycle[static_cast<std::size_t>(k)]);
      if (k > 0 && symmetric == period && image == cycle[0]) symmetric = k;
      if (const std::vector<std::uint8_t> bytes = Encoding(image); least.empty() || bytes < least) {
        least = bytes;
        leastGrid = image;
      }
    }
  TAttractor attractor;
  attractor.Period = period;
  if (period == 1) {
    attractor.Class = leastGrid.Empty() ? TCensusClass::Empty : TCensusClass::Still;
  } else if (symmetric < period) {
    attractor.Class = TCensusClass::Turned;
    attractor.SymmetricPeriod = symmetric;
    TCubeGrid later = leastGrid;
    for (int k = 0; k < symmetric; ++k) later = step(later, aRules);
    for (int s = SymmetryCount - 1; s >= 0; --s)
      if (PlainImage(s, leastGrid) == later) attractor.Symmetry = s;
  } else {
    attractor.Class = TCensusClass::Oscillator;
  }
  attractor.Green = leastGrid.GreenCount();
  attractor.Red = leastGrid.RedCount();
  attractor.Code = leastGrid.Size() <= 16 ? EncodingHex(leastGrid) : EncodingHash(leastGrid).Hex();
  return attractor;
}

// A census's entries as plain stepping of every pair gives them.
std::vector<TCensusEntry> PlainCensus(const TCensusSetup& aSetup) {
  std::vector<TCensusEntry> entries;
  for (TRuleNumber rule = aSetup.FirstRule; rule <= aSetup.LastRule; ++rule) {
    std::map<std::string, TCensusEntry> tally;
    const std::uint64_t index = rule - aSetup.FirstRule;
    for (std::uint64_t soup = 0; soup < aSetup.Soups; ++soup) {
      if ((index * aSetup.Soups + soup) % static_cast<std::uint64_t>(aSetup.ShardCount) !=
          static_cast<std::uint64_t>(aSetup.Shard))
        continue;
      const TAttractor found =
          PlainAttractor(CensusRules(aSetup, rule), CensusSoup(aSetup, soup), aSetup.MaxGenerations);
      const auto [at, added] = tally.try_emplace(found.Code, TCensusEntry{rule, found, 0, soup});
      ++at->second.Count;
    }
    std::vector<TCensusEntry> ofRule;
    for (auto& [code, entry] : tally) ofRule.push_back(entry);
    SortRuleEntries(ofRule);
    entries.insert(entries.end(), ofRule.begin(), ofRule.end());
  }
  return entries;
}

TCensusSetup RandomCensus(std::mt19937_64& aRandom, int aSize) {
  const TCubeRules rules = RandomRules(aRandom);
  TCensusSetup setup;
  setup.Size = aSize;
  setup.UseCount8 = rules.UseCount8;
  setup.UseRedRule = rules.UseRedRule;
  setup.RedLayer = setup.UseRedRule && aRandom() % 3 == 0;
  const TRuleNumber mask = setup.UseCount8 ? 0x3FFFF : 0xFFFF;
  setup.OtherRule = static_cast<TRuleNumber>(aRandom()) & mask;
  setup.Use1ForMissing = rules.Use1ForMissing;
  setup.FirstRule = static_cast<TRuleNumber>(aRandom()) & mask & ~TRuleNumber{3};
  setup.LastRule = setup.FirstRule + 2;
  setup.Soups = 4;
  setup.Seed = aRandom();
  setup.Density = std::uniform_real_distribution<double>(0.05, 0.6)(aRandom);
  setup.MaxGenerations = 200;
  setup.ShardCount = 1 + static_cast<int>(aRandom() % 3);
  setup.Shard = static_cast<int>(aRandom() % static_cast<std::uint64_t>(setup.ShardCount));
  return setup;
}

TEST(CensusTest, LeastImageAtSizeFourIsTheLeastEncodingOfTheFortyEight) {
  std::mt19937_64 random(3);
  for (int run = 0; run < Cases(300); ++run) {
    const double density = run % 3 == 0 ? 0.05 : 0.4;
    const TCubeGrid grid = RandomGrid(4, random, density, run % 2 == 0 ? density : 0);
    const TCubeState state = StateFromGrid(grid);
    ASSERT_EQ(StateOfFlat(FlatStateOf(state)), state);
    EXPECT_EQ(FlatStateHex(FlatStateOf(state)), EncodingHex(grid));
    std::string least;
    for (int s = 0; s < SymmetryCount; ++s)
      if (const std::string hex = EncodingHex(PlainImage(s, grid)); least.empty() || hex < least) least = hex;
    EXPECT_EQ(FlatStateHex(LeastImage(state)), least) << "run " << run;
  }
}

// Each census at sizes 4 and 6 runs on the lanes and, again, on the
// any-size step. Rules, options, layers, shards and densities at random:
// both must give plain stepping's entries, counts and first soups.
TEST(CensusTest, CensusesAgreeWithPlainSteppingOfEveryPair) {
  std::mt19937_64 random(17);
  // Rules around one whose soups turn into movers, then rules at random.
  TCensusSetup movers;
  movers.FirstRule = 14144;
  movers.LastRule = 14146;
  movers.OtherRule = RuleNumberOfString(StartUpRuleRed);
  movers.Seed = 1;
  movers.Soups = 6;
  movers.MaxGenerations = 1000;
  for (const int size : {4, 6}) {
    for (int run = 0; run < Cases(size == 4 ? 30 : 6); ++run) {
      const TCensusSetup setup = run == 0 && size == 4 ? movers : RandomCensus(random, size);
      SCOPED_TRACE("size " + std::to_string(size) + ", run " + std::to_string(run));
      const std::vector<TCensusEntry> expected = PlainCensus(setup);
      std::vector<TObjectEntry> objects;
      for (const bool lanes : {true, false}) {
        TCensusRun how;
        how.UseLanes = lanes;
        how.Threads = 2;
        const TRuleCensus census = ComputeCensusWithObjects(setup, how);
        EXPECT_EQ(census.Entries, expected) << (lanes ? "lanes" : "any-size step");
        if (lanes)
          objects = census.Objects;
        else
          EXPECT_EQ(census.Objects, objects) << "any-size step";
      }
    }
  }
}

// Censuses on the soup lanes against the any-size step, line for line:
// sizes 6 to 64, rules at random and Conway's, both layers, count 8 and "1
// for missing" on and off, the red rule on and off, shards, densities, and
// limits that cut some soups' cycles off; one thread and two.
TEST(CensusTest, SoupLanesGiveTheAnySizeStepsCensus) {
  std::mt19937_64 random(64);
  struct TSize {
    int Size;
    int Runs;
  };
  const TSize sizes[] = {{6, 6}, {8, 6}, {10, 4}, {16, 4}, {24, 2}, {32, 2}, {64, 1}};
  int found = 0;
  for (const TSize& size : sizes)
    for (int run = 0; run < Cases(size.Runs); ++run) {
      TCensusSetup setup = RandomCensus(random, size.Size);
      setup.Soups = 12;
      setup.MaxGenerations = size.Size <= 16 ? 1000 : 300;
      if (run % 2 == 0) {
        // Conway's rule, whose soups live long and leave gliders behind.
        setup.RedLayer = false;
        setup.UseCount8 = true;
        setup.FirstRule = setup.LastRule = RuleNumberFromBirthSurvival("B3/S23")->Number;
      }
      SCOPED_TRACE(::testing::Message() << "size " << size.Size << " run " << run);
      TCensusRun single;
      single.UseLanes = false;
      single.Threads = 2;
      const TRuleCensus expected = ComputeCensusWithObjects(setup, single);
      EXPECT_EQ(ComputeCensus(setup, single), expected.Entries);
      for (const int threads : {1, 2}) {
        TCensusRun lanes;
        lanes.Threads = threads;
        EXPECT_EQ(ComputeCensusWithObjects(setup, lanes), expected) << threads << " threads";
      }
      for (const TCensusEntry& entry : expected.Entries)
        found += entry.Attractor.Class != TCensusClass::None ? 1 : 0;
    }
  EXPECT_GT(found, Cases(20));
}

// A state and its 48 images settle into images of one cycle: one code, and
// the same class, periods and symmetry (those are read from the state the
// code names). Soups at random, and turned, at sizes 4 and 8, with the
// movers below among them.
TEST(CensusTest, TurnedSoupsReachTheSameCode) {
  std::mt19937_64 random(29);
  struct TStart {
    TCubeRules Rules;
    TCubeGrid Grid;
  };
  std::vector<TStart> starts;
  TCubeRules startUp{RuleNumberOfString(StartUpRuleGreen), RuleNumberOfString(StartUpRuleRed), true};
  TCubeRules quarterTurn = startUp;
  quarterTurn.Green = 63820;
  TCubeLife cube(1);
  cube.SetPattern("0,0,2;0,1,3;0,3,2");
  starts.push_back({quarterTurn, GridFromState(StateOf(cube))});
  TCensusSetup census;
  census.FirstRule = census.LastRule = 14145;
  census.OtherRule = startUp.Red;
  census.Seed = 1;
  starts.push_back({CensusRules(census, 14145), CensusSoup(census, 0)});
  // Soups that settle soon, at random.
  for (int run = 0; starts.size() < static_cast<std::size_t>(Cases(14)); ++run) {
    const TCubeRules rules = run % 2 == 0 ? startUp : RandomRules(random);
    TCubeGrid grid = RandomGrid(run % 3 == 0 ? 8 : 4, random, 0.2, 0);
    if (ClassifyState(rules, grid, 300).Class != TCensusClass::None) starts.push_back({rules, std::move(grid)});
  }
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const TAttractor reference = ClassifyState(starts[i].Rules, starts[i].Grid, 1000);
    ASSERT_EQ(reference, PlainAttractor(starts[i].Rules, starts[i].Grid, 1000)) << "start " << i;
    // Every symmetry for the movers (fewer under the sanitizers), some for the rest.
    const int stride = i < 2 ? (UnderSanitizers ? 5 : 1) : 7;
    for (int s = 1; s < SymmetryCount; s += stride) {
      const TCubeGrid turned = PlainImage(s, starts[i].Grid);
      EXPECT_EQ(ClassifyState(starts[i].Rules, turned, 1000), reference) << "start " << i << ", symmetry " << s;
      if (turned.Size() != 4) continue;
      TCubeSetup setup{RuleFromNumber(starts[i].Rules.Green), RuleFromNumber(starts[i].Rules.Red),
                       starts[i].Rules.UseRedRule, starts[i].Rules.Use1ForMissing, StateFromGrid(turned)};
      setup.UseCount8 = starts[i].Rules.UseCount8;
      setup.Count8Green = starts[i].Rules.Green;
      setup.Count8Red = starts[i].Rules.Red;
      TCycleLimits limits;
      limits.MaxGenerations = 1000;
      if (const std::optional<TCycle> cycle = FindCycle(setup, limits)) {
        const TCubeStep step(setup);
        EXPECT_EQ(AttractorOfCycle(step, step.Advance(setup.State, cycle->Start), static_cast<int>(cycle->Period)),
                  reference)
            << "start " << i << ", symmetry " << s << ", the 24-byte step";
      }
    }
  }
}

// Movers: one found by running the symmetric cycle finder over small
// patterns under random rules, one a census of the start-up rules' red
// rule found among its soups. Each is what plain stepping says, and what
// the finder says of its symmetric period.
TEST(CensusTest, MoversFoundByTheSymmetricFinder) {
  const TRuleNumber startUpRed = RuleNumberOfString(StartUpRuleRed);
  struct TCase {
    std::string_view Name;
    TRuleNumber Green;
    std::string_view Pattern;  // empty: soup 0 of seed 1 at density 0.3
    int Period;
    int SymmetricPeriod;
    std::string_view Kind;
  };
  const TCase cases[] = {
      {"three cells on face 0 turning a quarter every ten generations", 63820, "0,0,2;0,1,3;0,3,2", 20, 10,
       "a quarter turn"},
      {"a soup turning a half turn every six generations", 14145, "", 12, 6, "a half turn"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCensusSetup census;
    census.FirstRule = census.LastRule = c.Green;
    census.OtherRule = startUpRed;
    census.Seed = 1;
    census.MaxGenerations = 1000;
    TCubeGrid start = CensusSoup(census, 0);
    if (!c.Pattern.empty()) {
      TCubeLife cube(1);
      cube.SetPattern(c.Pattern);
      start = GridFromState(StateOf(cube));
    }
    const TCubeRules rules = CensusRules(census, c.Green);
    const TAttractor found = ClassifyState(rules, start, 1000);
    EXPECT_EQ(found.Class, TCensusClass::Turned);
    EXPECT_EQ(found.Period, c.Period);
    EXPECT_EQ(found.SymmetricPeriod, c.SymmetricPeriod);
    ASSERT_GE(found.Symmetry, 0);
    EXPECT_EQ(CubeSymmetries()[static_cast<std::size_t>(found.Symmetry)].Kind, c.Kind);
    EXPECT_EQ(found, PlainAttractor(rules, start, 1000));

    TCubeSetup setup{RuleFromNumber(c.Green), RuleFromNumber(startUpRed), true, false, StateFromGrid(start)};
    const std::optional<TCycle> turned = FindSymmetricCycle(setup);
    ASSERT_TRUE(turned.has_value());
    EXPECT_EQ(turned->Period, static_cast<std::uint64_t>(c.SymmetricPeriod));
    if (c.Pattern.empty()) {
      TCensusRun run;
      const std::vector<TCensusEntry> entries = ComputeCensus(census, run);
      ASSERT_EQ(entries.size(), 1U);
      EXPECT_EQ(entries[0].Attractor, found);
    }
  }
}

TEST(CensusTest, ShardsSplitThePairsOfEveryRule) {
  TCensusSetup setup;
  setup.FirstRule = 10;
  setup.LastRule = 16;
  setup.Soups = 5;
  for (const int count : {1, 3, 7, 40}) {
    setup.ShardCount = count;
    std::vector<std::uint64_t> perRule(CensusRuleCount(setup), 0);
    std::uint64_t pairs = 0;
    for (setup.Shard = 0; setup.Shard < count; ++setup.Shard) {
      pairs += ShardPairCount(setup);
      for (std::uint64_t r = 0; r < perRule.size(); ++r) perRule[r] += ShardSoupsOfRule(setup, r);
    }
    EXPECT_EQ(pairs, CensusPairCount(setup)) << count << " shards";
    for (const std::uint64_t soups : perRule) EXPECT_EQ(soups, setup.Soups) << count << " shards";
  }
}

TEST(CensusTest, SetupsThatCannotRunAreRefused) {
  struct TCase {
    std::string_view Name;
    void (*Spoil)(TCensusSetup&);
    std::string_view Reason;
  };
  const TCase cases[] = {
      {"an odd size", [](TCensusSetup& s) { s.Size = 5; }, "cube size 5"},
      {"rules backwards", [](TCensusSetup& s) { s.FirstRule = 9, s.LastRule = 8; }, "rules 9 to 8"},
      {"a rule with count 8 off", [](TCensusSetup& s) { s.LastRule = 70000; }, "0 to 65535"},
      {"no soup", [](TCensusSetup& s) { s.Soups = 0; }, "one soup"},
      {"a density above 1", [](TCensusSetup& s) { s.Density = 1.5; }, "density"},
      {"a shard beyond the count", [](TCensusSetup& s) { s.Shard = 3, s.ShardCount = 3; }, "shard 3/3"},
      {"the red layer with the red rule off", [](TCensusSetup& s) { s.RedLayer = true, s.UseRedRule = false; },
       "red rule off"},
      {"too many pairs", [](TCensusSetup& s) { s.Soups = std::uint64_t{1} << 62; }, "2^62"},
  };
  for (const TCase& c : cases) {
    TCensusSetup setup;
    c.Spoil(setup);
    try {
      CheckCensusSetup(setup);
      ADD_FAILURE() << c.Name << ": taken";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.Reason), std::string::npos) << c.Name << ": " << error.what();
    }
  }
}

TEST(CensusTest, AnEntrysGridIsTheStateItsCodeNames) {
  TCensusSetup setup;
  setup.FirstRule = setup.LastRule = 14145;
  setup.OtherRule = RuleNumberOfString(StartUpRuleRed);
  setup.Seed = 1;
  setup.Soups = 3;
  setup.MaxGenerations = 1000;
  for (const int size : {4, 18}) {
    // At size 18, where codes are hashes, rule 0: the soups stay, their red
    // layer settles soon.
    setup.Size = size;
    setup.FirstRule = setup.LastRule = size == 4 ? 14145 : 0;
    for (const TCensusEntry& entry : ComputeCensus(setup, {})) {
      if (entry.Attractor.Class == TCensusClass::None) {
        EXPECT_THROW((void)AttractorGrid(setup, entry), std::invalid_argument);
        continue;
      }
      const TCubeGrid grid = AttractorGrid(setup, entry);
      EXPECT_EQ(CensusCode(grid), entry.Attractor.Code) << "size " << size;
      EXPECT_EQ(ClassifyState(CensusRules(setup, entry.Rule), grid, setup.MaxGenerations), entry.Attractor);
    }
  }
}

// The state is the soup's own generation where the cycle starts, checked
// by plain stepping: on the cycle, the generation before it not, and its
// attractor the entry's. An entry its soup does not reach is refused.
TEST(CensusTest, AnEntrysCycleStateIsWhereItsFirstSoupEntersTheCycle) {
  TCensusSetup setup;
  setup.OtherRule = RuleNumberOfString(StartUpRuleRed);
  setup.FirstRule = setup.LastRule = RuleNumberFromBirthSurvival("B3/S238")->Number;
  setup.Seed = 5;
  setup.Soups = 6;
  setup.MaxGenerations = 1000;
  for (const int size : {4, 8}) {
    setup.Size = size;
    const TPlainGridStep step(size);
    const std::vector<TCensusEntry> entries = ComputeCensus(setup, {});
    ASSERT_GT(entries.size(), 1U);
    for (const TCensusEntry& entry : entries) {
      if (entry.Attractor.Class == TCensusClass::None) {
        EXPECT_THROW((void)EntryCycleState(setup, entry), std::invalid_argument);
        continue;
      }
      const TCubeRules rules = CensusRules(setup, entry.Rule);
      const TEntryCycleState found = EntryCycleState(setup, entry);
      const auto advance = [&](TCubeGrid aGrid, std::uint64_t aSteps) {
        for (std::uint64_t k = 0; k < aSteps; ++k) aGrid = step(aGrid, rules);
        return aGrid;
      };
      const auto period = static_cast<std::uint64_t>(entry.Attractor.Period);
      const TCubeGrid soup = CensusSoup(setup, entry.FirstSoup);
      EXPECT_EQ(advance(soup, found.Generation), found.State) << "size " << size;
      EXPECT_EQ(advance(found.State, period), found.State);
      if (found.Generation > 0) {
        const TCubeGrid before = advance(soup, found.Generation - 1);
        EXPECT_NE(advance(before, period), before);
      }
      EXPECT_EQ(PlainAttractor(rules, found.State, 1000), entry.Attractor);

      TCensusEntry other = entry;
      other.Attractor.Code.back() = other.Attractor.Code.back() == '0' ? '1' : '0';
      EXPECT_THROW((void)EntryCycleState(setup, other), std::invalid_argument);
    }
  }
}


// A census's objects are its soups' objects, each soup's cycle separated
// alone, summed by code with the least soup, the soups that left something
// unnamed counted apart; Conway's rule at size 16 leaves blocks, blinkers
// and others named by their plane codes.
TEST(CensusTest, ObjectsAreTheSoupsObjectsSummed) {
  TCensusSetup setup;
  setup.Size = 16;
  setup.UseCount8 = true;
  setup.UseRedRule = false;
  setup.FirstRule = setup.LastRule = RuleNumberFromBirthSurvival("B3/S23")->Number;
  setup.Soups = static_cast<std::uint64_t>(Cases(24));
  setup.MaxGenerations = 3000;
  std::map<std::string, TObjectEntry> expected;
  std::uint64_t unnamed = 0;
  for (std::uint64_t soup = 0; soup < setup.Soups; ++soup) {
    const TSoupObjects objects = SoupObjectsOf(setup, setup.FirstRule, soup);
    unnamed += objects.AllNamed ? 0 : 1;
    for (const TSoupObjects::TNamed& named : objects.Named) {
      auto [at, added] = expected.try_emplace(
          named.Code, TObjectEntry{setup.FirstRule, named.Class, named.Period, named.Code, 0, soup});
      at->second.Count += named.Count;
    }
  }
  TCensusRun run;
  run.Threads = 2;
  const TRuleCensus census = ComputeCensusWithObjects(setup, run);
  std::uint64_t named = 0;
  for (const TObjectEntry& entry : census.Objects) {
    if (entry.Code.empty()) {
      EXPECT_EQ(entry.Class, TObjectClass::Unsettled);
      EXPECT_EQ(entry.Count, unnamed);
      EXPECT_EQ(&entry, &census.Objects.back());
      continue;
    }
    ++named;
    ASSERT_TRUE(expected.contains(entry.Code)) << entry.Code;
    EXPECT_EQ(entry, expected.at(entry.Code));
  }
  EXPECT_EQ(named, expected.size());
  EXPECT_EQ(census.Objects.back().Code.empty(), unnamed > 0);
  EXPECT_TRUE(expected.contains("xs4_33"));
  for (std::size_t i = 1; i < census.Objects.size() && !census.Objects[i].Code.empty(); ++i)
    EXPECT_GE(census.Objects[i - 1].Count, census.Objects[i].Count);
}

}  // namespace
}  // namespace tevix::testing
