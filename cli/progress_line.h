#pragma once
// The progress of a long run on the standard error, when it is a terminal,
// rewritten in place: "atlas: 12,345 of 65,536 rules, 2,101 rules/s, 0:25
// left".

#include <chrono>
#include <string>
#include <string_view>

namespace tevix::cli {

// "1:05", minutes and seconds, the seconds rounded.
[[nodiscard]] std::string Clock(double aSeconds);

class TProgressLine {
 public:
  // aWhat leads the line ("atlas"); aUnit is what is counted ("rule").
  TProgressLine(std::string_view aWhat, std::string_view aUnit, long long aTotal);

  void Show(long long aDone);
  // Ends the line, when one was shown.
  void End();

 private:
  std::string FWhat;
  std::string FUnit;
  long long FTotal;
  bool FShow;
  std::chrono::steady_clock::time_point FBegin = std::chrono::steady_clock::now();
};

}  // namespace tevix::cli
