#pragma once
// The states of the latest generations of one run, oldest first, each kept
// as its 128-bit hash (GridStateHash): enough to tell where a cycle the run
// has entered began (cycle_entry.h) without keeping the states themselves.
// A state of the generation after the last one follows on; any other starts
// the trail again, and past its capacity the oldest go.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/support/murmur_hash.h"

namespace tevix {

class TStateTrail {
 public:
  // Some 1 MB of hashes: as far back as the cycle watch of large cubes looks.
  static constexpr std::size_t DefaultCapacity = std::size_t{1} << 16;

  TStateTrail() = default;
  explicit TStateTrail(std::size_t aCapacity) : FCapacity(aCapacity) {}

  void Add(std::uint64_t aGeneration, const THash128& aHash);
  void Clear() { FHashes.clear(); }

  [[nodiscard]] bool Empty() const { return FHashes.empty(); }
  [[nodiscard]] std::size_t Size() const { return FHashes.size(); }
  // The generation of the oldest state kept and of the latest; only when not empty.
  [[nodiscard]] std::uint64_t First() const { return FFirst; }
  [[nodiscard]] std::uint64_t Last() const { return FFirst + FHashes.size() - 1; }
  // The hash of the state of generation First() + anIndex.
  [[nodiscard]] const THash128& operator[](std::size_t anIndex) const { return FHashes[anIndex]; }

 private:
  std::size_t FCapacity = DefaultCapacity;
  std::uint64_t FFirst = 0;
  std::deque<THash128> FHashes;
};

}  // namespace tevix
