#pragma once
// What is done with census files (census_csv.h) once written: shards
// merged into the whole census, a summary for people, and a check of
// entries against their soups run again, which a census gathered from many
// machines needs.

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace tevix {

// Joins the shards of one census into the whole of it, written as the
// census run in one piece would be (shard 0/1): each rule's counts of an
// attractor or object added up, its least first soup kept. Refused with a
// std::runtime_error naming the files, and aOut then not written: aOut
// being one of the shards (by name or through a link), a file
// that does not read as a census (TCensusReader), files from runs with
// other parameters, two files of the same shard, a shard in no file, and
// shards that disagree on what an attractor or an object is.
void MergeCensusFiles(const std::string& aOut, std::span<const std::string> aShards);

// Per rule and class: the soups, the distinct attractors, the commonest and
// the rarest (long codes cut short); with objects, the rule's objects, the
// distinct ones, the soups that left only named ones and the commonest with
// their shares; then the whole census's totals.
void WriteCensusSummary(const std::string& aFileName, std::ostream& anOut);

struct TCensusCheck {
  std::uint64_t Entries = 0;  // in the file
  std::uint64_t Checked = 0;
  std::uint64_t SoupsRun = 0;
  // One line for each checked entry that is wrong, saying how.
  std::vector<std::string> Disagreements;
};

// Checks what aSample entries (spread evenly through the file; all when it
// holds fewer) say, by running their rules' soups of the file's shard again
// on the any-size step (ClassifySoup), aThreads at a time:
// - the first soup settles into the attractor the entry names: its class,
//   period, symmetric period, symmetry, living and red counts and code;
// - no earlier soup of the rule reaches that code (or, for a line of class
//   none, no earlier soup is without a cycle);
// - with aCountSoups, the count is how many of the rule's soups reach it:
//   every soup of each sampled rule runs, not only those up to the first.
// Entries not sampled are checked only as every reader checks them: their
// form, each rule's counts adding up to its soups, first soups of the
// shard. An attractor that some soup reaches but no line names is found
// only through the count of a sampled line that took its soups. A census
// with objects has aSample of its object lines checked too
// (VerifyCensusObjects), and counted among the entries.
[[nodiscard]] TCensusCheck VerifyCensus(const std::string& aFileName, std::uint64_t aSample, int aThreads,
                                        bool aCountSoups = true);

}  // namespace tevix
