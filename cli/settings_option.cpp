// --settings: the runner reads a settings file with the window's own reader.

#include <QFileInfo>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "formats/settings/mem_ini_file.h"
#include "cli/messages.h"
#include "formats/settings/settings_file.h"
#include "cli/start_options.h"

namespace tevix::cli {

void ApplySettingsFile(TStartOptions& anOptions) {
  const QString name = QString::fromStdString(*anOptions.SettingsFile);
  if (!QFileInfo::exists(name))
    throw std::system_error(ENOENT, std::generic_category(), "cannot read settings file \"" + *anOptions.SettingsFile + '"');
  const auto given = [&](std::string_view anOption) { return anOptions.Given.contains(anOption); };
  const TCubeSettings current{QString::fromStdString(anOptions.RuleStrGreen),
                              QString::fromStdString(anOptions.RuleStrRed), QString(), QString(),
                              anOptions.Use1ForMissing};
  TCubeSettings settings;
  try {
    settings = ReadSettingsFile(name, current);
  } catch (const EFileError& error) {
    // Its message already names the reason.
    throw std::runtime_error(error.what());
  }
  for (const QString& warning : settings.Warnings) Warn(warning.toStdString());
  if (!given("--green")) anOptions.RuleStrGreen = settings.RuleStrGreen.toStdString();
  if (!given("--red")) anOptions.RuleStrRed = settings.RuleStrRed.toStdString();
  if (!given("--use1")) anOptions.Use1ForMissing = settings.Use1ForMissing;
  if (!given("--count8")) anOptions.UseCount8 = settings.UseCount8;
  // A grid file beside the file gives the size with the cells.
  if (!given("--cube-size") && !given("--grid-file")) anOptions.CubeSize = settings.CubeSize;
  // Cells given beside the file replace the file's pattern, state or grid.
  if (given("--pattern") || given("--pattern-file") || given("--grid-file") || given("--random")) return;
  if (anOptions.CubeSize != settings.CubeSize)
    throw TUsageError("settings file \"" + *anOptions.SettingsFile + "\" holds a cube of size " +
                      std::to_string(settings.CubeSize) + ", not " + std::to_string(*anOptions.CubeSize) +
                      ": give its cells with --grid-file or --random, or leave --cube-size out");
  if (settings.Grid) {
    anOptions.Grid = settings.Grid;
    return;
  }
  anOptions.Pattern = settings.Pattern.toStdString();
  if (!given("--state") && !settings.State.isEmpty()) anOptions.State = settings.State.toStdString();
}

}  // namespace tevix::cli
