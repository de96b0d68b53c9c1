/*
 * Merges shard files into one census, prints a readable summary, and verifies a census by
 * rerunning sampled soups. MergeCensusFiles opens every shard and checks that they come from one
 * run and cover each shard number exactly once. It then walks all readers in step, rule by rule,
 * merging attractor entries by code and object lines through MergeObjects into one TCensusWriter,
 * which is committed at the end. WriteCensusSummary tallies entries by class, per rule and over
 * all rules, using TClassTally and WriteTallies. VerifyCensus picks an evenly spread sample of
 * entries and, for each sampled rule, runs the shard's soups in batches on the shared worker pool.
 * It reports mismatches through Disagreement, and adds VerifyCensusObjects's results when objects
 * are counted.
 */
#include "formats/surveys/census_report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "formats/surveys/census_csv.h"
#include "formats/surveys/census_object_report.h"
#include "formats/files/file_safety.h"
#include "engine/cycles/symmetry.h"
#include "engine/support/text_utils.h"
#include "engine/support/worker_pool.h"

namespace tevix {

namespace {

std::string QuotedFile(const std::string& aText) { return '"' + aText + '"'; }

// Products of two counts of entries.
__extension__ using TWide = unsigned __int128;


// A long whole-cube code for a summary: its least encodings mostly start
// with the same zeros, so a prefix tells none apart; a hash of it does.
std::string ShortAttractorCode(const std::string& aCode) {
  // Codes of up to 24 characters are shown whole.
  if (aCode.size() <= 24) return aCode;
  std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
  // FNV-1a over the bytes: each byte is XORed in, then the hash is multiplied by the 64-bit prime,
  // wrapping modulo 2^64.
  for (const char c : aCode) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  // Only 12 of the 16 hex digits are kept, followed by the code's length. A 300-character code
  // shows as "#", twelve hex digits and "(300 digits)".
  return "#" + std::string(text, 12) + " (" + std::to_string(aCode.size()) + " digits)";
}

// The attractor as a person reads it: "turned of period 8 (symmetric period
// 2, a quarter turn ...) 00a0..., 3 living"; aShort: a long code hashed.
std::string Described(const TAttractor& anAttractor, bool aShort = false) {
  // A None attractor says only "no cycle", with no counts or code.
  if (anAttractor.Class == TCensusClass::None) return "no cycle";
  std::string text(CensusClassName(anAttractor.Class));
  if (anAttractor.Class == TCensusClass::Oscillator || anAttractor.Class == TCensusClass::Turned)
    text += " of period " + std::to_string(anAttractor.Period);
  if (anAttractor.Class == TCensusClass::Turned)
    text += " (symmetric period " + std::to_string(anAttractor.SymmetricPeriod) + ", " +
            CubeSymmetries()[static_cast<std::size_t>(anAttractor.Symmetry)].Name + ')';
  return text + " with " + GroupedNumber(anAttractor.Green) + " living and " + GroupedNumber(anAttractor.Red) +
         " red, code " + (aShort ? ShortAttractorCode(anAttractor.Code) : anAttractor.Code);
}

std::string EntryText(const TCensusEntry& anEntry) {
  // Entries use the hashed code so that a summary line stays short.
  return Described(anEntry.Attractor, true) + " (" + Counted(anEntry.Count, "soup") + ", the first soup " +
         GroupedDigits(anEntry.FirstSoup) + ')';
}

// A class's tally over one rule or the whole census.
struct TClassTally {
  std::uint64_t Soups = 0;
  std::uint64_t Attractors = 0;
  std::optional<TCensusEntry> Commonest;
  std::optional<TCensusEntry> Rarest;

