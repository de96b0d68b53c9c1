#include "formats/surveys/census_report.h"

#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "formats/surveys/census_csv.h"
#include "formats/files/file_safety.h"
#include "engine/cycles/symmetry.h"
#include "engine/support/text_utils.h"
#include "engine/support/worker_pool.h"

namespace tevix {

namespace {

std::string QuotedFile(const std::string& aText) { return '"' + aText + '"'; }

// Products of two counts of entries.
__extension__ using TWide = unsigned __int128;


// The attractor as a person reads it: "mover of period 8 (symmetric period
// 2, a quarter turn ...) 00a0..., 3 living".
std::string Described(const TAttractor& anAttractor) {
  if (anAttractor.Class == TCensusClass::None) return "no cycle";
  std::string text(CensusClassName(anAttractor.Class));
  if (anAttractor.Class == TCensusClass::Oscillator || anAttractor.Class == TCensusClass::Mover)
    text += " of period " + std::to_string(anAttractor.Period);
  if (anAttractor.Class == TCensusClass::Mover)
    text += " (symmetric period " + std::to_string(anAttractor.SymmetricPeriod) + ", " +
            CubeSymmetries()[static_cast<std::size_t>(anAttractor.Symmetry)].Name + ')';
  return text + " with " + GroupedNumber(anAttractor.Green) + " living and " + GroupedNumber(anAttractor.Red) +
         " red, code " + anAttractor.Code;
}

std::string EntryText(const TCensusEntry& anEntry) {
  return Described(anEntry.Attractor) + " (" + Counted(anEntry.Count, "soup") + ", the first soup " +
         GroupedDigits(anEntry.FirstSoup) + ')';
}

// A class's tally over one rule or the whole census.
struct TClassTally {
  std::uint64_t Soups = 0;
  std::uint64_t Attractors = 0;
  std::optional<TCensusEntry> Commonest;
  std::optional<TCensusEntry> Rarest;

