#include "engine/surveys/atlas.h"

#include <stdexcept>

#include "engine/cube/cube_life.h"
#include "engine/rules/cube_rules.h"
#include "engine/cube/cube_step.h"
#include "engine/grid/cube_world.h"
#include "engine/cycles/cycle_watch.h"
#include "engine/cycles/symmetry.h"
#include "engine/cube/start_up.h"
#include "engine/support/text_utils.h"

namespace tevix {

TAtlasSetup AtlasSetupOf(const TCubeLife& aCube, bool aRedLayer, int aMaxGenerations) {
  TAtlasSetup setup;
  setup.Start = StateOf(aCube);
  setup.RedLayer = aRedLayer;
  const TCubeRules rules = RulesOf(aCube);
  const TRuleNumber green = RuleThatRuns(rules.Green, rules.UseCount8);
  const TRuleNumber red = RuleThatRuns(rules.Red, rules.UseCount8);
  setup.OtherRule = aRedLayer ? green : red;
  setup.CurrentRule = aRedLayer ? red : green;
  setup.UseRedRule = rules.UseRedRule;
  setup.Use1ForMissing = rules.Use1ForMissing;
  setup.UseCount8 = rules.UseCount8;
  setup.MaxGenerations = aMaxGenerations;
  return setup;
}

TAtlasSetup StartUpAtlasSetup(bool aRedLayer, int aMaxGenerations, bool aUseCount8) {
  TCubeLife cube(1);
  cube.SetUseCount8(aUseCount8);
  cube.SetRuleStrGreen(std::string(StartUpRuleGreen));
  cube.SetRuleStrRed(std::string(StartUpRuleRed));
  cube.SetUseRedRule(true);
  cube.SetPattern(StartUpPattern);
  return AtlasSetupOf(cube, aRedLayer, aMaxGenerations);
}

std::vector<TRuleNumber> ShardRules(int aShard, int aShardCount, bool aUseCount8) {
  if (aShardCount < 1 || aShard < 0 || aShard >= aShardCount) throw std::invalid_argument("bad shard");
  std::vector<TRuleNumber> rules;
  const int space = RuleNumberSpace(aUseCount8);
  for (int rule = aShard; rule < space; rule += aShardCount) rules.push_back(static_cast<TRuleNumber>(rule));
  return rules;
}

TAtlas ComputeAtlas(const TAtlasSetup& aSetup, std::span<const TRuleNumber> aRules, const TAtlasRun& aRun) {
  const auto space = static_cast<TRuleNumber>(RuleNumberSpace(aSetup.UseCount8));
  std::vector<TLaneJob> jobs;
  jobs.reserve(aRules.size());
  for (const TRuleNumber rule : aRules) {
    if (rule >= space) throw std::invalid_argument("rule " + std::to_string(rule) + " lies outside the atlas's rules");
    jobs.push_back(aSetup.RedLayer ? TLaneJob{aSetup.Start, aSetup.OtherRule, rule}
                                   : TLaneJob{aSetup.Start, rule, aSetup.OtherRule});
  }
  TLaneCycleOptions options;
  options.UseRedRule = aSetup.UseRedRule;
  options.Use1ForMissing = aSetup.Use1ForMissing;
  options.UseCount8 = aSetup.UseCount8;
  options.MaxGenerations = aSetup.MaxGenerations;
  options.Threads = aRun.Threads;
  options.Kernel = aRun.Kernel;
  options.Cancel = aRun.Cancel;
  options.Progress = aRun.Progress;
  const std::vector<TLaneCycle> found = FindCyclesInLanes(jobs, options);

  TAtlas atlas;
  atlas.Setup = aSetup;
  atlas.Results.resize(static_cast<std::size_t>(RuleNumberSpace(aSetup.UseCount8)));
  for (std::size_t i = 0; i < aRules.size(); ++i) atlas.Results[aRules[i]] = found[i];
  return atlas;
}

TAtlasClass ClassOf(const TLaneCycle& aCycle) {
  switch (aCycle.Verdict) {
    case TLaneVerdict::NotRun:
      return TAtlasClass::NotRun;
    case TLaneVerdict::NoCycle:
      return TAtlasClass::NoCycle;
    case TLaneVerdict::Cycle:
      break;
  }
  if (aCycle.State.Empty()) return TAtlasClass::Empty;
  if (aCycle.Period == 1) return TAtlasClass::StillLife;
  return aCycle.Period == 2 ? TAtlasClass::Period2 : TAtlasClass::LongerPeriod;
}

std::string_view AtlasClassName(TAtlasClass aClass) {
  switch (aClass) {
    case TAtlasClass::NotRun:
      return "not computed";
    case TAtlasClass::Empty:
      return "empty";
    case TAtlasClass::StillLife:
      return "still life";
    case TAtlasClass::Period2:
      return "period 2";
    case TAtlasClass::LongerPeriod:
      return "longer period";
    case TAtlasClass::NoCycle:
      return "no cycle";
  }
  return "";
}

std::string VerdictText(const TLaneCycle& aCycle, int aMaxGenerations) {
  const TAtlasClass kind = ClassOf(aCycle);
  switch (kind) {
    case TAtlasClass::NotRun:
      return std::string(AtlasClassName(kind));
    case TAtlasClass::NoCycle:
      return std::string(AtlasClassName(kind)) + " within " + GroupedNumber(aMaxGenerations) + " generations";
    case TAtlasClass::Empty:
    case TAtlasClass::StillLife:
      return std::string(AtlasClassName(kind)) + " from generation " + GroupedNumber(aCycle.Start);
    case TAtlasClass::Period2:
    case TAtlasClass::LongerPeriod:
      break;
  }
  return "period " + GroupedNumber(aCycle.Period) + " from generation " + GroupedNumber(aCycle.Start);
}

}  // namespace tevix

namespace tevix {

std::string VerdictText(const TAtlasSetup& aSetup, TRuleNumber aRule, const TLaneCycle& aCycle) {
  const TAtlasClass kind = ClassOf(aCycle);
  if (kind != TAtlasClass::Period2 && kind != TAtlasClass::LongerPeriod) return VerdictText(aCycle, aSetup.MaxGenerations);
  const TRuleNumber green = aSetup.RedLayer ? aSetup.OtherRule : aRule;
  const TRuleNumber red = aSetup.RedLayer ? aRule : aSetup.OtherRule;
  TCubeSetup setup;
  setup.Green = RuleFromNumber(green);
  setup.Red = RuleFromNumber(red);
  setup.UseRedRule = aSetup.UseRedRule;
  setup.Use1ForMissing = aSetup.Use1ForMissing;
  setup.UseCount8 = aSetup.UseCount8;
  setup.Count8Green = green & Count8Bits;
  setup.Count8Red = red & Count8Bits;
  const TCubeStep step(setup);
  // The state comes back moved after the least such number of generations,
  // which divides the full period.
  const auto period = static_cast<std::uint64_t>(aCycle.Period);
  TCubeState state = aCycle.State;
  std::uint64_t stepped = 0;
  for (std::uint64_t sooner = 1; sooner < period; ++sooner) {
    if (period % sooner != 0) continue;
    state = step.Advance(state, sooner - stepped);
    stepped = sooner;
    const int symmetry = SymmetryBetween(aCycle.State, state);
    if (symmetry > 0)
      return CycleWords(period, sooner, symmetry, false) + ", from generation " + GroupedNumber(aCycle.Start);
  }
  return VerdictText(aCycle, aSetup.MaxGenerations);
}

}  // namespace tevix
