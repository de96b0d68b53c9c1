#include "engine/surveys/census.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "engine/surveys/census_code.h"
#include "engine/surveys/objects.h"
#include "engine/cycles/grid_cycles.h"
#include "engine/cycles/grid_symmetry.h"
#include "engine/grid/grid_encoding.h"
#include "engine/lanes/lane_cycles.h"
#include "engine/soups/soup_cycles.h"
#include "engine/soups/soup_lanes.h"
#include "engine/cycles/symmetry.h"
#include "engine/rules/rule_text.h"
#include "engine/support/worker_pool.h"

namespace tevix {

namespace {

constexpr std::string_view ClassNames[CensusClassCount] = {"empty", "still", "oscillator", "turned", "none"};

// Pairs below aEnd that shard aShard of aCount takes.
std::uint64_t PairsBelow(std::uint64_t aEnd, int aShard, int aCount) {
  const auto shard = static_cast<std::uint64_t>(aShard);
  return aEnd > shard ? (aEnd - shard - 1) / static_cast<std::uint64_t>(aCount) + 1 : 0;
}

// The class of a cycle, the code and counts from its least state.
TAttractor Classified(int aPeriod, int aSymmetricPeriod, bool anEmpty) {
  TAttractor attractor;
  attractor.Period = aPeriod;
  if (aPeriod == 1) {
    attractor.Class = anEmpty ? TCensusClass::Empty : TCensusClass::Still;
  } else if (aSymmetricPeriod < aPeriod) {
    attractor.Class = TCensusClass::Turned;
    attractor.SymmetricPeriod = aSymmetricPeriod;
  } else {
    attractor.Class = TCensusClass::Oscillator;
  }
  return attractor;
}

// An attractor with the least state of its cycle, at any size, and where
// the run from a start entered the cycle.
struct TFound {
  TAttractor Attractor;
  TCubeGrid Least;
  TCubeGrid Entered;
  std::uint64_t Generation = 0;
};

TFound FindAttractor(TGridStep& aStep, const TCubeGrid& aState, int aPeriod) {
  const auto least = [](const TCubeGrid& aGrid) {
    const TGridImages images(aGrid);
    return images.Image(images.Least());
  };
  const TCubeGrid first = least(aState);
  TCubeGrid best = first;
  int symmetricPeriod = 0;
  aStep.Load(aState);
  for (int k = 1; k < aPeriod; ++k) {
    aStep.Step();
    const TCubeGrid image = least(aStep.State());
    if (symmetricPeriod == 0 && image == first) symmetricPeriod = k;
    if (EncodingLess(image, best)) best = image;
  }
  TFound found;
  found.Attractor = Classified(aPeriod, symmetricPeriod == 0 ? aPeriod : symmetricPeriod, best.Empty());
  found.Least = std::move(best);
  TAttractor& attractor = found.Attractor;
  if (attractor.Class == TCensusClass::Turned) {
    aStep.Load(found.Least);
    aStep.Advance(static_cast<std::uint64_t>(attractor.SymmetricPeriod));
    attractor.Symmetry = SymmetryBetween(found.Least, aStep.State());
  }
  attractor.Green = found.Least.GreenCount();
  attractor.Red = found.Least.RedCount();
  attractor.Code = CensusCode(found.Least);
  return found;
}

std::optional<TFound> FindStateAttractor(const TCubeRules& aRules, const TCubeGrid& aStart, int aMaxGenerations) {
  const TGridStepOptions options{BestLaneKernel(), 1};
  const TGridSetup setup{aRules, aStart};
  TCycleLimits limits;
  limits.MaxGenerations = static_cast<std::uint64_t>(aMaxGenerations);
  const std::optional<TCycle> cycle = FindCycle(setup, limits, options);
  if (!cycle) return std::nullopt;
  TGridStep step(aStart.Size(), options);
  step.SetRules(aRules);
  step.Load(aStart);
  step.Advance(cycle->Start);
  TCubeGrid entered = step.State();
  TFound found = FindAttractor(step, entered, static_cast<int>(cycle->Period));
  found.Entered = std::move(entered);
  found.Generation = cycle->Start;
  return found;
}

std::optional<TFound> FindSoupAttractor(const TCensusSetup& aSetup, TRuleNumber aRule, std::uint64_t aSoup) {
  return FindStateAttractor(CensusRules(aSetup, aRule), CensusSoup(aSetup, aSoup), aSetup.MaxGenerations);
}

TCubeSetup CubeSetupOf(const TCubeRules& aRules) {
  TCubeSetup setup;
  setup.Green = RuleFromNumber(aRules.Green);
  setup.Red = RuleFromNumber(aRules.Red);
  setup.Count8Green = aRules.Green & Count8Bits;
  setup.Count8Red = aRules.Red & Count8Bits;
  setup.UseCount8 = aRules.UseCount8;
  setup.UseRedRule = aRules.UseRedRule;
  setup.Use1ForMissing = aRules.Use1ForMissing;
  return setup;
}

using TRuleDone = std::function<void(TRuleCensus&& aRule)>;

// Runs pieces on the shared pool and passes on the first exception.
void RunPieces(int aCount, int aThreads, const std::function<void(int)>& aPiece) {
  std::mutex mutex;
  std::exception_ptr failure;
  TWorkerPool::Shared().Run(aCount, aThreads, [&](int aPieceIndex) {
    try {
      aPiece(aPieceIndex);
    } catch (...) {
      const std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
}

// The pairs of one shard, in order, with their rules and soups.
class TShardPairs {
 public:
  explicit TShardPairs(const TCensusSetup& aSetup) : FSetup(aSetup), FCount(ShardPairCount(aSetup)) {}
  [[nodiscard]] std::uint64_t Count() const { return FCount; }
  [[nodiscard]] std::uint64_t Pair(std::uint64_t anIndex) const {
    return static_cast<std::uint64_t>(FSetup.Shard) + anIndex * static_cast<std::uint64_t>(FSetup.ShardCount);
  }
  [[nodiscard]] std::uint64_t RuleIndex(std::uint64_t anIndex) const { return Pair(anIndex) / FSetup.Soups; }
  [[nodiscard]] TRuleNumber Rule(std::uint64_t anIndex) const {
    return FSetup.FirstRule + static_cast<TRuleNumber>(RuleIndex(anIndex));
  }
  [[nodiscard]] std::uint64_t Soup(std::uint64_t anIndex) const { return Pair(anIndex) % FSetup.Soups; }

 private:
  const TCensusSetup& FSetup;
  std::uint64_t FCount;
};

// The soups of the cube of size 4, made once when there are not too many.
class TSoupStates {
 public:
  // aKeep: make them now (for the lanes, which run the cube of size 4).
  TSoupStates(const TCensusSetup& aSetup, bool aKeep) : FSetup(aSetup) {
    constexpr std::uint64_t MostKept = std::uint64_t{1} << 20;
    if (aKeep && aSetup.Soups <= MostKept) {
      FStates.reserve(static_cast<std::size_t>(aSetup.Soups));
      for (std::uint64_t s = 0; s < aSetup.Soups; ++s) FStates.push_back(StateFromGrid(CensusSoup(aSetup, s)));
    }
  }
  [[nodiscard]] TCubeState operator()(std::uint64_t aSoup) const {
    return FStates.empty() ? StateFromGrid(CensusSoup(FSetup, aSoup)) : FStates[static_cast<std::size_t>(aSoup)];
  }

 private:
  const TCensusSetup& FSetup;
  std::vector<TCubeState> FStates;
};

// The attractors of pairs [aBegin, aBegin + aResults.size()) on the lanes;
// false when cancelled.
bool RunOnLanes(const TCensusSetup& aSetup, const TCensusRun& aRun, const TShardPairs& aPairs,
                const TSoupStates& aSoups, std::uint64_t aBegin, std::vector<TAttractor>& aResults,
                std::vector<TSoupObjects>* anObjects, const std::function<void(std::uint64_t)>& aProgress) {
  std::vector<TLaneJob> jobs(aResults.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const TRuleNumber rule = aPairs.Rule(aBegin + i);
    const TCubeState soup = aSoups(aPairs.Soup(aBegin + i));
    jobs[i] = aSetup.RedLayer ? TLaneJob{soup, aSetup.OtherRule, rule} : TLaneJob{soup, rule, aSetup.OtherRule};
  }
  TLaneCycleOptions options;
  options.UseRedRule = aSetup.UseRedRule;
  options.Use1ForMissing = aSetup.Use1ForMissing;
  options.UseCount8 = aSetup.UseCount8;
  options.MaxGenerations = aSetup.MaxGenerations;
  options.Threads = aRun.Threads;
  options.Kernel = aRun.Kernel;
  options.Cancel = aRun.Cancel;
  if (aProgress) options.Progress = [&](int aDone) { aProgress(static_cast<std::uint64_t>(aDone)); };
  const std::vector<TLaneCycle> cycles = FindCyclesInLanes(jobs, options);
  if (aRun.Cancel != nullptr && aRun.Cancel->load()) return false;

  // Cycles are short on the whole: pieces of many pairs.
  constexpr std::size_t PieceSize = 256;
  const auto pieces = static_cast<int>((jobs.size() + PieceSize - 1) / PieceSize);
  RunPieces(pieces, aRun.Threads, [&](int aPiece) {
    const std::size_t end = std::min(jobs.size(), (static_cast<std::size_t>(aPiece) + 1) * PieceSize);
    TRuleObjectFinder finder;
    for (std::size_t i = static_cast<std::size_t>(aPiece) * PieceSize; i < end; ++i) {
      if (cycles[i].Verdict != TLaneVerdict::Cycle) continue;
      const TCubeRules rules = CensusRules(aSetup, aPairs.Rule(aBegin + i));
      const TCubeStep step(CubeSetupOf(rules));
      aResults[i] = AttractorOfCycle(step, cycles[i].State, cycles[i].Period);
      if (anObjects != nullptr)
        (*anObjects)[i] = ObjectsOfCycle(finder.For(aSetup.Size, rules), GridFromState(cycles[i].State),
                                         cycles[i].Period);
    }
  });
  return true;
}

// The rules of a shard, their attractors tallied as their soups come in,
// in any order, and handed over in rule order once complete.
class TRuleTallies {
 public:
  TRuleTallies(const TCensusSetup& aSetup, const TShardPairs& aPairs, const TRuleDone& aRuleDone)
      : FSetup(aSetup), FRuleDone(aRuleDone), FNext(aPairs.Count() > 0 ? aPairs.RuleIndex(0) : 0) {}

  // Thread-safe.
  void Add(std::uint64_t aRuleIndex, TRuleNumber aRule, std::uint64_t aSoup, const TAttractor& anAttractor,
           const TSoupObjects* anObjects) {
    const std::lock_guard lock(FMutex);
    TTally& tally = FTallies[aRuleIndex];
    if (anObjects != nullptr) {
      tally.CountsObjects = true;
      tally.Objects.Add(aSoup, *anObjects);
    }
    const auto [at, added] = tally.Entries.try_emplace(anAttractor.Code, TCensusEntry{aRule, anAttractor, 0, aSoup});
    ++at->second.Count;
    at->second.FirstSoup = std::min(at->second.FirstSoup, aSoup);
    ++tally.Soups;
  }

  // Hands over the complete rules that no earlier rule holds back; on the
  // calling thread, one at a time.
  void HandOver() {
    while (true) {
      TRuleCensus rule;
      std::vector<TCensusEntry>& entries = rule.Entries;
      {
        const std::lock_guard lock(FMutex);
        const auto at = FTallies.find(FNext);
        if (at == FTallies.end() || at->second.Soups < ShardSoupsOfRule(FSetup, FNext)) return;
        entries.reserve(at->second.Entries.size());
        for (auto& [code, entry] : at->second.Entries) entries.push_back(std::move(entry));
        if (at->second.CountsObjects) rule.Objects = at->second.Objects.Entries(entries.front().Rule);
        FTallies.erase(at);
        // The next rule with pairs in the shard.
        const std::uint64_t rules = CensusRuleCount(FSetup);
        do ++FNext;
        while (FNext < rules && ShardSoupsOfRule(FSetup, FNext) == 0);
      }
      SortRuleEntries(entries);
      FRuleDone(std::move(rule));
    }
  }

 private:
  struct TTally {
    std::unordered_map<std::string, TCensusEntry> Entries;
    TObjectTally Objects;
    bool CountsObjects = false;
    std::uint64_t Soups = 0;
  };
  const TCensusSetup& FSetup;
  const TRuleDone& FRuleDone;
  std::mutex FMutex;
  std::map<std::uint64_t, TTally> FTallies;  // by rule index
  std::uint64_t FNext;                       // the rule to hand over next
};

// The shard's pairs on the soup lanes; false when cancelled.
bool RunOnSoupLanes(const TCensusSetup& aSetup, const TCensusRun& aRun, const TShardPairs& aPairs, bool anObjects,
                    const TRuleDone& aRuleDone) {
  TRuleTallies tallies(aSetup, aPairs, aRuleDone);
  TSoupCycleOptions options;
  options.Size = aSetup.Size;
  options.MaxGenerations = aSetup.MaxGenerations;
  options.Threads = std::max(1, aRun.Threads);
  options.Kernel = aRun.Kernel;
  options.Cancel = aRun.Cancel;
  options.Progress = [&](std::uint64_t aDone) {
    tallies.HandOver();
    if (aRun.Progress) aRun.Progress(aDone);
  };
  // Each worker walks its cycles on a step of its own.
  std::vector<std::unique_ptr<TGridStep>> steps(static_cast<std::size_t>(options.Threads));
  std::vector<TRuleObjectFinder> finders(static_cast<std::size_t>(options.Threads));
  TSoupWork work;
  work.Count = aPairs.Count();
  work.Rules = [&](std::uint64_t anIndex) { return CensusRules(aSetup, aPairs.Rule(anIndex)); };
  work.Start = [&](std::uint64_t anIndex) { return CensusSoup(aSetup, aPairs.Soup(anIndex)); };
  work.Finished = [&](int aWorker, std::uint64_t anIndex, TSoupCycle&& aCycle) {
    TAttractor attractor;
    TSoupObjects objects;
    if (aCycle.Found) {
      const TCubeRules rules = CensusRules(aSetup, aPairs.Rule(anIndex));
      std::unique_ptr<TGridStep>& step = steps[static_cast<std::size_t>(aWorker)];
      if (!step) step = std::make_unique<TGridStep>(aSetup.Size, TGridStepOptions{aRun.Kernel, 1});
      step->SetRules(rules);
      attractor = AttractorOfCycle(*step, aCycle.State, static_cast<int>(aCycle.Period));
      if (anObjects)
        objects = ObjectsOfCycle(finders[static_cast<std::size_t>(aWorker)].For(aSetup.Size, rules), aCycle.State,
                                 static_cast<int>(aCycle.Period));
    }
    tallies.Add(aPairs.RuleIndex(anIndex), aPairs.Rule(anIndex), aPairs.Soup(anIndex), attractor,
                anObjects ? &objects : nullptr);
  };
  if (!FindSoupCycles(work, options)) return false;
  tallies.HandOver();
  return true;
}

}  // namespace

std::string_view CensusClassName(TCensusClass aClass) { return ClassNames[static_cast<std::size_t>(aClass)]; }

std::optional<TCensusClass> CensusClassFrom(std::string_view aName) {
  if (aName == "mover") return TCensusClass::Turned;  // as older files say
  for (int c = 0; c < CensusClassCount; ++c)
    if (ClassNames[c] == aName) return static_cast<TCensusClass>(c);
  return std::nullopt;
}

void CheckCensusSetup(const TCensusSetup& aSetup) {
  const auto refuse = [](const std::string& aWhy) { throw std::invalid_argument(aWhy); };
  if (!IsValidCubeSize(aSetup.Size))
    refuse("the cube size " + std::to_string(aSetup.Size) + " is not an even number from " +
           std::to_string(MinCubeSize) + " to " + std::to_string(MaxCubeSize));
  const auto space = static_cast<TRuleNumber>(RuleNumberSpace(aSetup.UseCount8));
  if (aSetup.FirstRule > aSetup.LastRule || aSetup.LastRule >= space)
    refuse("the rules " + std::to_string(aSetup.FirstRule) + " to " + std::to_string(aSetup.LastRule) +
           " are not a range of the layer's rules 0 to " + std::to_string(space - 1));
  if (aSetup.OtherRule >= space) refuse("the other layer's rule " + std::to_string(aSetup.OtherRule) + " is no rule");
  if (aSetup.Soups < 1) refuse("a census needs at least one soup");
  if (!(aSetup.Density >= 0 && aSetup.Density <= 1)) refuse("the density must lie from 0 to 1");
  if (aSetup.MaxGenerations < 1) refuse("the generation limit must be at least 1");
  if (aSetup.ShardCount < 1 || aSetup.Shard < 0 || aSetup.Shard >= aSetup.ShardCount)
    refuse("shard " + std::to_string(aSetup.Shard) + '/' + std::to_string(aSetup.ShardCount) +
           " is not one of N shards 0 to N - 1");
  if (aSetup.RedLayer && !aSetup.UseRedRule) refuse("the red layer's rules do not run with the red rule off");
  if (CensusRuleCount(aSetup) > (std::uint64_t{1} << 62) / aSetup.Soups)
    refuse("more than 2^62 pairs of rule and soup");
}

std::uint64_t CensusRuleCount(const TCensusSetup& aSetup) {
  return aSetup.LastRule >= aSetup.FirstRule ? std::uint64_t{aSetup.LastRule} - aSetup.FirstRule + 1 : 0;
}

std::uint64_t CensusPairCount(const TCensusSetup& aSetup) { return CensusRuleCount(aSetup) * aSetup.Soups; }

std::uint64_t ShardPairCount(const TCensusSetup& aSetup) {
  return PairsBelow(CensusPairCount(aSetup), aSetup.Shard, aSetup.ShardCount);
}

std::uint64_t ShardSoupsOfRule(const TCensusSetup& aSetup, std::uint64_t aRuleIndex) {
  const std::uint64_t begin = aRuleIndex * aSetup.Soups;
  return PairsBelow(begin + aSetup.Soups, aSetup.Shard, aSetup.ShardCount) -
         PairsBelow(begin, aSetup.Shard, aSetup.ShardCount);
}

TCubeRules CensusRules(const TCensusSetup& aSetup, TRuleNumber aRule) {
  TCubeRules rules;
  rules.Green = aSetup.RedLayer ? aSetup.OtherRule : aRule;
  rules.Red = aSetup.RedLayer ? aRule : aSetup.OtherRule;
  rules.UseRedRule = aSetup.UseRedRule;
  rules.Use1ForMissing = aSetup.Use1ForMissing;
  rules.UseCount8 = aSetup.UseCount8;
  return rules;
}

TCubeGrid CensusSoup(const TCensusSetup& aSetup, std::uint64_t aSoup) {
  return RandomSoup(aSetup.Size, aSetup.Seed, aSoup, aSetup.Density);
}

TAttractor ClassifyState(const TCubeRules& aRules, const TCubeGrid& aStart, int aMaxGenerations) {
  std::optional<TFound> found = FindStateAttractor(aRules, aStart, aMaxGenerations);
  return found ? std::move(found->Attractor) : TAttractor{};
}

TAttractor ClassifySoup(const TCensusSetup& aSetup, TRuleNumber aRule, std::uint64_t aSoup) {
  std::optional<TFound> found = FindSoupAttractor(aSetup, aRule, aSoup);
  return found ? std::move(found->Attractor) : TAttractor{};
}

TAttractor AttractorOfCycle(const TCubeStep& aStep, const TCubeState& aState, int aPeriod) {
  const TFlatState first = LeastImage(aState);
  TFlatState best = first;
  int symmetricPeriod = 0;
  TCubeState x = aState;
  for (int k = 1; k < aPeriod; ++k) {
    x = aStep(x);
    const TFlatState image = LeastImage(x);
    if (symmetricPeriod == 0 && image == first) symmetricPeriod = k;
    if (image < best) best = image;
  }
  TAttractor attractor =
      Classified(aPeriod, symmetricPeriod == 0 ? aPeriod : symmetricPeriod, best.Empty());
  if (attractor.Class == TCensusClass::Turned) {
    const TCubeState least = StateOfFlat(best);
    attractor.Symmetry =
        SymmetryBetween(least, aStep.Advance(least, static_cast<std::uint64_t>(attractor.SymmetricPeriod)));
  }
  attractor.Green = best.GreenCount();
  attractor.Red = best.RedCount();
  attractor.Code = FlatStateHex(best);
  return attractor;
}

TAttractor AttractorOfCycle(TGridStep& aStep, const TCubeGrid& aState, int aPeriod) {
  return FindAttractor(aStep, aState, aPeriod).Attractor;
}

void SortRuleEntries(std::span<TCensusEntry> anEntries) {
  std::sort(anEntries.begin(), anEntries.end(), [](const TCensusEntry& a, const TCensusEntry& b) {
    return a.Count != b.Count ? a.Count > b.Count : a.Attractor.Code < b.Attractor.Code;
  });
}

TCubeGrid AttractorGrid(const TCensusSetup& aSetup, const TCensusEntry& anEntry) {
  const TAttractor& attractor = anEntry.Attractor;
  if (attractor.Class == TCensusClass::None) throw std::invalid_argument("soups without a cycle have no attractor");
  if (aSetup.Size <= LargestHexCodeSize) {
    const std::string& code = attractor.Code;
    if (code.size() != CensusCodeLength(aSetup.Size))
      throw std::invalid_argument("the code has " + std::to_string(code.size()) + " digits, not " +
                                  std::to_string(CensusCodeLength(aSetup.Size)));
    std::vector<std::uint8_t> bytes(code.size() / 2);
    const auto digit = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      throw std::invalid_argument("the code holds a character that is no hex digit");
    };
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<std::uint8_t>(digit(code[2 * i]) * 16 + digit(code[2 * i + 1]));
    return GridFromEncoding(bytes, aSetup.Size);
  }
  std::optional<TFound> found = FindSoupAttractor(aSetup, anEntry.Rule, anEntry.FirstSoup);
  if (!found || found->Attractor.Code != attractor.Code)
    throw std::invalid_argument("soup " + std::to_string(anEntry.FirstSoup) + " of rule " +
                                std::to_string(anEntry.Rule) + " does not settle into code " + attractor.Code);
  return std::move(found->Least);
}

TEntryCycleState EntryCycleState(const TCensusSetup& aSetup, const TCensusEntry& anEntry) {
  if (anEntry.Attractor.Class == TCensusClass::None)
    throw std::invalid_argument("soups without a cycle have no state to show");
  // The check census verify makes of the entry.
  std::optional<TFound> found = FindSoupAttractor(aSetup, anEntry.Rule, anEntry.FirstSoup);
  if (!found || !(found->Attractor == anEntry.Attractor))
    throw std::invalid_argument("soup " + std::to_string(anEntry.FirstSoup) + " of rule " +
                                std::to_string(anEntry.Rule) + " does not settle into code " +
                                anEntry.Attractor.Code);
  return {std::move(found->Entered), found->Generation};
}

bool CensusRunsOnLanes(int aSize) { return aSize <= LargestSoupLaneSize; }

namespace {

// The shard's pairs, each rule handed over with its objects when
// anObjects.
bool RunShard(const TCensusSetup& aSetup, const TCensusRun& aRun, bool anObjects, const TRuleDone& aRuleDone) {
  CheckCensusSetup(aSetup);
  const TShardPairs pairs(aSetup);
  if (aRun.UseLanes && aSetup.Size != DefaultCubeSize && CensusRunsOnLanes(aSetup.Size))
    return RunOnSoupLanes(aSetup, aRun, pairs, anObjects, aRuleDone);
  const bool lanes = aRun.UseLanes && aSetup.Size == DefaultCubeSize;
  const TSoupStates soups(aSetup, lanes);
  const int threads = std::max(1, aRun.Threads);
  // Lanes want many pairs in flight; soups of larger cubes report progress
  // a few at a time.
  const std::uint64_t chunk = lanes ? std::uint64_t{1} << 16 : static_cast<std::uint64_t>(threads) * 4;
  const auto cancelled = [&] { return aRun.Cancel != nullptr && aRun.Cancel->load(); };

  std::unordered_map<std::string, TCensusEntry> tally;
  TObjectTally objectTally;
  std::uint64_t tallyRule = std::numeric_limits<std::uint64_t>::max();
  const auto handOver = [&] {
    if (tally.empty()) return;
    TRuleCensus rule;
    rule.Entries.reserve(tally.size());
    for (auto& [code, entry] : tally) rule.Entries.push_back(std::move(entry));
    tally.clear();
    SortRuleEntries(rule.Entries);
    if (anObjects) rule.Objects = objectTally.Entries(rule.Entries.front().Rule);
    objectTally = {};
    aRuleDone(std::move(rule));
  };

  std::vector<TAttractor> attractors;
  std::vector<TSoupObjects> objects;
  for (std::uint64_t begin = 0; begin < pairs.Count(); begin += chunk) {
    if (cancelled()) return false;
    const auto count = static_cast<std::size_t>(std::min(chunk, pairs.Count() - begin));
    attractors.assign(count, TAttractor{});
    objects.assign(anObjects ? count : 0, TSoupObjects{});
    if (lanes) {
      std::function<void(std::uint64_t)> progress;
      if (aRun.Progress) progress = [&](std::uint64_t aDone) { aRun.Progress(begin + aDone); };
      if (!RunOnLanes(aSetup, aRun, pairs, soups, begin, attractors, anObjects ? &objects : nullptr, progress))
        return false;
    } else {
      RunPieces(static_cast<int>(count), threads, [&](int i) {
        if (cancelled()) return;
        const std::uint64_t index = begin + static_cast<std::uint64_t>(i);
        const auto at = static_cast<std::size_t>(i);
        const std::optional<TFound> found = FindSoupAttractor(aSetup, pairs.Rule(index), pairs.Soup(index));
        if (!found) return;
        attractors[at] = found->Attractor;
        if (anObjects) {
          TObjectFinder finder(aSetup.Size, CensusRules(aSetup, pairs.Rule(index)));
          objects[at] = ObjectsOfCycle(finder, found->Entered, found->Attractor.Period);
        }
      });
      if (cancelled()) return false;
      if (aRun.Progress) aRun.Progress(begin + count);
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t index = begin + i;
      if (pairs.RuleIndex(index) != tallyRule) {
        handOver();
        tallyRule = pairs.RuleIndex(index);
      }
      TAttractor& attractor = attractors[i];
      const auto [at, added] =
          tally.try_emplace(attractor.Code, TCensusEntry{pairs.Rule(index), attractor, 0, pairs.Soup(index)});
      ++at->second.Count;
      if (anObjects) objectTally.Add(pairs.Soup(index), objects[i]);
    }
  }
  handOver();
  return true;
}

}  // namespace

bool RunCensus(const TCensusSetup& aSetup, const TCensusRun& aRun,
               const std::function<void(std::vector<TCensusEntry>&& anEntries)>& aRuleDone) {
  return RunShard(aSetup, aRun, false, [&](TRuleCensus&& aRule) { aRuleDone(std::move(aRule.Entries)); });
}

bool RunCensusWithObjects(const TCensusSetup& aSetup, const TCensusRun& aRun,
                          const std::function<void(TRuleCensus&& aRule)>& aRuleDone) {
  return RunShard(aSetup, aRun, true, aRuleDone);
}

std::vector<TCensusEntry> ComputeCensus(const TCensusSetup& aSetup, const TCensusRun& aRun) {
  std::vector<TCensusEntry> all;
  (void)RunCensus(aSetup, aRun, [&](std::vector<TCensusEntry>&& anEntries) {
    all.insert(all.end(), std::make_move_iterator(anEntries.begin()), std::make_move_iterator(anEntries.end()));
  });
  return all;
}

TRuleCensus ComputeCensusWithObjects(const TCensusSetup& aSetup, const TCensusRun& aRun) {
  TRuleCensus all;
  (void)RunCensusWithObjects(aSetup, aRun, [&](TRuleCensus&& aRule) {
    all.Entries.insert(all.Entries.end(), std::make_move_iterator(aRule.Entries.begin()),
                       std::make_move_iterator(aRule.Entries.end()));
    all.Objects.insert(all.Objects.end(), std::make_move_iterator(aRule.Objects.begin()),
                       std::make_move_iterator(aRule.Objects.end()));
  });
  return all;
}

TSoupObjects SoupObjectsOf(const TCensusSetup& aSetup, TRuleNumber aRule, std::uint64_t aSoup) {
  const std::optional<TFound> found = FindSoupAttractor(aSetup, aRule, aSoup);
  if (!found) return {};
  TObjectFinder finder(aSetup.Size, CensusRules(aSetup, aRule));
  return ObjectsOfCycle(finder, found->Entered, found->Attractor.Period);
}

std::pair<TRuleNumber, TRuleNumber> CensusRuleRange(std::string_view aText, bool aUseCount8) {
  const auto got = [aText] { return " (got \"" + std::string(aText) + "\")"; };
  const auto whole = [](std::string_view aPart) -> std::optional<std::uint64_t> {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(aPart.data(), aPart.data() + aPart.size(), value);
    if (aPart.empty() || error != std::errc() || end != aPart.data() + aPart.size()) return std::nullopt;
    return value;
  };
  const auto last = static_cast<TRuleNumber>(RuleNumberSpace(aUseCount8) - 1);
  if (aText == "all") return {0, last};
  const std::size_t dash = aText.find('-');
  if (const std::optional<std::uint64_t> first = whole(aText.substr(0, dash))) {
    const std::optional<std::uint64_t> end = dash == std::string_view::npos ? first : whole(aText.substr(dash + 1));
    if (!end || *first > *end || *end > last)
      throw std::invalid_argument("--rules needs rule numbers A-B with A <= B <= " + std::to_string(last) + got());
    return {static_cast<TRuleNumber>(*first), static_cast<TRuleNumber>(*end)};
  }
  const TRuleText rule = ParseRuleText(aText, aUseCount8);
  if (!rule.Parses()) throw std::invalid_argument("--rules: " + rule.Error);
  if (rule.NeedsCount8 && !aUseCount8)
    throw std::invalid_argument("--rules " + std::string(aText) + " needs \"count 8\" on: give --count8");
  const TRuleNumber number = RuleThatRuns(rule.Number, aUseCount8);
  return {number, number};
}

}  // namespace tevix
