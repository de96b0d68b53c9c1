#pragma once
// The census of random soups: soups 0 to K - 1 of a seed (RandomSoup,
// grid_encoding.h) run under each rule of a range of one layer's rules, the
// other layer's rule and the options fixed, each to its first exact repeat,
// and what each settles into classified and named:
// - empty: a still life with neither layer living;
// - still: period 1;
// - oscillator: period P, and no state of the cycle comes back turned or
//   mirrored before it comes back whole;
// - turned: it does come back turned or mirrored first, after the
//   symmetric period, which divides the full period (the whole cube comes
//   back turned: a glider's trip round a small cube, or a blinker whose
//   phases are one turned);
// - none: no cycle within the generation limit (start + period <= G).
// Each attractor is named by its census code (census_code.h), the same from
// whichever soup, phase or orientation it was reached; its symmetry (a
// turned one's) is the first of CubeSymmetries() that takes the state the code
// names to the state a symmetric period later, and its green and red counts
// are that state's.
//
// The work is the (rule, soup) pairs in order, rule by rule: pair p is soup
// p mod K of the rule with index p / K in the range, and shard I of N takes
// the pairs p with p mod N = I. At size 4 the pairs run 512 at a time on the
// many-cubes lanes (lane_cycles.h) to their exact cycle, and only the cycle
// is walked on the 24-byte step; at sizes 6 to 64 a rule's soups run many at
// a time on the soup lanes (soup_cycles.h), and only each one's cycle is
// walked on the any-size step; above, each soup runs on the any-size step,
// soups shared among threads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/grid/cube_grid.h"
#include "engine/lanes/cube_lanes.h"
#include "engine/rules/cube_rules.h"
#include "engine/cube/cube_step.h"
#include "engine/grid/grid_step.h"
#include "engine/surveys/census_objects.h"

namespace tevix {

enum class TCensusClass : std::uint8_t { Empty, Still, Oscillator, Turned, None };
inline constexpr int CensusClassCount = 5;

// "empty", "still", "oscillator", "turned", "none": the names the files use
// ("mover", the name of older files for turned, is read too).
[[nodiscard]] std::string_view CensusClassName(TCensusClass aClass);
[[nodiscard]] std::optional<TCensusClass> CensusClassFrom(std::string_view aName);

// What one soup settles into.
struct TAttractor {
  TCensusClass Class = TCensusClass::None;
  int Period = 0;           // 0 for none
  int SymmetricPeriod = 0;  // a turned one's; 0 for the others
  int Symmetry = -1;        // a turned one's, an index into CubeSymmetries(); -1 for the others
  std::int64_t Green = 0;   // living and red cells of the state the code names
  std::int64_t Red = 0;
  std::string Code;  // empty for none

  friend bool operator==(const TAttractor&, const TAttractor&) = default;
};

struct TCensusSetup {
  int Size = DefaultCubeSize;
  bool RedLayer = false;      // whose rules run
  TRuleNumber OtherRule = 0;  // the other layer's rule
  bool UseRedRule = true;
  bool Use1ForMissing = false;
  bool UseCount8 = false;  // the rules of the space with count 8 (rule_number.h)
  TRuleNumber FirstRule = 0;
  TRuleNumber LastRule = RuleNumberCount - 1;  // included
  std::uint64_t Soups = 1;
  std::uint64_t Seed = 0;
  double Density = 0.3;
  int MaxGenerations = 10000;
  int Shard = 0;
  int ShardCount = 1;
  // Whether the census counts objects too (RunCensusWithObjects), as its
  // files say.
  bool CountObjects = false;

