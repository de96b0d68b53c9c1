#pragma once
// Watches a run as it goes and says when it has settled into a cycle, up to
// the cube's symmetries: "still life since generation 42,321", "period 2
// since generation 118", "period 2, each generation the one before
// reflected, since generation 7". It
// never runs ahead: it only remembers the states it is shown, so it costs
// a generation one canonical state (48 small permutations) and one hash
// table insert.
//
// Use from the window:
//   - Observe(generation, state) after every generation, with the
//     generation counter the user sees and the cube's state (StateOf).
//   - Reset() after anything else that changes the cube or its rules or
//     options (an edit, undo, clear, load, a rule or option change); the
//     next Observe starts a new watch. Observe also starts anew by itself
//     when the generation is not the one after the last it was shown.
//   - Text() for the status line: empty until a verdict is known.

#include <cstdint>
#include <optional>
#include <string>

#include <unordered_map>
#include <vector>

#include "engine/grid/cube_grid.h"
#include "engine/cube/cube_state.h"
#include "engine/support/murmur_hash.h"
#include "engine/cycles/state_table.h"

namespace tevix {

struct TCycleVerdict {
  std::uint64_t Since = 0;   // the generation the cycle starts at
  std::uint64_t Period = 0;  // generations until the state comes back, turned or mirrored
  int Symmetry = 0;          // that turn or mirror: index into CubeSymmetries(); 0 is the identity
  bool Empty = false;        // the state is the empty cube
  // Generations until the very same state comes back: Period times the
  // times Symmetry must be applied to give the state back.
  std::uint64_t FullPeriod = 0;
  // The cycle began at Since or earlier: the generations before Since were
  // not seen.
  bool SinceOrEarlier = false;
};

// A cycle in the words Life users use, its full period first and then how
// it comes back sooner: "empty", "still life", "period 2", "period 2, each
// generation the one before reflected", "period 12, every 3 generations the
// one 3 before turned by a quarter turn". aPeriod and aSymmetry as in
// TCycleVerdict.
[[nodiscard]] std::string CycleWords(std::uint64_t aFullPeriod, std::uint64_t aPeriod, int aSymmetry, bool anEmpty);

// The verdict for a user: "empty since generation 12", "still life since
// generation 42,321", "period 2 since generation 118", "period 2, each
// generation the one before reflected, since generation 7", "period 2,
// began at or before generation 1,398".
[[nodiscard]] std::string VerdictText(const TCycleVerdict& aVerdict);

// The generations until aState comes back when every aPeriod generations it
// comes back moved by the symmetry aSymmetry: aPeriod times the times that
// symmetry must be applied to give aState back.
[[nodiscard]] std::uint64_t FullPeriodOf(const TCubeState& aState, std::uint64_t aPeriod, int aSymmetry);

class TCycleWatch {
 public:
  // aMemory: how many generations are remembered (some 56 bytes each); past
  // that the watch gives up and says so. A million is some 14 hours of the
  // window's top speed.
  explicit TCycleWatch(std::size_t aMemory = std::size_t{1} << 20) : FMemory(aMemory) {}

  void Reset();
  // Returns true when the verdict became known with this state.
  bool Observe(std::uint64_t aGeneration, const TCubeState& aState);

  [[nodiscard]] const std::optional<TCycleVerdict>& Verdict() const { return FVerdict; }
  // True once more generations went by than the watch can remember.
  [[nodiscard]] bool GaveUp() const { return FGaveUp; }
  // The verdict's text, "no repeat within the first 1,048,576 generations
  // watched" once it gave up, else empty.
  [[nodiscard]] std::string Text() const;

 private:
  std::size_t FMemory;
  std::optional<std::uint64_t> FFirst;  // generation of the first state shown
  std::uint64_t FLast = 0;              // generation of the latest state shown
  TCubeState FLastState;
  TStateTable FCanonical;               // position i: generation FFirst + i
  std::vector<TCubeState> FStates;
  std::optional<TCycleVerdict> FVerdict;
  bool FGaveUp = false;
};

// The same watch for cubes of any size, in memory bounded whatever the
// size: it keeps a 128-bit hash of each state rather than the state, and
// only plain repeats count (finding a state's symmetric images would cost
// 48 transforms of up to six million cells a generation). Cubes of size 4
// have TCycleWatch.
class TGridCycleWatch {
 public:
  // aMemory: how many generations are remembered (some 50 bytes each).
  explicit TGridCycleWatch(std::size_t aMemory = std::size_t{1} << 16) : FMemory(aMemory) {}

  void Reset();
  bool Observe(std::uint64_t aGeneration, const TCubeGrid& aGrid);
  [[nodiscard]] const std::optional<TCycleVerdict>& Verdict() const { return FVerdict; }
  [[nodiscard]] bool GaveUp() const { return FGaveUp; }
  [[nodiscard]] std::string Text() const;

 private:
  struct THashOf {
    [[nodiscard]] std::size_t operator()(const THash128& aHash) const { return static_cast<std::size_t>(aHash.Low); }
  };

  std::size_t FMemory;
  std::optional<std::uint64_t> FFirst;
  std::uint64_t FLast = 0;
  THash128 FLastHash;
  std::unordered_map<THash128, std::uint64_t, THashOf> FSeen;  // hash: generation - FFirst
  std::optional<TCycleVerdict> FVerdict;
  bool FGaveUp = false;
};

// Both layers of every cell of aGrid as one 128-bit hash, for telling states
// apart within one run (not a name that lasts: it reads the planes' words
// in the machine's byte order).
[[nodiscard]] THash128 GridStateHash(const TCubeGrid& aGrid);

}  // namespace tevix
