// Census files and their merge, as `census merge` reads shards run
// anywhere. The input is up to four files, each after a line "%%" but the
// first.
// Properties: each file reads, or is refused naming a line it has; one that
// reads, written again, reads back as the same census; the merge joins the
// shards exactly when every file reads, all come from one run and hold each
// of its shards once, and agree on every attractor, and then writes each
// rule's attractors with their counts added up and the least first soup,
// as a census of the whole run that reads back; a refused merge writes
// nothing; the heap stays within a small multiple of the files.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "formats/surveys/census_csv.h"
#include "formats/surveys/census_report.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tevix;

constexpr std::size_t MostFiles = 4;
constexpr std::string_view Separator = "%%\n";

std::vector<std::string_view> FilesOf(std::string_view aText) {
  std::vector<std::string_view> files;
  std::size_t start = 0;
  for (std::size_t at = 0; files.size() + 1 < MostFiles;) {
    at = aText.find(Separator, at);
    if (at == std::string_view::npos) break;
    if (at > 0 && aText[at - 1] != '\n') {
      ++at;
      continue;
    }
    files.push_back(aText.substr(start, at - start));
    start = at = at + Separator.size();
  }
  files.push_back(aText.substr(start));
  return files;
}

struct TRead {
  std::optional<TCensusFile> File;
  std::string Error;
};

TRead Read(const std::string& aFileName) {
  try {
    return {ReadCensusFile(aFileName), {}};
  } catch (const std::runtime_error& error) {
    return {std::nullopt, error.what()};
  }
}

using TByCode = std::map<std::pair<TRuleNumber, std::string>, TCensusEntry>;

// The merge worked out apart from it; nothing where it must refuse.
std::optional<TByCode> ExpectedMerge(const std::vector<TRead>& aFiles) {
  const TCensusSetup& reference = aFiles.front().File->Setup;
  std::vector<bool> seen(static_cast<std::size_t>(reference.ShardCount), false);
  TByCode merged;
  for (const TRead& read : aFiles) {
    const TCensusSetup& own = read.File->Setup;
    if (!CensusDifference(own, reference).empty() || seen[static_cast<std::size_t>(own.Shard)]) return std::nullopt;
    seen[static_cast<std::size_t>(own.Shard)] = true;
    for (const TCensusEntry& entry : read.File->Entries) {
      const auto [at, added] = merged.try_emplace({entry.Rule, entry.Attractor.Code}, entry);
      if (added) continue;
      if (!(at->second.Attractor == entry.Attractor)) return std::nullopt;
      at->second.Count += entry.Count;
      at->second.FirstSoup = std::min(at->second.FirstSoup, entry.FirstSoup);
    }
  }
  if (std::find(seen.begin(), seen.end(), false) != seen.end()) return std::nullopt;
  return merged;
}

TByCode ByCode(const std::vector<TCensusEntry>& anEntries) {
  TByCode entries;
  for (const TCensusEntry& entry : anEntries) TEVIX_CHECK(entries.try_emplace({entry.Rule, entry.Attractor.Code}, entry).second);
  return entries;
}

bool SameEntries(const std::vector<TCensusEntry>& aLeft, const std::vector<TCensusEntry>& aRight) {
  return std::equal(aLeft.begin(), aLeft.end(), aRight.begin(), aRight.end(),
                    [](const TCensusEntry& a, const TCensusEntry& b) {
                      return a.Rule == b.Rule && a.Attractor == b.Attractor && a.Count == b.Count &&
                             a.FirstSoup == b.FirstSoup;
                    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::vector<std::string_view> texts = FilesOf(fuzz::AsText(aData, aSize));
  std::vector<std::string> names;
  std::vector<TRead> files;
  bool allRead = true;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    names.push_back(fuzz::ScratchFile("shard" + std::to_string(i) + ".csv"));
    fuzz::WriteBytes(names.back(), texts[i]);
    TRead read;
    {
      const fuzz::TPeakMemory peak;
      read = Read(names.back());
      const std::size_t entries = read.File ? read.File->Entries.capacity() * (sizeof(TCensusEntry) + 8) : 0;
      fuzz::CheckPeak(peak, 4, texts[i].size(), entries);
    }
    if (!read.File) {
      allRead = false;
      if (const std::uint64_t line = fuzz::LineNamed(read.Error)) fuzz::CheckLineExists(line, texts[i], read.Error);
    } else {
      TEVIX_CHECK(read.File->Lines.size() == read.File->Entries.size());
      for (const std::uint64_t line : read.File->Lines) TEVIX_CHECK(line >= 1 && line <= fuzz::LineCount(texts[i]));
      const std::string again = fuzz::ScratchFile("again.csv");
      WriteCensusFile(again, read.File->Setup, read.File->Entries);
      const TRead back = Read(again);
      TEVIX_CHECK(back.File.has_value());
      TEVIX_CHECK(back.File->Setup == read.File->Setup);
      TEVIX_CHECK(SameEntries(back.File->Entries, read.File->Entries));
    }
    files.push_back(std::move(read));
  }

  const std::string out = fuzz::ScratchFile("merged.csv");
  std::filesystem::remove(out);
  std::string refusal;
  {
    const fuzz::TPeakMemory peak;
    try {
      MergeCensusFiles(out, names);
    } catch (const std::runtime_error& error) {
      refusal = error.what();
    }
    fuzz::CheckPeak(peak, 4, aSize);
  }
  const std::optional<TByCode> expected = allRead ? ExpectedMerge(files) : std::nullopt;
  TEVIX_CHECK(refusal.empty() == expected.has_value());
  TEVIX_CHECK(std::filesystem::exists(out) == expected.has_value());
  if (!expected) return 0;
  const TRead merged = Read(out);
  TEVIX_CHECK(merged.File.has_value());
  TCensusSetup whole = files.front().File->Setup;
  whole.Shard = 0;
  whole.ShardCount = 1;
  TEVIX_CHECK(merged.File->Setup == whole);
  const TByCode got = ByCode(merged.File->Entries);
  TEVIX_CHECK(got.size() == expected->size());
  for (const auto& [key, entry] : *expected) {
    const auto at = got.find(key);
    TEVIX_CHECK(at != got.end());
    TEVIX_CHECK(at->second.Attractor == entry.Attractor && at->second.Count == entry.Count &&
                at->second.FirstSoup == entry.FirstSoup);
  }
  return 0;
}
