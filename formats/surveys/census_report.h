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
// attractor added up, its least first soup kept. Refused with a
// std::runtime_error naming the files, and aOut then not written: a file
// that does not read as a census (TCensusReader), files from runs with
// other parameters, two files of the same shard, a shard in no file, and
// shards that disagree on what an attractor is.
void MergeCensusFiles(const std::string& aOut, std::span<const std::string> aShards);

// Per rule and class: the soups, the distinct attractors, the commonest and
// the rarest; then the whole census's totals.
void WriteCensusSummary(const std::string& aFileName, std::ostream& anOut);

struct TCensusCheck {
  std::uint64_t Entries = 0;  // in the file
  std::uint64_t Checked = 0;
  // One line for each entry whose first soup settles elsewhere.
  std::vector<std::string> Disagreements;
};

// Runs aSample entries (spread evenly through the file; all when it holds
// fewer) from their first soups again on the any-size step
// (ClassifySoup), aThreads at a time, and compares what each settles into
// with the entry.
[[nodiscard]] TCensusCheck VerifyCensus(const std::string& aFileName, std::uint64_t aSample, int aThreads);

}  // namespace tevix
