/*
 * Merges, summarises and re-checks the object lines of a census, where an entry with an empty code
 * stands for the soups left unnamed. MergeObjects folds one shard's lines for a rule into a merged
 * list keyed by code. WriteRuleObjects prints a rule's totals and up to TopObjects named entries.
 * VerifyCensusObjects reads the file twice: first to count object lines, then to pick an evenly
 * spread sample. It then reruns each sampled rule's soups of this shard on the shared worker pool
 * and turns every mismatch into a message.
 */
#include "formats/surveys/census_object_report.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>
#include <optional>

#include "engine/support/text_utils.h"
#include "engine/support/worker_pool.h"
#include "formats/surveys/census_csv.h"

namespace tevix {

namespace {

// How many objects a summary names per rule.
constexpr std::size_t TopObjects = 5;

std::string Share(std::uint64_t aPart, std::uint64_t aWhole) {
  char text[32];
  // A whole of zero gives "0.0%" instead of dividing; 1 of 3 gives "33.3%".
  std::snprintf(text, sizeof text, "%.1f%%", aWhole == 0 ? 0.0 : 100.0 * static_cast<double>(aPart) / static_cast<double>(aWhole));
  return text;
}

std::string ObjectText(const TObjectEntry& anEntry) {
  // An empty code marks the line for soups left unnamed, which has no class or period to show.
  if (anEntry.Code.empty()) return "something unnamed";
  std::string text = std::string(ObjectClassName(anEntry.Class));
  if (anEntry.Class != TObjectClass::Still) text += " of period " + std::to_string(anEntry.Period);
  return text + ' ' + anEntry.Code;
}

// A sampled object line and what its rule's soups run again showed.
struct TLineCheck {
  TObjectEntry Entry;
  std::optional<bool> FirstLeaves;         // whether its first soup leaves it
  std::optional<std::uint64_t> Earlier;    // the least earlier soup that leaves it
  std::uint64_t Found = 0;                 // its objects (or soups) over the soups run
  std::string FirstDiffers;                // the class or period the first soup gives the code, when other
};

}  // namespace

std::string ShortCode(std::string_view aCode) {
  constexpr std::size_t Longest = 24;
  // Cuts by bytes, so a 30-character code shows as its first 24 characters and "…".
  return aCode.size() <= Longest ? std::string(aCode) : std::string(aCode.substr(0, Longest)) + "…";
}

bool MergeObjects(std::vector<TObjectEntry>& aMerged, const std::vector<TObjectEntry>& aMore, std::string& aCode) {
  // Maps each code to its index in aMerged, seeded with the entries already there so that a
  // repeated code finds them.
  std::map<std::string, std::size_t> at;
  for (std::size_t i = 0; i < aMerged.size(); ++i) at.emplace(aMerged[i].Code, i);
  for (const TObjectEntry& entry : aMore) {
    // A new code gets the index it is about to take at the back of aMerged.
    const auto [place, added] = at.try_emplace(entry.Code, aMerged.size());
    if (added) {
      aMerged.push_back(entry);
      continue;
    }
    TObjectEntry& kept = aMerged[place->second];
    // When this returns false, the entries of aMore before the clashing one are already folded
    // into aMerged.
    if (kept.Class != entry.Class || kept.Period != entry.Period) {
      aCode = entry.Code;
      return false;
    }
    kept.Count += entry.Count;
    kept.FirstSoup = std::min(kept.FirstSoup, entry.FirstSoup);
  }
  // New codes were appended at the back, so the whole list is re-sorted once at the end.
  SortObjectEntries(aMerged);
  return true;
}

void WriteRuleObjects(const std::vector<TObjectEntry>& anObjects, std::uint64_t aSoups, std::ostream& anOut) {
  std::uint64_t objects = 0;
  std::uint64_t distinct = 0;
  std::uint64_t unnamed = 0;
  for (const TObjectEntry& entry : anObjects) {
    if (entry.Code.empty()) {
      // The unnamed entry counts soups, not objects. It stays out of both totals, and its count is
      // taken from aSoups to give the soups that left only named objects.
      unnamed = entry.Count;
      continue;
    }
    objects += entry.Count;
    ++distinct;
  }
  anOut << "  objects: " << Counted(objects, "object") << ", " << Counted(distinct, "distinct object") << "; "
        << GroupedDigits(aSoups - unnamed) << " of " << Counted(aSoups, "soup") << " left only named objects\n";
  std::size_t shown = 0;
  for (const TObjectEntry& entry : anObjects) {
    // Named entries print in anObjects's order, at most TopObjects of them. Shares are of the
    // named objects only, so 200 of 1000 shows as 20.0%.
    if (entry.Code.empty() || shown == TopObjects) continue;
    anOut << "    " << ShortCode(entry.Code) << ' ' << GroupedDigits(entry.Count) << " (" << Share(entry.Count, objects)
          << "), " << ObjectClassName(entry.Class);
    if (entry.Class != TObjectClass::Still) anOut << " of period " << entry.Period;
    anOut << ", first in soup " << GroupedDigits(entry.FirstSoup) << '\n';
    ++shown;
  }
}

TObjectCheck VerifyCensusObjects(const std::string& aFileName, std::uint64_t aSample, int aThreads,
                                 bool aCountSoups) {
  TObjectCheck check;
  {
    // A first pass only counts the lines, so that the sample can be spread over the whole file
    // before any line is kept.
    TCensusReader reader(aFileName);
    while (reader.NextRule()) check.Lines += reader.RuleObjects().size();
  }
  check.Checked = std::min(aSample, check.Lines);
  // With nothing to check, only Lines is filled in and no soup is run.
  if (check.Checked == 0) return check;
  TCensusReader reader(aFileName);
  const TCensusSetup setup = reader.Setup();
  const auto shardCount = static_cast<std::uint64_t>(setup.ShardCount);
  std::vector<TLineCheck> checks;
  std::uint64_t index = 0;
  while (reader.NextRule())
    for (const TObjectEntry& entry : reader.RuleObjects()) {
      const std::uint64_t i = checks.size();
      // Line floor((2 i + 1) n / 2 k) for the i-th of k: spread evenly.
      if (i < check.Checked && index == (2 * i + 1) * check.Lines / (2 * check.Checked)) checks.push_back({entry, {}, {}, 0, {}});
      ++index;
    }

  // The soups to run: each sampled rule's of the shard, all of them to
  // count, else up to the latest first soup.
  struct TRun {
    TRuleNumber Rule;
    std::vector<std::uint64_t> Soups;
    std::vector<std::size_t> Lines;
  };
  std::vector<TRun> runs;
  for (std::size_t c = 0; c < checks.size(); ++c) {
    const TObjectEntry& entry = checks[c].Entry;
    // A rule's lines are consecutive in the file, so grouping neighbours gives each sampled rule
    // exactly one run.
    if (runs.empty() || runs.back().Rule != entry.Rule) runs.push_back({entry.Rule, {}, {}});
    runs.back().Lines.push_back(c);
  }
  std::vector<std::pair<std::size_t, std::uint64_t>> work;  // run, soup
  for (std::size_t r = 0; r < runs.size(); ++r) {
    std::uint64_t end = 0;
    // Running every soup up to the latest first soup also covers all the earlier soups, which the
    // Earlier finding needs.
    for (const std::size_t c : runs[r].Lines) end = std::max(end, checks[c].Entry.FirstSoup + 1);
    if (aCountSoups) end = setup.Soups;
    const std::uint64_t ruleIndex = runs[r].Rule - setup.FirstRule;
    // Soup s is in the shard when (ruleIndex × Soups + s) mod ShardCount equals Shard. With 10
    // soups, 3 shards, shard 1 and ruleIndex 2, that gives soups 2, 5 and 8.
    for (std::uint64_t soup = 0; soup < end; ++soup)
      if ((ruleIndex * setup.Soups + soup) % shardCount == static_cast<std::uint64_t>(setup.Shard))
        work.emplace_back(r, soup);
  }
  check.SoupsRun = work.size();
  std::mutex mutex;
  std::exception_ptr failure;
  TWorkerPool::Shared().Run(static_cast<int>(work.size()), aThreads, [&](int aPiece) {
    try {
      const auto [r, soup] = work[static_cast<std::size_t>(aPiece)];
      // The soup is run outside the lock; only the tallying into checks is serialised.
      const TSoupObjects objects = SoupObjectsOf(setup, runs[r].Rule, soup);
      const std::lock_guard lock(mutex);
      for (const std::size_t c : runs[r].Lines) {
        TLineCheck& line = checks[c];
        std::uint64_t found = 0;
        if (line.Entry.Code.empty()) {
          // For the unnamed line, a soup counts once when it leaves anything unnamed.
          found = objects.AllNamed ? 0 : 1;
        } else {
          for (const TSoupObjects::TNamed& named : objects.Named)
            if (named.Code == line.Entry.Code) {
              found = named.Count;
              // A match of the code with another class or period is recorded only at the line's
              // first soup.
              if (soup == line.Entry.FirstSoup &&
                  (named.Class != line.Entry.Class || named.Period != line.Entry.Period))
                line.FirstDiffers = ObjectText({line.Entry.Rule, named.Class, named.Period, named.Code, 0, 0});
            }
        }
        if (soup == line.Entry.FirstSoup) line.FirstLeaves = found > 0;
        // Earlier keeps the least matching soup before the first one, whatever order the pool runs
        // the soups in.
        if (found > 0 && soup < line.Entry.FirstSoup && (!line.Earlier || soup < *line.Earlier)) line.Earlier = soup;
        line.Found += found;
      }
    } catch (...) {
      const std::lock_guard lock(mutex);
      // Only the first failure is kept, and it is rethrown once Run has returned.
      if (!failure) failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);

  for (const TLineCheck& line : checks) {
    const TObjectEntry& entry = line.Entry;
    std::vector<std::string> findings;
    const std::string it = ObjectText(entry);
    // FirstLeaves stays empty only if the first soup was never run, and that reads as the soup
    // leaving nothing.
    if (!line.FirstLeaves.value_or(false)) findings.push_back("the soup leaves no " + it);
    if (!line.FirstDiffers.empty()) findings.push_back("the soup's object of that code is a " + line.FirstDiffers);
    if (line.Earlier) findings.push_back("the earlier soup " + GroupedDigits(*line.Earlier) + " leaves " + it + " too");
    // Counts are compared only when every soup of the shard was run.
    if (aCountSoups && line.Found != entry.Count)
      findings.push_back((entry.Code.empty() ? Counted(line.Found, "soup") + " leave " : Counted(line.Found, "object") + " are ") +
                         it + " where the file counts " + GroupedDigits(entry.Count));
    if (findings.empty()) continue;
    std::string text = "rule " + std::to_string(entry.Rule) + ", soup " + std::to_string(entry.FirstSoup) + ", objects: ";
    for (std::size_t i = 0; i < findings.size(); ++i) text += (i == 0 ? "" : "; ") + findings[i];
    // Each sampled line with findings gives one message, its findings joined by semicolons.
    check.Disagreements.push_back(std::move(text));
  }
  return check;
}

}  // namespace tevix