  friend bool operator==(const TCensusSetup&, const TCensusSetup&) = default;
};

// Throws std::invalid_argument, saying what is wrong, for a setup that
// cannot run: a size that is no cube size, rules outside the layer's space
// or in the wrong order, no soup, a density outside 0 to 1, no generation,
// a bad shard, the red layer with the red rule off, more pairs than 2^62.
void CheckCensusSetup(const TCensusSetup& aSetup);

// The rules a census's --rules names in the space of the layer's rules:
// "all", rule numbers "A-B" (or one), or one rule string or B/S notation.
// Throws std::invalid_argument with the line to show otherwise.
[[nodiscard]] std::pair<TRuleNumber, TRuleNumber> CensusRuleRange(std::string_view aText, bool aUseCount8);

[[nodiscard]] std::uint64_t CensusRuleCount(const TCensusSetup& aSetup);
// All pairs of the census, every shard's.
[[nodiscard]] std::uint64_t CensusPairCount(const TCensusSetup& aSetup);
// The pairs of the setup's shard, and those of the rule with index
// aRuleIndex among them.
[[nodiscard]] std::uint64_t ShardPairCount(const TCensusSetup& aSetup);
[[nodiscard]] std::uint64_t ShardSoupsOfRule(const TCensusSetup& aSetup, std::uint64_t aRuleIndex);

// Both layers' rules and the options, aRule in the census's layer.
[[nodiscard]] TCubeRules CensusRules(const TCensusSetup& aSetup, TRuleNumber aRule);
[[nodiscard]] TCubeGrid CensusSoup(const TCensusSetup& aSetup, std::uint64_t aSoup);

// A cube run from aStart to its first exact repeat within aMaxGenerations
// and classified, on the any-size step alone: what the faster ways are
// checked against.
[[nodiscard]] TAttractor ClassifyState(const TCubeRules& aRules, const TCubeGrid& aStart, int aMaxGenerations);
// The same for one soup of a census: how a census is verified.
[[nodiscard]] TAttractor ClassifySoup(const TCensusSetup& aSetup, TRuleNumber aRule, std::uint64_t aSoup);

// The attractor of a cycle of period aPeriod through aState, the cube of
// size 4 on its 24-byte step.
[[nodiscard]] TAttractor AttractorOfCycle(const TCubeStep& aStep, const TCubeState& aState, int aPeriod);
// The same at any size; aStep holds the rules and is left anywhere.
[[nodiscard]] TAttractor AttractorOfCycle(TGridStep& aStep, const TCubeGrid& aState, int aPeriod);

// One line of a census: a rule and one of its attractors (or its soups
// without a cycle), how many soups reached it, the least of them.
struct TCensusEntry {
  TRuleNumber Rule = 0;
  TAttractor Attractor;
  std::uint64_t Count = 0;
  std::uint64_t FirstSoup = 0;

  friend bool operator==(const TCensusEntry&, const TCensusEntry&) = default;
};

// The order of a rule's entries in a census: the commonest first, equal
// counts by code.
void SortRuleEntries(std::span<TCensusEntry> anEntries);

// The state an entry's code names, a state of its cycle: read from the code
// up to size 16, else found again from its first soup. Throws
// std::invalid_argument for an entry without a cycle or a code that does
// not read.
[[nodiscard]] TCubeGrid AttractorGrid(const TCensusSetup& aSetup, const TCensusEntry& anEntry);

// A state of an entry's cycle as a user can watch it come about: the first
// soup run under the entry's rule to the generation where it enters its
// cycle.
struct TEntryCycleState {
  TCubeGrid State;
  std::uint64_t Generation = 0;  // of the soup
};
// Throws std::invalid_argument for an entry without a cycle, and for one
// whose first soup settles into another attractor than the entry names (as
// census verify would find).
[[nodiscard]] TEntryCycleState EntryCycleState(const TCensusSetup& aSetup, const TCensusEntry& anEntry);

struct TCensusRun {
  int Threads = 1;
  TLaneKernel Kernel = BestLaneKernel();
  // Up to size 64: the lanes (else the any-size step, as at larger sizes).
  bool UseLanes = true;
  // Checked between pieces of work; a cancelled run stops without handing
  // over the rule it was in.
  const std::atomic<bool>* Cancel = nullptr;
  // Called on the calling thread with the pairs done, now and then.
  std::function<void(std::uint64_t aDone)> Progress;
};

// Whether a census of this size runs on lanes (when the run's UseLanes is
// on), and so on the run's kernel.
[[nodiscard]] bool CensusRunsOnLanes(int aSize);

// A rule's part of a census: its attractors and its objects.
struct TRuleCensus {
  std::vector<TCensusEntry> Entries;
  std::vector<TObjectEntry> Objects;

  friend bool operator==(const TRuleCensus&, const TRuleCensus&) = default;
};

// Runs the setup's shard (CheckCensusSetup first) and hands over each rule
// that has pairs in it, in rule order, with its entries sorted
// (SortRuleEntries), as soon as its last pair is done. Gives false when
// cancelled.
bool RunCensus(const TCensusSetup& aSetup, const TCensusRun& aRun,
               const std::function<void(std::vector<TCensusEntry>&& anEntries)>& aRuleDone);

// The same with each rule's objects counted too (census_objects.h): each
// soup's cycle separated into objects on the finder of its worker.
bool RunCensusWithObjects(const TCensusSetup& aSetup, const TCensusRun& aRun,
                          const std::function<void(TRuleCensus&& aRule)>& aRuleDone);

// The whole shard's entries at once, without and with objects.
[[nodiscard]] std::vector<TCensusEntry> ComputeCensus(const TCensusSetup& aSetup, const TCensusRun& aRun);
[[nodiscard]] TRuleCensus ComputeCensusWithObjects(const TCensusSetup& aSetup, const TCensusRun& aRun);

// The objects one soup of a census leaves (what verify runs again).
[[nodiscard]] TSoupObjects SoupObjectsOf(const TCensusSetup& aSetup, TRuleNumber aRule, std::uint64_t aSoup);

}  // namespace tevix