  void Add(const TCensusEntry& anEntry) {
    Soups += anEntry.Count;
    ++Attractors;
    const auto before = [](const TCensusEntry& a, const TCensusEntry& b) {
      return a.Attractor.Code < b.Attractor.Code || (a.Attractor.Code == b.Attractor.Code && a.Rule < b.Rule);
    };
    if (!Commonest || anEntry.Count > Commonest->Count ||
        (anEntry.Count == Commonest->Count && before(anEntry, *Commonest)))
      Commonest = anEntry;
    // Among equally rare ones the last in code order, so that the commonest
    // and the rarest differ when all are equally common.
    if (!Rarest || anEntry.Count < Rarest->Count || (anEntry.Count == Rarest->Count && before(*Rarest, anEntry)))
      Rarest = anEntry;
  }
};

using TTallies = std::array<TClassTally, CensusClassCount>;

// "empty 0, still 20 (3 attractors), ..., none 0", then a line for the
// commonest and the rarest attractor of each class that has them.
void WriteTallies(const TTallies& aTallies, bool aNameRules, std::ostream& anOut) {
  for (int c = 0; c < CensusClassCount; ++c) {
    const TClassTally& tally = aTallies[static_cast<std::size_t>(c)];
    anOut << (c == 0 ? " " : ", ") << CensusClassName(static_cast<TCensusClass>(c)) << ' ' << GroupedDigits(tally.Soups);
    if (tally.Soups > 0 && static_cast<TCensusClass>(c) != TCensusClass::None)
      anOut << " (" << Counted(tally.Attractors, "attractor") << ')';
  }
  anOut << '\n';
  const auto rule = [&](const TCensusEntry& anEntry) {
    return aNameRules ? "rule " + std::to_string(anEntry.Rule) + ", " : std::string();
  };
  for (int c = 0; c < CensusClassCount; ++c) {
    const TClassTally& tally = aTallies[static_cast<std::size_t>(c)];
    if (tally.Attractors == 0 || static_cast<TCensusClass>(c) == TCensusClass::None) continue;
    const std::string_view name = CensusClassName(static_cast<TCensusClass>(c));
    anOut << "  " << name << ", the commonest: " << rule(*tally.Commonest) << EntryText(*tally.Commonest) << '\n';
    if (tally.Attractors > 1)
      anOut << "  " << name << ", the rarest: " << rule(*tally.Rarest) << EntryText(*tally.Rarest) << '\n';
  }
}

}  // namespace

void MergeCensusFiles(const std::string& aOut, std::span<const std::string> aShards) {
  if (aShards.empty()) throw std::runtime_error("no shard to merge");
  CheckFileToWrite(aOut, "CSV file");
  std::vector<std::unique_ptr<TCensusReader>> readers;
  for (const std::string& name : aShards) readers.push_back(std::make_unique<TCensusReader>(name));

  const TCensusSetup& reference = readers.front()->Setup();
  std::vector<int> fileOfShard(static_cast<std::size_t>(reference.ShardCount), -1);
  for (std::size_t i = 0; i < readers.size(); ++i) {
    const TCensusSetup& own = readers[i]->Setup();
    if (const std::string differs = CensusDifference(own, reference); !differs.empty())
      throw std::runtime_error(QuotedFile(aShards[i]) + " comes from another run than " + QuotedFile(aShards[0]) +
                               " (" + differs + ')');
    int& file = fileOfShard[static_cast<std::size_t>(own.Shard)];
    if (file >= 0)
      throw std::runtime_error(QuotedFile(aShards[i]) + " and " + QuotedFile(aShards[static_cast<std::size_t>(file)]) +
                               " are both shard " + std::to_string(own.Shard) + '/' + std::to_string(own.ShardCount));
    file = static_cast<int>(i);
  }
  const auto missing = std::count(fileOfShard.begin(), fileOfShard.end(), -1);
  if (missing > 0) {
    const auto first = std::find(fileOfShard.begin(), fileOfShard.end(), -1) - fileOfShard.begin();
    throw std::runtime_error(std::to_string(missing) + " of the " + std::to_string(reference.ShardCount) +
                             " shards " + (missing == 1 ? "is" : "are") + " in no file, the first is shard " +
                             std::to_string(first) + '/' + std::to_string(reference.ShardCount));
  }

  TCensusSetup whole = reference;
  whole.Shard = 0;
  whole.ShardCount = 1;
  TCensusWriter writer(aOut, whole);
  // Each reader's next rule, read ahead.
  std::vector<std::optional<std::vector<TCensusEntry>>> ahead(readers.size());
  std::vector<bool> ended(readers.size(), false);
  for (;;) {
    std::optional<TRuleNumber> rule;
    for (std::size_t i = 0; i < readers.size(); ++i) {
      if (!ahead[i] && !ended[i]) {
        ahead[i] = readers[i]->NextRule();
        ended[i] = !ahead[i];
      }
      if (ahead[i] && (!rule || ahead[i]->front().Rule < *rule)) rule = ahead[i]->front().Rule;
    }
    if (!rule) break;
    std::map<std::string, std::pair<TCensusEntry, std::size_t>> merged;  // by code, with its first file
    for (std::size_t i = 0; i < readers.size(); ++i) {
      if (!ahead[i] || ahead[i]->front().Rule != *rule) continue;
      for (TCensusEntry& entry : *ahead[i]) {
        const auto [at, added] = merged.try_emplace(entry.Attractor.Code, entry, i);
        if (added) continue;
        TCensusEntry& kept = at->second.first;
        if (!(kept.Attractor == entry.Attractor))
          throw std::runtime_error(QuotedFile(aShards[i]) + " and " + QuotedFile(aShards[at->second.second]) +
                                   " disagree on what code " + entry.Attractor.Code + " of rule " +
                                   std::to_string(*rule) + " is");
        kept.Count += entry.Count;
        kept.FirstSoup = std::min(kept.FirstSoup, entry.FirstSoup);
      }
      ahead[i].reset();
    }
    std::vector<TCensusEntry> entries;
    entries.reserve(merged.size());
    for (auto& [code, entry] : merged) entries.push_back(std::move(entry.first));
    SortRuleEntries(entries);
    writer.Add(entries);
  }
  writer.Commit();
}

void WriteCensusSummary(const std::string& aFileName, std::ostream& anOut) {
  TCensusReader reader(aFileName);
  const TCensusSetup& setup = reader.Setup();
  anOut << "census of " << Counted(CensusRuleCount(setup), "rule") << " of the " << (setup.RedLayer ? "red" : "green")
        << " layer at size " << setup.Size << ": " << Counted(setup.Soups, "soup") << " each (seed " << setup.Seed
        << ", density " << setup.Density << ", within " << GroupedNumber(setup.MaxGenerations) << " generations)";
  if (setup.ShardCount > 1) anOut << ", shard " << setup.Shard << '/' << setup.ShardCount;
  anOut << '\n';
  TTallies whole;
  std::uint64_t rules = 0;
  while (const std::optional<std::vector<TCensusEntry>> entries = reader.NextRule()) {
    TTallies tallies;
    for (const TCensusEntry& entry : *entries) {
      tallies[static_cast<std::size_t>(entry.Attractor.Class)].Add(entry);
      whole[static_cast<std::size_t>(entry.Attractor.Class)].Add(entry);
    }
    const TRuleNumber rule = entries->front().Rule;
    anOut << "rule " << rule << " (" << BirthSurvivalText(rule, setup.UseCount8) << ", \""
          << CanonicalRuleString(rule) << "\"):";
    WriteTallies(tallies, false, anOut);
    ++rules;
  }
  if (rules > 1) {
    anOut << "all " << Counted(rules, "rule") << " (attractors counted per rule):";
    WriteTallies(whole, true, anOut);
  }
}

TCensusCheck VerifyCensus(const std::string& aFileName, std::uint64_t aSample, int aThreads) {
  TCensusCheck check;
  {
    TCensusReader reader(aFileName);
    while (const auto entries = reader.NextRule()) check.Entries += entries->size();
  }
  check.Checked = std::min(aSample, check.Entries);
  // Entry floor((2 i + 1) n / 2 k) for the i-th of k: spread evenly.
  std::vector<TCensusEntry> chosen;
  chosen.reserve(static_cast<std::size_t>(check.Checked));
  TCensusReader reader(aFileName);
  const TCensusSetup setup = reader.Setup();
  std::uint64_t index = 0;
  while (const auto entries = reader.NextRule()) {
    for (const TCensusEntry& entry : *entries) {
      const std::uint64_t i = chosen.size();
      if (i < check.Checked) {
        const auto wanted = static_cast<std::uint64_t>((TWide{2 * i + 1} * check.Entries) / (2 * check.Checked));
        if (index == wanted) chosen.push_back(entry);
      }
      ++index;
    }
  }

  std::vector<std::string> disagreements(chosen.size());
  std::mutex mutex;
  std::exception_ptr failure;
  TWorkerPool::Shared().Run(static_cast<int>(chosen.size()), aThreads, [&](int i) {
    try {
      const TCensusEntry& entry = chosen[static_cast<std::size_t>(i)];
      const TAttractor found = ClassifySoup(setup, entry.Rule, entry.FirstSoup);
      if (!(found == entry.Attractor))
        disagreements[static_cast<std::size_t>(i)] = "rule " + std::to_string(entry.Rule) + ", soup " +
                                                     std::to_string(entry.FirstSoup) + ": the file has " +
                                                     Described(entry.Attractor) + "; the soup settles into " +
                                                     Described(found);
    } catch (...) {
      const std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
  for (std::string& text : disagreements)
    if (!text.empty()) check.Disagreements.push_back(std::move(text));
  return check;
}

}  // namespace tevix
