#include "engine/cycles/state_trail.h"

namespace tevix {

void TStateTrail::Add(std::uint64_t aGeneration, const THash128& aHash) {
  if (FHashes.empty() || aGeneration != Last() + 1) {
    FHashes.clear();
    FFirst = aGeneration;
  }
  FHashes.push_back(aHash);
  if (FHashes.size() > FCapacity) {
    FHashes.pop_front();
    ++FFirst;
  }
}

}  // namespace tevix