  // Soups sums the counts, while Attractors counts entries. One code in two rules therefore counts
  // twice in the census-wide tally.
  void Add(const TCensusEntry& anEntry) {
    Soups += anEntry.Count;
    ++Attractors;
    const auto before = [](const TCensusEntry& a, const TCensusEntry& b) {
      // Ties are broken by code, then by rule number.
      return a.Attractor.Code < b.Attractor.Code || (a.Attractor.Code == b.Attractor.Code && a.Rule < b.Rule);
    };
    // The commonest keeps the highest count, and on a tie the earlier entry in code order. With A
    // and B both at 5, the commonest is A and the rarest is B.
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
    // Every class prints its soups, even when zero. The attractor count follows only for classes
    // with soups, and never for None.
    anOut << (c == 0 ? " " : ", ") << CensusClassName(static_cast<TCensusClass>(c)) << ' ' << GroupedDigits(tally.Soups);
    if (tally.Soups > 0 && static_cast<TCensusClass>(c) != TCensusClass::None)
      anOut << " (" << Counted(tally.Attractors, "attractor") << ')';
  }
  anOut << '\n';
  const auto rule = [&](const TCensusEntry& anEntry) {
    // Over the whole census each attractor names its rule; within one rule this would only repeat
    // the heading.
    return aNameRules ? "rule " + std::to_string(anEntry.Rule) + ", " : std::string();
  };
  for (int c = 0; c < CensusClassCount; ++c) {
    const TClassTally& tally = aTallies[static_cast<std::size_t>(c)];
    // The first Add sets Commonest, so any class with attractors has one. None is skipped because
    // "no cycle" has no attractor to name.
    if (tally.Attractors == 0 || static_cast<TCensusClass>(c) == TCensusClass::None) continue;
    const std::string_view name = CensusClassName(static_cast<TCensusClass>(c));
    anOut << "  " << name << ", the commonest: " << rule(*tally.Commonest) << EntryText(*tally.Commonest) << '\n';
    // With a single attractor the rarest is the commonest, so it is not printed twice.
    if (tally.Attractors > 1)
      anOut << "  " << name << ", the rarest: " << rule(*tally.Rarest) << EntryText(*tally.Rarest) << '\n';
  }
}

}  // namespace

void MergeCensusFiles(const std::string& aOut, std::span<const std::string> aShards) {
  // An empty list is refused before any file is opened.
  if (aShards.empty()) throw std::runtime_error("no shard to merge");
  // The output replaces its file only at the end, but would then replace a
  // shard: by the same name, or another name for the same file (a link).
  for (const std::string& name : aShards) {
    std::error_code ignored;
    // If the output does not exist yet, equivalent sets the ignored error and returns false, so
    // only an existing file can clash.
    if (std::filesystem::equivalent(aOut, name, ignored))
      throw std::runtime_error(QuotedFile(aOut) + " is one of the shards to merge (" + QuotedFile(name) +
                               "): merge into another file");
  }
  CheckFileToWrite(aOut, "CSV file");
  std::vector<std::unique_ptr<TCensusReader>> readers;
  for (const std::string& name : aShards) readers.push_back(std::make_unique<TCensusReader>(name));

  // The first shard's setup is the reference that every shard, itself included, must match.
  const TCensusSetup& reference = readers.front()->Setup();
  std::vector<int> fileOfShard(static_cast<std::size_t>(reference.ShardCount), -1);
  for (std::size_t i = 0; i < readers.size(); ++i) {
    const TCensusSetup& own = readers[i]->Setup();
    if (const std::string differs = CensusDifference(own, reference); !differs.empty())
      throw std::runtime_error(QuotedFile(aShards[i]) + " comes from another run than " + QuotedFile(aShards[0]) +
                               " (" + differs + ')');
    // Each shard number may come from only one file. fileOfShard holds the index of the file that
    // gave it, or -1 if none has yet.
    int& file = fileOfShard[static_cast<std::size_t>(own.Shard)];
    if (file >= 0)
      throw std::runtime_error(QuotedFile(aShards[i]) + " and " + QuotedFile(aShards[static_cast<std::size_t>(file)]) +
                               " are both shard " + std::to_string(own.Shard) + '/' + std::to_string(own.ShardCount));
    file = static_cast<int>(i);
  }
  // For example, with ShardCount 4 and files for shards 0, 1 and 3, one shard is missing and the
  // message names shard 2/4.
  const auto missing = std::count(fileOfShard.begin(), fileOfShard.end(), -1);
  if (missing > 0) {
    const auto first = std::find(fileOfShard.begin(), fileOfShard.end(), -1) - fileOfShard.begin();
    throw std::runtime_error(std::to_string(missing) + " of the " + std::to_string(reference.ShardCount) +
                             " shards " + (missing == 1 ? "is" : "are") + " in no file, the first is shard " +
                             std::to_string(first) + '/' + std::to_string(reference.ShardCount));
  }

  TCensusSetup whole = reference;
  // The output is shard 0 of 1, so it reads as a census that was never split.
  whole.Shard = 0;
  whole.ShardCount = 1;
  TCensusWriter writer(aOut, whole);
  // Each reader's next rule, read ahead.
  std::vector<std::optional<std::vector<TCensusEntry>>> ahead(readers.size());
  // aheadObjects holds the object lines of the rule held in ahead, read right after NextRule
  // returns it.
  std::vector<std::vector<TObjectEntry>> aheadObjects(readers.size());
  std::vector<bool> ended(readers.size(), false);
  for (;;) {
    std::optional<TRuleNumber> rule;
    for (std::size_t i = 0; i < readers.size(); ++i) {
      // A reader is advanced only once its pending rule has been written, and never again after it
      // has ended.
      if (!ahead[i] && !ended[i]) {
        ahead[i] = readers[i]->NextRule();
        ended[i] = !ahead[i];
        aheadObjects[i] = readers[i]->RuleObjects();
      }
      // The least pending rule across readers is written next, so shards that list their rules in
      // ascending order merge into one ascending list.
      if (ahead[i] && (!rule || ahead[i]->front().Rule < *rule)) rule = ahead[i]->front().Rule;
    }
    if (!rule) break;
    // Attractors are merged by code; the stored file index names the first shard that gave a code
    // when two shards clash.
    std::map<std::string, std::pair<TCensusEntry, std::size_t>> merged;  // by code, with its first file
    std::vector<TObjectEntry> objects;
    for (std::size_t i = 0; i < readers.size(); ++i) {
      // Readers pending a later rule keep it for a later round.
      if (!ahead[i] || ahead[i]->front().Rule != *rule) continue;
      if (std::string code; !MergeObjects(objects, aheadObjects[i], code))
        throw std::runtime_error(QuotedFile(aShards[i]) + " and another shard disagree on what object " + code +
                                 " of rule " + std::to_string(*rule) + " is");
      for (TCensusEntry& entry : *ahead[i]) {
        const auto [at, added] = merged.try_emplace(entry.Attractor.Code, entry, i);
        if (added) continue;
        TCensusEntry& kept = at->second.first;
        // If two shards give one code different attractors, the merge is refused. Otherwise counts
        // are added and the least first soup is kept.
        if (!(kept.Attractor == entry.Attractor))
          throw std::runtime_error(QuotedFile(aShards[i]) + " and " + QuotedFile(aShards[at->second.second]) +
                                   " disagree on what code " + entry.Attractor.Code + " of rule " +
                                   std::to_string(*rule) + " is");
        kept.Count += entry.Count;
        kept.FirstSoup = std::min(kept.FirstSoup, entry.FirstSoup);
      }
      // Reset so that the next round reads this reader's next rule.
      ahead[i].reset();
    }
    std::vector<TCensusEntry> entries;
    entries.reserve(merged.size());
    for (auto& [code, entry] : merged) entries.push_back(std::move(entry.first));
    // The map yields entries in code order; SortRuleEntries then sets the order they are written
    // in.
    SortRuleEntries(entries);
    writer.Add(entries, objects);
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
      // Each entry feeds both the rule's tallies and the census-wide ones.
      tallies[static_cast<std::size_t>(entry.Attractor.Class)].Add(entry);
      whole[static_cast<std::size_t>(entry.Attractor.Class)].Add(entry);
    }
    const TRuleNumber rule = entries->front().Rule;
    anOut << "rule " << rule << " (" << BirthSurvivalText(rule, setup.UseCount8) << ", \""
          << CanonicalRuleString(rule) << "\"):";
    WriteTallies(tallies, false, anOut);
    // The soups passed are those the shard holds of the rule, the same soups the object lines
    // count.
    if (setup.CountObjects) WriteRuleObjects(reader.RuleObjects(), ShardSoupsOfRule(setup, rule - setup.FirstRule), anOut);
    ++rules;
  }
  // The census-wide tally is printed only when there are at least two rules.
  if (rules > 1) {
    anOut << "all " << Counted(rules, "rule") << " (attractors counted per rule):";
    WriteTallies(whole, true, anOut);
  }
}

