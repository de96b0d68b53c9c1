#pragma once
// The rule atlas: every one of a layer's 65,536 rules run from one start
// state to its first repeat, the other layer's rule and the options fixed;
// with "count 8" on, all 262,144 (rule_number.h). Shared by the runner (CSV
// and PNG) and the window (the clickable map).

#include <atomic>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lanes/lane_cycles.h"

namespace tevix {

struct TAtlasSetup {
  TCubeState Start;
  bool RedLayer = false;      // whose rules the atlas runs
  TRuleNumber OtherRule = 0;  // the rule of the other layer
  bool UseRedRule = true;
  bool Use1ForMissing = false;
  bool UseCount8 = false;       // the rules of the space with count 8
  int MaxGenerations = 100000;  // at least 1
  TRuleNumber CurrentRule = 0;  // the layer's own rule now (as it runs), to mark on a map

  friend bool operator==(const TAtlasSetup&, const TAtlasSetup&) = default;
};

class TCubeLife;
// The setup of a cube as it stands: its state, rules and options.
[[nodiscard]] TAtlasSetup AtlasSetupOf(const TCubeLife& aCube, bool aRedLayer, int aMaxGenerations = 100000);
// The setup of the cube the program starts with.
[[nodiscard]] TAtlasSetup StartUpAtlasSetup(bool aRedLayer = false, int aMaxGenerations = 100000,
                                            bool aUseCount8 = false);

// The map's colours stand for these.
enum class TAtlasClass { NotRun, Empty, StillLife, Period2, LongerPeriod, NoCycle };

// One result per rule number of the setup's space; rules not run stay NotRun.
struct TAtlas {
  TAtlasSetup Setup;
  std::vector<TLaneCycle> Results = std::vector<TLaneCycle>(RuleNumberCount);

  [[nodiscard]] const TLaneCycle& At(TRuleNumber aRule) const { return Results[aRule]; }
};

// The rules r of the space (RuleNumberSpace) with r mod aShardCount = aShard,
// ascending.
[[nodiscard]] std::vector<TRuleNumber> ShardRules(int aShard, int aShardCount, bool aUseCount8 = false);

struct TAtlasRun {
  int Threads = 1;
  TLaneKernel Kernel = BestLaneKernel();
  const std::atomic<bool>* Cancel = nullptr;
  std::function<void(int aDone)> Progress;  // on the calling thread
};

// Runs aRules, all of the setup's space (std::invalid_argument else); a
// cancelled run leaves the rules it did not finish NotRun.
[[nodiscard]] TAtlas ComputeAtlas(const TAtlasSetup& aSetup, std::span<const TRuleNumber> aRules,
                                  const TAtlasRun& aRun);

[[nodiscard]] TAtlasClass ClassOf(const TLaneCycle& aCycle);
// The class's name, the one every legend, summary and verdict uses:
// "not computed", "empty", "still life", "period 2", "longer period",
// "no cycle".
[[nodiscard]] std::string_view AtlasClassName(TAtlasClass aClass);
// "period 2 from generation 118", "still life from generation 42,321",
// "empty from generation 7", "no cycle within 100,000 generations",
// "not computed".
[[nodiscard]] std::string VerdictText(const TLaneCycle& aCycle, int aMaxGenerations);
// The same for rule aRule of aSetup, with how a cycle comes back sooner,
// turned or mirrored, after its full period (cycle_watch.h's words): "period
// 2, each generation the one before reflected, from generation 0". Steps
// the cycle once round.
[[nodiscard]] std::string VerdictText(const TAtlasSetup& aSetup, TRuleNumber aRule, const TLaneCycle& aCycle);

}  // namespace tevix
