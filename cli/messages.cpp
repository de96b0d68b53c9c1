#include "cli/messages.h"

#include <iostream>

#include "engine/support/text_utils.h"

namespace tevix::cli {

namespace {

std::string& CommandName() {
  static std::string name;
  return name;
}

}  // namespace

void SetCommandName(std::string_view aName) { CommandName() = aName; }

void Warn(std::string_view aText) {
  std::cout.flush();
  std::cerr << "tevix3d-cli" << (CommandName().empty() ? "" : " ") << CommandName() << ": warning: " << aText
            << '\n';
}

}  // namespace tevix::cli