namespace {

// A sampled entry, and what its rule's soups run again showed of it.
struct TEntryCheck {
  TCensusEntry Entry;
  std::optional<TAttractor> FirstSoupReaches;  // what its first soup settles into
  std::optional<std::uint64_t> Earlier;        // the least soup before the first that reaches it
  std::uint64_t Reached = 0;                   // soups that reach it, when counted
};

// The soups of one rule to run again: the shard's, from its first on.
struct TRuleRun {
  TRuleNumber Rule = 0;
  std::uint64_t FirstSoup = 0;       // the shard's first soup of the rule
  std::uint64_t Soups = 0;           // how many, ShardCount apart
  std::vector<std::size_t> Entries;  // the sampled entries of the rule
};

std::string Disagreement(const TEntryCheck& aCheck, bool aCounted) {
  const TCensusEntry& entry = aCheck.Entry;
  std::vector<std::string> findings;
  // The first soup is always among those run.
  if (!(*aCheck.FirstSoupReaches == entry.Attractor))
    findings.push_back("the file has " + Described(entry.Attractor) + "; the soup settles into " +
                       Described(*aCheck.FirstSoupReaches));
  const std::string it =
      entry.Attractor.Class == TCensusClass::None ? std::string("no cycle") : "code " + entry.Attractor.Code;
  if (aCheck.Earlier)
    findings.push_back("the earlier soup " + GroupedDigits(*aCheck.Earlier) + " reaches " + it + " too");
  if (aCounted && aCheck.Reached != entry.Count)
    findings.push_back(Counted(aCheck.Reached, "soup") + (aCheck.Reached == 1 ? " reaches " : " reach ") + it +
                       " where the file counts " + GroupedDigits(entry.Count));
  // No findings gives an empty string, which VerifyCensus skips.
  if (findings.empty()) return {};
  std::string text = "rule " + std::to_string(entry.Rule) + ", soup " + std::to_string(entry.FirstSoup) + ": ";
  for (std::size_t i = 0; i < findings.size(); ++i) text += (i == 0 ? "" : "; ") + findings[i];
  return text;
}

}  // namespace

