#include "start_options.h"

#include <utility>
#include <vector>

#include "cube_text_check.h"
#include "messages.h"
#include "rule_text.h"
#include "text_utils.h"

namespace tevix::cli {

namespace {

// Each start option notes that it was given: a settings file leaves those alone.
TOption Noted(TOption anOption, TStartOptions& anOptions) {
  anOption.Take = [take = std::move(anOption.Take), name = anOption.Name, &anOptions](std::string_view aValue) {
    take(aValue);
    anOptions.Given.emplace(name);
  };
  return anOption;
}

// A text option whose value must pass aCheck, which gives the one line
// naming the bad part, or nothing when the text is fine.
TOption Checked(TOption anOption, std::string (*aCheck)(std::string_view aText)) {
  anOption.Take = [take = std::move(anOption.Take), name = anOption.Name, aCheck](std::string_view aValue) {
    if (const std::string error = aCheck(aValue); !error.empty()) throw TUsageError(std::string(name) + ": " + error);
    take(aValue);
  };
  return anOption;
}

// A rule in either notation, as a rule field takes it: a rule string as it
// is, "B…/S…" as its rule string, switching count 8 on when the rule needs it.
TOption RuleOption(std::string_view aName, std::string aHelp, std::string& aTarget, TStartOptions& anOptions) {
  return {aName, "RULESTRING", std::move(aHelp), [aName, &aTarget, &anOptions](std::string_view aValue) {
            const TRuleText rule = ParseRuleText(aValue, true);
            if (!rule.Parses()) throw TUsageError(std::string(aName) + ": " + rule.Error);
            if (!rule.IsBirthSurvival) {
              aTarget = aValue;
              return;
            }
            aTarget = CanonicalRuleString(rule.Number);
            if (!rule.NeedsCount8) return;
            anOptions.UseCount8 = true;
            anOptions.Given.emplace("--count8");  // over a settings file's
          }};
}

}  // namespace

TOptionGroup StartOptionGroup(TStartOptions& anOptions, int aMaxGenerations) {
  const bool limited = aMaxGenerations < std::numeric_limits<int>::max();
  std::vector<TOption> options{
      TextOption("--settings", "FILE",
                 "rules, pattern (or the full state) and \"1 for missing\"\n"
                 "from a settings file as the window loads it; any\n"
                 "option below given beside it overrides the file",
                 anOptions.SettingsFile),
      RuleOption("--green",
                 "green rule, entries from,count,to joined by \";\"\n(default \"" +
                     std::string(StartUpRuleGreen) +
                     "\"),\n"
                     "or births/survivals for 0 to 8 as Life writes\n"
                     "them (B3/S23); one that needs it switches\n"
                     "count 8 on",
                 anOptions.RuleStrGreen, anOptions),
      RuleOption("--red", "red rule (default \"" + std::string(StartUpRuleRed) + "\")", anOptions.RuleStrRed,
                 anOptions),
      {"--no-red", {}, "switch the red rule off", [&anOptions](std::string_view) { anOptions.UseRedRule = false; }},
      FlagOption("--use1", "corner cells count their missing neighbour as living", anOptions.Use1ForMissing),
      FlagOption("--count8",
                 "rule entries with a count of 8 take effect, in\n"
                 "both rules (0,8,1 a birth, 1,8,0 a death); off,\n"
                 "8 living neighbours keep a layer as it is",
                 anOptions.UseCount8),
      Checked(TextOption("--pattern", "TEXT",
                         "living cells as f,p,c items joined by \";\"\n(default: the start-up pattern)",
                         anOptions.Pattern),
              PatternTextError),
      TextOption("--pattern-file", "FILE",
                 "take the pattern from the first line of FILE;\n"
                 "a missing file changes nothing, anything else\n"
                 "that is no readable file (up to 16 MB) is an error",
                 anOptions.PatternFile),
      Checked(TextOption("--state", "TEXT",
                         "both layers of every cell, set after the pattern:\n"
                         "6 faces (\":\") of 4 panels (\";\") of 4 values\n"
                         "(\",\"), 0 none, 1 green, 2 red, 3 both",
                         anOptions.State),
              StateTextError),
      // A ring needs one slot.
      CountOption("--history", "N",
                  "steps the undo history keeps, 1 to " + std::to_string(MaxHistorySize) + " (default 2)",
                  anOptions.HistorySize, 1, MaxHistorySize),
      CountOption("--generations", "N",
                  "generations to run (default " + std::to_string(anOptions.Generations) +
                      (limited ? ", at most " + GroupedNumber(aMaxGenerations) : std::string()) + ")",
                  anOptions.Generations, 0, aMaxGenerations),
      CountOption("--undo", "K", "steps to undo after the generations (default 0)", anOptions.Undo),
  };
  for (TOption& option : options) option = Noted(std::move(option), anOptions);
  return {"Start options (applied in this order, wherever they stand):", std::move(options)};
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
  cube->SetUseCount8(anOptions.UseCount8);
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
  int undone = 0;
  for (int i = 0; i < anOptions.Undo; ++i) {
    undone += aCube.HistoryCount() > 0 ? 1 : 0;
    aCube.Unprocess();
    if (anAfterStep) anAfterStep(aCube);
  }
  if (undone < anOptions.Undo)
    Warn("--undo " + std::to_string(anOptions.Undo) + ": the history held " + Counted(undone, "step") + ", so " +
         Counted(anOptions.Undo - undone, "undo") + " changed nothing (--history sets its size)");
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
