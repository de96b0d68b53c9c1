#pragma once
// The census as CSV: a first line "# tevix3d-cli census name=value ..."
// holding every parameter of the run (census.h's TCensusSetup, the shard
// included), a header line, then one line per rule and attractor, rules in
// order and each rule's lines in SortRuleEntries's order:
//
//   rule,rule_string,class,period,symmetric_period,symmetry,green,red,code,count,first_soup
//
// The rule string and the symmetry's name are quoted (they hold commas);
// symmetric_period and symmetry are empty but for the class turned, and soups without
// a cycle share one line of class none whose period, counts and code are
// empty. A reader that knows only the columns skips the "#" line.
//
// Every line ends in a line end, the last one too: a file without it may
// have been cut inside its last field, and is refused. Every reader checks
// every line, and the lines against the parameters:
// each rule's counts add up to the soups its shard holds of it, no code
// stands twice in a rule, each first soup is one of the shard's. The window
// reads a census through ReadCensusFile.
//
// A census that counts objects (objects=1 among the parameters, and a "#"
// line of the object lines' header before the header) has each rule's
// object lines after its attractor lines (census_object_rows.h); files
// without them, older ones too, read as before.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/surveys/census.h"

namespace tevix {

class TOutputFile;
class TTextLines;

inline constexpr std::string_view CensusCsvHeader =
    "rule,rule_string,class,period,symmetric_period,symmetry,green,red,code,count,first_soup";
inline constexpr std::string_view CensusParametersStart = "# tevix3d-cli census";
// Far beyond any line of ours (a code of size 16 has 768 digits).
inline constexpr std::size_t MaxCensusCsvLine = 4096;

// "# tevix3d-cli census size=4 layer=green ... shard=0/1"
[[nodiscard]] std::string CensusParameterLine(const TCensusSetup& aSetup);
// The setup of such a line, or the reason it is none.
[[nodiscard]] std::pair<std::optional<TCensusSetup>, std::string> CensusSetupFrom(std::string_view aLine);
// The parameter that differs first, as "seed=2 against seed=1"; empty when
// the two agree in all but the shard's number.
[[nodiscard]] std::string CensusDifference(const TCensusSetup& anOwn, const TCensusSetup& aReference);

[[nodiscard]] std::string CensusCsvLine(const TCensusEntry& anEntry);
// Reads a line written by CensusCsvLine, and only such a line, for a census
// of aSetup: the fields and their types, the class's own fields, periods
// within the limit, a code of the size and counts within the cube (a hex
// code's counts its own), a count and a first soup the shard can hold. Gives
// the entry or the reason to refuse the line.
[[nodiscard]] std::pair<std::optional<TCensusEntry>, std::string> ReadCensusCsvLine(std::string_view aLine,
                                                                                    const TCensusSetup& aSetup);

// Writes a census through the one writer, a rule's entries at a time.
class TCensusWriter {
 public:
  TCensusWriter(const std::string& aFileName, const TCensusSetup& aSetup);
  ~TCensusWriter();
  // Entries of whole rules in order, and their objects in order.
  void Add(std::span<const TCensusEntry> anEntries, std::span<const TObjectEntry> anObjects = {});
  void Commit();

 private:
  std::unique_ptr<TOutputFile> FFile;
  std::string FBuffer;
};

// Reads a census a rule at a time, checking it as it goes. Every error is
// a std::runtime_error naming the file and the line (std::system_error
// when the file cannot be read).
class TCensusReader {
 public:
  explicit TCensusReader(const std::string& aFileName);
  ~TCensusReader();

  [[nodiscard]] const TCensusSetup& Setup() const { return FSetup; }
  [[nodiscard]] const std::string& FileName() const;
  // The next rule's entries, in the file's order; nothing after the last.
  // A rule the shard holds soups of but the file lacks is refused here.
  std::optional<std::vector<TCensusEntry>> NextRule();
  // The line numbers of the entries NextRule gave last, for messages about
  // an entry found wrong later.
  [[nodiscard]] const std::vector<std::uint64_t>& RuleLines() const { return FRuleLines; }
  // The objects of the rule NextRule gave last, and their lines.
  [[nodiscard]] const std::vector<TObjectEntry>& RuleObjects() const { return FRuleObjects; }
  [[nodiscard]] const std::vector<std::uint64_t>& ObjectLines() const { return FObjectLines; }

 private:
  [[noreturn]] void Refuse(const std::string& aWhy) const;
  // The next line; a last line without its line end is refused.
  std::optional<std::string> NextLine();
  void CheckMissingBefore(std::uint64_t aRuleIndex);

  std::unique_ptr<TTextLines> FLines;
  TCensusSetup FSetup;
  std::optional<TCensusEntry> FPending;  // the first line of the next rule
  std::uint64_t FPendingLine = 0;
  std::uint64_t FNextRuleIndex = 0;  // rules before it are done
  std::vector<std::uint64_t> FRuleLines;
  std::vector<TObjectEntry> FRuleObjects;
  std::vector<std::uint64_t> FObjectLines;
};

struct TCensusFile {
  TCensusSetup Setup;
  std::vector<TCensusEntry> Entries;
  std::vector<std::uint64_t> Lines;  // each entry's line in the file
  std::vector<TObjectEntry> Objects;
  std::vector<std::uint64_t> ObjectLines;
};

// A whole census file, checked as TCensusReader checks it.
[[nodiscard]] TCensusFile ReadCensusFile(const std::string& aFileName);
void WriteCensusFile(const std::string& aFileName, const TCensusSetup& aSetup,
                     std::span<const TCensusEntry> anEntries, std::span<const TObjectEntry> anObjects = {});

}  // namespace tevix
