#include "start_options.h"

#include <charconv>

namespace tevix::cli {

std::string_view TArgReader::Next() { return FArgs[FNext++]; }

std::string_view TArgReader::Value(std::string_view anOption) {
  if (AtEnd()) throw TUsageError("missing value for " + std::string(anOption));
  return Next();
}

int TArgReader::Count(std::string_view anOption, int aMinimum, int aMaximum) {
  const std::string_view text = Value(anOption);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  const std::string quoted = " (got \"" + std::string(text) + "\")";
  if (error == std::errc::result_out_of_range || (error == std::errc() && value > aMaximum))
    throw TUsageError(std::string(anOption) + " count is too large, at most " + std::to_string(aMaximum) + quoted);
  if (error != std::errc() || end != text.data() + text.size())
    throw TUsageError(std::string(anOption) + " needs a whole number" + quoted);
  if (value < aMinimum)
    throw TUsageError(std::string(anOption) + " needs a count of at least " + std::to_string(aMinimum) + quoted);
  return value;
}

namespace {

// Take an option's name and then its value.
std::string TakeText(TArgReader& anArgs) {
  const std::string_view name = anArgs.Next();
  return std::string(anArgs.Value(name));
}

int TakeCount(TArgReader& anArgs, int aMinimum = 0, int aMaximum = std::numeric_limits<int>::max()) {
  const std::string_view name = anArgs.Next();
  return anArgs.Count(name, aMinimum, aMaximum);
}

}  // namespace

bool TakeStartOption(TArgReader& anArgs, TStartOptions& anOptions) {
  if (anArgs.AtEnd()) return false;
  const std::string_view name = anArgs.Peek();
  if (name == "--help" || name == "-h") throw THelpRequest{};
  if (name == "--settings") {
    anOptions.SettingsFile = TakeText(anArgs);
  } else if (name == "--green") {
    anOptions.RuleStrGreen = TakeText(anArgs);
  } else if (name == "--red") {
    anOptions.RuleStrRed = TakeText(anArgs);
  } else if (name == "--no-red") {
    anArgs.Next();
    anOptions.UseRedRule = false;
  } else if (name == "--use1") {
    anArgs.Next();
    anOptions.Use1ForMissing = true;
  } else if (name == "--pattern") {
    anOptions.Pattern = TakeText(anArgs);
  } else if (name == "--pattern-file") {
    anOptions.PatternFile = TakeText(anArgs);
  } else if (name == "--state") {
    anOptions.State = TakeText(anArgs);
  } else if (name == "--history") {
    anOptions.HistorySize = TakeCount(anArgs, 1, MaxHistorySize);  // a ring needs one slot
  } else if (name == "--generations") {
    anOptions.Generations = TakeCount(anArgs);
  } else if (name == "--undo") {
    anOptions.Undo = TakeCount(anArgs);
  } else {
    return false;
  }
  anOptions.Given.emplace(name);
  return true;
}

std::string StartOptionsUsage() {
  return "Start options (applied in this order, wherever they stand):\n"
         "  --settings FILE      rules, pattern (or the full state) and \"1 for missing\"\n"
         "                       from a settings file as the window loads it; any\n"
         "                       option below given beside it overrides the file\n"
         "  --green RULESTRING   green rule, entries from,count,to joined by \";\"\n"
         "                       (default \"" + std::string(StartUpRuleGreen) + "\")\n"
         "  --red RULESTRING     red rule (default \"" + std::string(StartUpRuleRed) + "\")\n"
         "  --no-red             switch the red rule off\n"
         "  --use1               corner cells count their missing neighbour as living\n"
         "  --pattern TEXT       living cells as f,p,c items joined by \";\"\n"
         "                       (default: the start-up pattern)\n"
         "  --pattern-file FILE  take the pattern from the first line of FILE;\n"
         "                       a missing file changes nothing, anything else\n"
         "                       that is no readable file (up to 16 MB) is an error\n"
         "  --state TEXT         both layers of every cell, set after the pattern\n"
         "  --history N          steps the undo history keeps, 1 to " + std::to_string(MaxHistorySize) +
         " (default 2)\n"
         "  --generations N      generations to run (default 0)\n"
         "  --undo K             steps to undo after the generations (default 0)\n"
         "  --help               show this text\n";
}

std::unique_ptr<TCubeLife> MakeStartCube(const TStartOptions& anOptions) {
  if (anOptions.SettingsFile) {
    TStartOptions options = anOptions;
    ApplySettingsFile(options);
    options.SettingsFile.reset();
    return MakeStartCube(options);
  }
  auto cube = std::make_unique<TCubeLife>(anOptions.HistorySize);
  cube->SetRuleStrGreen(anOptions.RuleStrGreen);
  cube->SetRuleStrRed(anOptions.RuleStrRed);
  cube->SetUseRedRule(anOptions.UseRedRule);
  cube->SetUse1ForMissing(anOptions.Use1ForMissing);
  cube->SetPattern(anOptions.Pattern);
  if (anOptions.PatternFile) cube->LoadPattern(*anOptions.PatternFile);
  if (anOptions.State) cube->SetState(*anOptions.State);
  return cube;
}

void RunCube(TCubeLife& aCube, const TStartOptions& anOptions,
             const std::function<void(const TCubeLife&)>& anAfterStep) {
  for (int i = 0; i < anOptions.Generations; ++i) {
    aCube.Process();
    if (anAfterStep) anAfterStep(aCube);
  }
  for (int i = 0; i < anOptions.Undo; ++i) {
    aCube.Unprocess();
    if (anAfterStep) anAfterStep(aCube);
  }
}

std::unique_ptr<TCubeLife> BuildCube(const TStartOptions& anOptions) {
  auto cube = MakeStartCube(anOptions);
  RunCube(*cube, anOptions);
  return cube;
}

#ifndef TEVIX_CLI_SETTINGS
void ApplySettingsFile(TStartOptions& /*anOptions*/) {
  throw TUsageError("--settings needs a runner built with Qt");
}
#endif

}  // namespace tevix::cli
