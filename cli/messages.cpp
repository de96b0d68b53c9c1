#include "messages.h"

#include <iostream>

#include "text_utils.h"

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

std::string Counted(long long aCount, std::string_view aSingular, std::string_view aPlural) {
  std::string text = GroupedNumber(aCount) + ' ';
  if (aCount == 1) return text + std::string(aSingular);
  return text + (aPlural.empty() ? std::string(aSingular) + 's' : std::string(aPlural));
}

}  // namespace tevix::cli
