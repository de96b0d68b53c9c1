#pragma once
// The object lines' part of merge, summary and verify (census_report.h).

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/surveys/census.h"

namespace tevix {

// A code as a summary shows it: whole when short, else its start and "…".
[[nodiscard]] std::string ShortCode(std::string_view aCode);

// Adds one shard's object lines of a rule to aMerged (by code: counts
// added, the least first soup kept); false when the two disagree on a
// code's class or period, and then aCode is that code.
[[nodiscard]] bool MergeObjects(std::vector<TObjectEntry>& aMerged, const std::vector<TObjectEntry>& aMore,
                                std::string& aCode);

// A rule's objects for people: the distinct objects, the soups that left
// only named ones, and the commonest with counts and shares.
void WriteRuleObjects(const std::vector<TObjectEntry>& anObjects, std::uint64_t aSoups, std::ostream& anOut);

struct TObjectCheck {
  std::uint64_t Lines = 0;  // object lines in the file
  std::uint64_t Checked = 0;
  std::uint64_t SoupsRun = 0;
  std::vector<std::string> Disagreements;
};

// Checks aSample object lines spread through the file by running their
// rules' soups again (SoupObjectsOf): the first soup leaves an object of the
// line's code, class and period (for the line of soups left unnamed: it
// leaves something unnamed); no earlier soup does; with aCountSoups, the
// count is the objects of that code over the rule's soups of the shard (for
// the unnamed line: the soups).
[[nodiscard]] TObjectCheck VerifyCensusObjects(const std::string& aFileName, std::uint64_t aSample, int aThreads,
                                               bool aCountSoups);

}  // namespace tevix
