#pragma once
// What a census counts of Life objects (objects.h): every soup that settles
// into a cycle is separated into objects in a state of that cycle, and a
// rule's objects are counted by code over all its soups, each with the
// first soup that left it. Soups that leave something without a name (no
// cycle within the limit, an unsettled object, or a rule under which empty
// space comes to life) name nothing: they are counted apart, so that a rule's
// soups less those are the soups that left only named objects (or nothing).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/grid/cube_grid.h"
#include "engine/rules/cube_rules.h"
#include "engine/rules/rule_number.h"
#include "engine/surveys/object_codes.h"

namespace tevix {

class TObjectFinder;

// One line of a rule's objects: a code, its class and period, the objects
// of that code over the rule's soups and the least soup that left one. The
// rule's line of soups that left something unnamed has the class Unsettled,
// period 0, no code, and counts those soups.
struct TObjectEntry {
  TRuleNumber Rule = 0;
  TObjectClass Class = TObjectClass::Unsettled;
  int Period = 0;
  std::string Code;
  std::uint64_t Count = 0;
  std::uint64_t FirstSoup = 0;

  friend bool operator==(const TObjectEntry&, const TObjectEntry&) = default;
};

// The objects one soup left, counted by code.
struct TSoupObjects {
  struct TNamed {
    TObjectClass Class = TObjectClass::Still;
    int Period = 1;
    std::string Code;
    std::uint64_t Count = 0;
  };
  std::vector<TNamed> Named;
  bool AllNamed = false;
};

// The objects of aState, a state of a cycle of period aPeriod, under the
// finder's rules (0 for a soup without a cycle: nothing named).
[[nodiscard]] TSoupObjects ObjectsOfCycle(TObjectFinder& aFinder, const TCubeGrid& aState, int aPeriod);

// A worker's object finder, made again when the rules change (the codes a
// finder keeps hold for one rule only).
class TRuleObjectFinder {
 public:
  TRuleObjectFinder();
  ~TRuleObjectFinder();
  TRuleObjectFinder(const TRuleObjectFinder&) = delete;
  TRuleObjectFinder& operator=(const TRuleObjectFinder&) = delete;

  TObjectFinder& For(int aSize, const TCubeRules& aRules);

 private:
  std::unique_ptr<TObjectFinder> FFinder;
  TCubeRules FRules;
};

// A rule's objects as its soups come in, in any order.
class TObjectTally {
 public:
  void Add(std::uint64_t aSoup, const TSoupObjects& anObjects);
  // The rule's lines: the commonest first, equal counts by code, and the
  // line of soups that left something unnamed last, when there are any.
  [[nodiscard]] std::vector<TObjectEntry> Entries(TRuleNumber aRule) const;

 private:
  std::map<std::string, TObjectEntry> FNamed;
  std::uint64_t FUnnamed = 0;
  std::uint64_t FFirstUnnamed = 0;
};

// The order of a rule's object lines, as TObjectTally gives them.
void SortObjectEntries(std::vector<TObjectEntry>& anEntries);

}  // namespace tevix
