#include "engine/cube/cube_history.h"

#include <algorithm>

namespace tevix {

TCubeHistory::TCubeHistory(int aSize) : FData(static_cast<std::size_t>(std::max(aSize, 1))) { Clear(); }

void TCubeHistory::Clear() {
  FFillCount = 0;
  FPointer = 0;
  FFreeCount = static_cast<int>(FData.size());
}

void TCubeHistory::Push(const std::string& aValue) {
  const int capacity = static_cast<int>(FData.size());
  FData[static_cast<std::size_t>(FPointer)] = aValue;
  FPointer = (FPointer + 1) % capacity;
  if (FFreeCount > 0) {
    --FFreeCount;
    ++FFillCount;
  }
}

std::string TCubeHistory::Pop() {
  if (FFillCount == 0) return {};
  --FFillCount;
  ++FFreeCount;
  FPointer = FPointer == 0 ? static_cast<int>(FData.size()) - 1 : FPointer - 1;
  return FData[static_cast<std::size_t>(FPointer)];
}

}  // namespace tevix
