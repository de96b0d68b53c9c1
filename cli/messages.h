#pragma once
// What the runner says besides its output: warnings on the standard error,
// each one line "tevix3d-cli COMMAND: warning: ...". Counts are written as
// people read them by Counted (text_utils.h).

#include <string>
#include <string_view>

#include "engine/support/text_utils.h"

namespace tevix::cli {

// The command that runs, for the messages' prefix ("run", "atlas").
void SetCommandName(std::string_view aName);

// Writes a warning line to the standard error.
void Warn(std::string_view aText);

}  // namespace tevix::cli
