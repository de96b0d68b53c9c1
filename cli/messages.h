#pragma once
// What the runner says besides its output: warnings on the standard error,
// each one line "tevix3d-cli COMMAND: warning: ...", and counts written as
// people read them.

#include <string>
#include <string_view>

namespace tevix::cli {

// The command that runs, for the messages' prefix ("run", "atlas").
void SetCommandName(std::string_view aName);

// Writes a warning line to the standard error.
void Warn(std::string_view aText);

// "1 rule", "65,536 rules": a count of things, digits grouped; the plural
// is the singular with "s" unless given.
[[nodiscard]] std::string Counted(long long aCount, std::string_view aSingular, std::string_view aPlural = {});

}  // namespace tevix::cli
