#include "engine/surveys/census_objects.h"

#include <algorithm>
#include <unordered_map>

#include "engine/surveys/objects.h"

namespace tevix {

TSoupObjects ObjectsOfCycle(TObjectFinder& aFinder, const TCubeGrid& aState, int aPeriod) {
  TSoupObjects result;
  if (aPeriod < 1 || !aFinder.Separable()) return result;
  const TObjectSeparation separation = aFinder.FindGreen(aState.GreenWords(), aPeriod);
  result.AllNamed = separation.Separable;
  std::unordered_map<std::string_view, std::size_t> at;
  for (const TLifeObject& object : separation.Objects) {
    if (object.Code.empty()) {
      result.AllNamed = false;
      continue;
    }
    const auto [place, added] = at.try_emplace(object.Code, result.Named.size());
    if (added) result.Named.push_back({object.Class, object.Period, object.Code, 0});
    ++result.Named[place->second].Count;
  }
  return result;
}

TRuleObjectFinder::TRuleObjectFinder() = default;
TRuleObjectFinder::~TRuleObjectFinder() = default;

TObjectFinder& TRuleObjectFinder::For(int aSize, const TCubeRules& aRules) {
  if (!FFinder || FFinder->Size() != aSize || !(FRules == aRules)) {
    FFinder = std::make_unique<TObjectFinder>(aSize, aRules);
    FRules = aRules;
  }
  return *FFinder;
}

void TObjectTally::Add(std::uint64_t aSoup, const TSoupObjects& anObjects) {
  if (!anObjects.AllNamed) {
    FFirstUnnamed = FUnnamed == 0 ? aSoup : std::min(FFirstUnnamed, aSoup);
    ++FUnnamed;
  }
  for (const TSoupObjects::TNamed& named : anObjects.Named) {
    const auto [at, added] =
        FNamed.try_emplace(named.Code, TObjectEntry{0, named.Class, named.Period, named.Code, 0, aSoup});
    at->second.Count += named.Count;
    at->second.FirstSoup = std::min(at->second.FirstSoup, aSoup);
  }
}

std::vector<TObjectEntry> TObjectTally::Entries(TRuleNumber aRule) const {
  std::vector<TObjectEntry> entries;
  entries.reserve(FNamed.size() + 1);
  for (const auto& [code, entry] : FNamed) {
    entries.push_back(entry);
    entries.back().Rule = aRule;
  }
  if (FUnnamed > 0) entries.push_back({aRule, TObjectClass::Unsettled, 0, {}, FUnnamed, FFirstUnnamed});
  SortObjectEntries(entries);
  return entries;
}

void SortObjectEntries(std::vector<TObjectEntry>& anEntries) {
  std::sort(anEntries.begin(), anEntries.end(), [](const TObjectEntry& a, const TObjectEntry& b) {
    if (a.Code.empty() != b.Code.empty()) return b.Code.empty();
    return a.Count != b.Count ? a.Count > b.Count : a.Code < b.Code;
  });
}

}  // namespace tevix
