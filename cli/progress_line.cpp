#include "cli/progress_line.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "engine/support/text_utils.h"

namespace tevix::cli {

std::string Clock(double aSeconds) {
  const auto seconds = static_cast<long long>(aSeconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

TProgressLine::TProgressLine(std::string_view aWhat, std::string_view aUnit, long long aTotal)
    : FWhat(aWhat), FUnit(aUnit), FTotal(aTotal), FShow(::isatty(STDERR_FILENO) != 0) {}

void TProgressLine::Show(long long aDone) {
  if (!FShow) return;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - FBegin).count();
  const double rate = seconds > 0 ? static_cast<double>(aDone) / seconds : 0;
  std::string line = '\r' + FWhat + ": " + GroupedNumber(aDone) + " of " + GroupedNumber(FTotal) + ' ' + FUnit + 's';
  if (rate > 0) {
    line += ", " + GroupedNumber(static_cast<long long>(rate)) + ' ' + FUnit + "s/s, " +
            Clock(static_cast<double>(FTotal - aDone) / rate) + " left";
  }
  std::cerr << line << "   " << std::flush;
}

void TProgressLine::End() {
  if (FShow) std::cerr << '\n';
}

}  // namespace tevix::cli
