#pragma once
// Last-in, first-out store of texts with a fixed capacity; when full, a push
// overwrites the oldest entry.

#include <string>
#include <vector>

namespace tevix {

class TCubeHistory {
 public:
  // A capacity below 1 is taken as 1.
  explicit TCubeHistory(int aSize);

  void Clear();
  void Push(const std::string& aValue);
  // The newest entry, taken out; the empty text when the ring is empty.
  std::string Pop();
  [[nodiscard]] int FillCount() const { return FFillCount; }

 private:
  std::vector<std::string> FData;
  int FFillCount = 0;
  int FFreeCount = 0;
  int FPointer = 0;
};

}  // namespace tevix
