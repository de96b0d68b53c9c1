#include "atlas_csv.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace tevix::cli {

namespace {

[[noreturn]] void Refuse(const std::string& aMessage) {
  throw std::system_error(EINVAL, std::generic_category(), aMessage);
}

// Writes aText to a temporary file beside aFileName and renames it.
void WriteFileAtomically(const std::string& aFileName, const std::string& aText) {
  const std::string temporary = aFileName + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << aText;
    file.flush();
    if (!file) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw std::system_error(EIO, std::generic_category(), "cannot write \"" + aFileName + "\"");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, aFileName, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw std::system_error(EIO, std::generic_category(), "cannot write \"" + aFileName + "\"");
  }
}

}  // namespace

std::string AtlasCsvLine(TRuleNumber aRule, const TLaneCycle& aCycle) {
  std::string line = std::to_string(aRule) + ",\"" + CanonicalRuleString(aRule) + "\",";
  if (aCycle.Verdict == TLaneVerdict::Cycle)
    line += std::to_string(aCycle.Start) + ',' + std::to_string(aCycle.Period);
  else
    line += ',';
  return line + ',' + std::to_string(aCycle.State.GreenCount()) + ',' + std::to_string(aCycle.State.RedCount());
}

void WriteAtlasCsv(const std::string& aFileName, const TAtlas& anAtlas, std::span<const TRuleNumber> aRules) {
  std::string text(AtlasCsvHeader);
  text += '\n';
  for (const TRuleNumber rule : aRules) text += AtlasCsvLine(rule, anAtlas.At(rule)) + '\n';
  WriteFileAtomically(aFileName, text);
}

void MergeAtlasCsv(const std::string& aOut, std::span<const std::string> aShards) {
  std::vector<std::string> lines(RuleNumberCount);
  std::vector<int> from(RuleNumberCount, -1);  // the shard that gave each rule
  for (std::size_t s = 0; s < aShards.size(); ++s) {
    const std::string& name = aShards[s];
    std::ifstream file(name, std::ios::binary);
    if (!file)
      throw std::system_error(errno != 0 ? errno : ENOENT, std::generic_category(), "cannot read \"" + name + "\"");
    std::string line;
    if (!std::getline(file, line) || line != AtlasCsvHeader) Refuse("\"" + name + "\" is not an atlas CSV (no header)");
    for (int number = 2; std::getline(file, line); ++number) {
      if (line.empty()) continue;
      int rule = -1;
      const auto comma = line.find(',');
      const auto [end, error] = std::from_chars(line.data(), line.data() + std::min(comma, line.size()), rule);
      if (comma == std::string::npos || error != std::errc() || end != line.data() + comma || rule < 0 ||
          rule >= RuleNumberCount)
        Refuse("\"" + name + "\" line " + std::to_string(number) + " has no rule number");
      const auto index = static_cast<std::size_t>(rule);
      if (from[index] >= 0)
        Refuse("rule " + std::to_string(rule) + " is in both \"" + aShards[static_cast<std::size_t>(from[index])] +
               "\" and \"" + name + "\"");
      from[index] = static_cast<int>(s);
      lines[index] = line;
    }
  }
  int missing = 0;
  for (const int shard : from) missing += shard < 0 ? 1 : 0;
  if (missing > 0) {
    std::size_t first = 0;
    while (from[first] >= 0) ++first;
    Refuse(std::to_string(missing) + " rules are in no shard, the first is rule " + std::to_string(first));
  }
  std::string text(AtlasCsvHeader);
  text += '\n';
  for (const std::string& line : lines) text += line + '\n';
  WriteFileAtomically(aOut, text);
}

}  // namespace tevix::cli
