#include "cli/options.h"

#include <algorithm>
#include <charconv>

namespace tevix::cli {

namespace {

// The column where the help of every option starts.
constexpr std::size_t HelpColumn = 23;

// Edits between two names: letters replaced, added, dropped or two
// neighbours swapped (optimal string alignment).
std::size_t Distance(std::string_view aLeft, std::string_view aRight) {
  const std::size_t rows = aLeft.size() + 1;
  const std::size_t columns = aRight.size() + 1;
  std::vector<std::size_t> d(rows * columns);
  const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * columns + j]; };
  for (std::size_t i = 0; i < rows; ++i) at(i, 0) = i;
  for (std::size_t j = 0; j < columns; ++j) at(0, j) = j;
  for (std::size_t i = 1; i < rows; ++i)
    for (std::size_t j = 1; j < columns; ++j) {
      const std::size_t cost = aLeft[i - 1] == aRight[j - 1] ? 0 : 1;
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
      if (i > 1 && j > 1 && aLeft[i - 1] == aRight[j - 2] && aLeft[i - 2] == aRight[j - 1])
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
    }
  return at(rows - 1, columns - 1);
}

std::string Quoted(std::string_view aText) { return '"' + std::string(aText) + '"'; }

void AddHelpLines(std::string& aText, std::string aHead, std::string_view aHelp) {
  if (aHead.size() + 2 > HelpColumn) {
    aText += aHead + '\n';
    aHead.clear();
  }
  aHead.resize(HelpColumn, ' ');
  std::size_t start = 0;
  do {
    const std::size_t end = std::min(aHelp.find('\n', start), aHelp.size());
    aText += (start == 0 ? aHead : std::string(HelpColumn, ' ')) + std::string(aHelp.substr(start, end - start)) + '\n';
    start = end + 1;
  } while (start < aHelp.size());
}

}  // namespace

std::optional<std::string_view> NearestName(std::string_view aName, std::span<const std::string_view> aNames) {
  std::optional<std::string_view> best;
  std::size_t bestDistance = 0;
  for (const std::string_view name : aNames) {
    const std::size_t distance = Distance(aName, name);
    if (!best || distance < bestDistance) {
      best = name;
      bestDistance = distance;
    }
  }
  // Near: a slip or two, not another word.
  if (!best || bestDistance > 2 || 3 * bestDistance > best->size()) return std::nullopt;
  return best;
}

const TOption* TOptionTable::Find(std::string_view aName) const {
  for (const TOptionGroup& group : FGroups)
    for (const TOption& option : group.Options)
      if (option.Name == aName) return &option;
  return nullptr;
}

std::optional<std::string_view> TOptionTable::Nearest(std::string_view aName) const {
  std::vector<std::string_view> names{"--help"};
  for (const TOptionGroup& group : FGroups)
    for (const TOption& option : group.Options) names.push_back(option.Name);
  return NearestName(aName, names);
}

void TOptionTable::Parse(std::span<const std::string_view> anArgs) const {
  for (std::size_t i = 0; i < anArgs.size(); ++i) {
    const std::string_view arg = anArgs[i];
    if (arg == "--help" || arg == "-h") throw THelpRequest{};
    std::string_view name = arg;
    std::optional<std::string_view> value;
    if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    const TOption* option = Find(name);
    if (option == nullptr) {
      std::string message = (arg.starts_with('-') ? "unknown option " : "unexpected argument ") + Quoted(arg);
      if (const auto nearest = Nearest(name)) message += " (did you mean " + std::string(*nearest) + "?)";
      throw TUsageError(message);
    }
    if (option->ValueName.empty()) {
      if (value) throw TUsageError(std::string(name) + " takes no value (got " + Quoted(arg) + ")");
      option->Take({});
      continue;
    }
    if (!value) {
      if (i + 1 >= anArgs.size()) throw TUsageError("missing value for " + std::string(name));
      value = anArgs[++i];
    }
    option->Take(*value);
  }
}

std::string TOptionTable::Usage() const {
  std::string text;
  for (const TOptionGroup& group : FGroups) {
    if (!text.empty()) text += '\n';
    text += group.Title + '\n';
    for (const TOption& option : group.Options) {
      std::string head = "  " + std::string(option.Name);
      if (!option.ValueName.empty()) head += ' ' + std::string(option.ValueName);
      AddHelpLines(text, head, option.Help);
    }
  }
  AddHelpLines(text, "  --help", "show this text");
  return text;
}

int CountValue(std::string_view anOption, std::string_view aText, int aMinimum, int aMaximum) {
  int value = 0;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  const std::string got = " (got " + Quoted(aText) + ")";
  if (error == std::errc::result_out_of_range || (error == std::errc() && end == aText.data() + aText.size() &&
                                                  value > aMaximum))
    throw TUsageError(std::string(anOption) + " count is too large, at most " + std::to_string(aMaximum) + got);
  if (aText.empty() || error != std::errc() || end != aText.data() + aText.size())
    throw TUsageError(std::string(anOption) + " needs a whole number" + got);
  if (value < aMinimum)
    throw TUsageError(std::string(anOption) + " needs a count of at least " + std::to_string(aMinimum) + got);
  return value;
}

TOption FlagOption(std::string_view aName, std::string aHelp, bool& aTarget) {
  return {aName, {}, std::move(aHelp), [&aTarget](std::string_view) { aTarget = true; }};
}

TOption TextOption(std::string_view aName, std::string_view aValueName, std::string aHelp, std::string& aTarget) {
  return {aName, aValueName, std::move(aHelp), [&aTarget](std::string_view aValue) { aTarget = aValue; }};
}

TOption TextOption(std::string_view aName, std::string_view aValueName, std::string aHelp,
                   std::optional<std::string>& aTarget) {
  return {aName, aValueName, std::move(aHelp), [&aTarget](std::string_view aValue) { aTarget = std::string(aValue); }};
}

TOption CountOption(std::string_view aName, std::string_view aValueName, std::string aHelp, int& aTarget,
                    int aMinimum, int aMaximum) {
  return {aName, aValueName, std::move(aHelp), [=, &aTarget](std::string_view aValue) {
            aTarget = CountValue(aName, aValue, aMinimum, aMaximum);
          }};
}

}  // namespace tevix::cli