TCensusCheck VerifyCensus(const std::string& aFileName, std::uint64_t aSample, int aThreads, bool aCountSoups) {
  TCensusCheck check;
  {
    TCensusReader reader(aFileName);
    while (const auto entries = reader.NextRule()) check.Entries += entries->size();
  }
  // A sample larger than the file checks every entry. A sample of zero leaves no runs and so no
  // soups to run.
  check.Checked = std::min(aSample, check.Entries);
  // Entry floor((2 i + 1) n / 2 k) for the i-th of k: spread evenly.
  std::vector<TEntryCheck> checks;
  checks.reserve(static_cast<std::size_t>(check.Checked));
  std::vector<TRuleRun> runs;
  TCensusReader reader(aFileName);
  const TCensusSetup setup = reader.Setup();
  const auto shardCount = static_cast<std::uint64_t>(setup.ShardCount);
  std::uint64_t index = 0;
  while (const auto entries = reader.NextRule()) {
    for (const TCensusEntry& entry : *entries) {
      const std::uint64_t i = checks.size();
      if (i < check.Checked) {
        // TWide keeps (2 i + 1) × Entries from wrapping. With 10 entries and 4 to check, the picks
        // are entries 1, 3, 6 and 8.
        const auto wanted = static_cast<std::uint64_t>((TWide{2 * i + 1} * check.Entries) / (2 * check.Checked));
        if (index == wanted) {
          // A rule's sampled entries are consecutive, so each rule gets one run, opened at its
          // first sampled entry.
          if (runs.empty() || runs.back().Rule != entry.Rule) {
            const std::uint64_t ruleIndex = entry.Rule - setup.FirstRule;
            // Soup s of the rule is pair ruleIndex * K + s, in the shard when
            // that is Shard mod N.
            const auto offset = static_cast<std::uint64_t>((TWide{ruleIndex} * setup.Soups) % shardCount);
            const std::uint64_t first =
                (static_cast<std::uint64_t>(setup.Shard) + shardCount - offset) % shardCount;
            runs.push_back({entry.Rule, first, 0, {}});
          }
          TRuleRun& run = runs.back();
          run.Entries.push_back(checks.size());
          // Every soup of the rule to count them, else those up to the first.
          const std::uint64_t end = aCountSoups ? setup.Soups : entry.FirstSoup + 1;
          if (end > run.FirstSoup)
            run.Soups = std::max(run.Soups, (end - run.FirstSoup + shardCount - 1) / shardCount);
          checks.push_back({entry, {}, {}, 0});
        }
      }
      ++index;
    }
  }

  // Every soup to run, in pieces of the pool's jobs; a soup's result goes
  // to the sampled entries of its rule.
  std::vector<std::uint64_t> runEnds;  // the soups of runs 0 to r together
  // Running totals: with runs of 3 and 4 soups, runEnds is 3 then 7, and total is 7.
  for (const TRuleRun& run : runs) runEnds.push_back((runEnds.empty() ? 0 : runEnds.back()) + run.Soups);
  const std::uint64_t total = runEnds.empty() ? 0 : runEnds.back();
  check.SoupsRun = total;
  std::mutex mutex;
  std::exception_ptr failure;
  // Each pool call takes at most 65536 pieces, so its count fits in an int. Once a failure is
  // recorded, no further batch starts.
  constexpr std::uint64_t Batch = std::uint64_t{1} << 16;
  for (std::uint64_t begin = 0; begin < total && !failure; begin += Batch) {
    const std::uint64_t count = std::min(Batch, total - begin);
    TWorkerPool::Shared().Run(static_cast<int>(count), aThreads, [&](int aPiece) {
      try {
        const std::uint64_t piece = begin + static_cast<std::uint64_t>(aPiece);
        // upper_bound finds the first run ending after piece. With runEnds 3 and 7, piece 3 falls
        // in run 1 as that run's soup 0.
        const auto r =
            static_cast<std::size_t>(std::upper_bound(runEnds.begin(), runEnds.end(), piece) - runEnds.begin());
        const TRuleRun& run = runs[r];
        // The k-th soup of a run is FirstSoup + k × N, stepping through only the shard's soups of
        // the rule.
        const std::uint64_t soup = run.FirstSoup + (piece - (r == 0 ? 0 : runEnds[r - 1])) * shardCount;
        // The soup is classified outside the lock; only the tallying into checks holds it.
        const TAttractor found = ClassifySoup(setup, run.Rule, soup);
        const std::lock_guard lock(mutex);
        for (const std::size_t e : run.Entries) {
          TEntryCheck& entryCheck = checks[e];
          const TCensusEntry& entry = entryCheck.Entry;
          // The first soup's attractor is stored whatever it is, so that Disagreement can describe
          // a mismatch.
          if (soup == entry.FirstSoup) entryCheck.FirstSoupReaches = found;
          // Earlier and Reached match by code alone; the full attractor is compared only for the
          // first soup.
          if (found.Code != entry.Attractor.Code) continue;
          if (soup < entry.FirstSoup && (!entryCheck.Earlier || soup < *entryCheck.Earlier)) entryCheck.Earlier = soup;
          // Reached includes the first soup itself, and it is compared only when every soup was
          // run.
          ++entryCheck.Reached;
        }
      } catch (...) {
        const std::lock_guard lock(mutex);
        // Only the first failure is kept, and it is rethrown after the batches end.
        if (!failure) failure = std::current_exception();
      }
    });
  }
  if (failure) std::rethrow_exception(failure);
  for (const TEntryCheck& entryCheck : checks)
    if (std::string text = Disagreement(entryCheck, aCountSoups); !text.empty())
      check.Disagreements.push_back(std::move(text));
  if (setup.CountObjects) {
    // Object lines are sampled and checked separately with the same sample size, and their totals
    // are added to this check's.
    TObjectCheck objects = VerifyCensusObjects(aFileName, aSample, aThreads, aCountSoups);
    check.Entries += objects.Lines;
    check.Checked += objects.Checked;
    check.SoupsRun += objects.SoupsRun;
    for (std::string& text : objects.Disagreements) check.Disagreements.push_back(std::move(text));
  }
  return check;
}

}  // namespace tevix
