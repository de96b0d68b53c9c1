#pragma once
// A census's object lines (census_objects.h), after each rule's attractor
// lines in a census that counts objects (parameter objects=1):
//
//   object,rule,rule_string,class,period,code,count,first_soup
//
// class is still, oscillator or spaceship, and code the object's
// (object_codes.h), whose class tag must agree with class and period;
// count is the objects of that code over the rule's soups of the shard,
// first_soup the least soup that left one. A rule's soups that left
// something unnamed share one line of class unsettled with an empty period
// and code, counting those soups. The leading "object" tells the lines
// from attractor lines, whose first field is a rule number.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/surveys/census.h"

namespace tevix {

inline constexpr std::string_view CensusObjectHeader = "object,rule,rule_string,class,period,code,count,first_soup";

// Whether aLine is an object line rather than an attractor line.
[[nodiscard]] bool IsCensusObjectLine(std::string_view aLine);

[[nodiscard]] std::string CensusObjectCsvLine(const TObjectEntry& anEntry);
// Reads a line written by CensusObjectCsvLine, and only such a line, for a
// census of aSetup: the fields, a class and code that agree, a count and a
// first soup the shard can hold. Gives the entry or the reason to refuse.
[[nodiscard]] std::pair<std::optional<TObjectEntry>, std::string> ReadCensusObjectLine(std::string_view aLine,
                                                                                      const TCensusSetup& aSetup);

}  // namespace tevix
