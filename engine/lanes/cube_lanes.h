#pragma once
// The generation step for many cubes at once, bit-sliced: one bit of a
// 512-bit word per cube ("lane"), one word per cell and layer. The living
// neighbours are counted with bitwise half and full adders, and every lane
// carries its own green and red rule as one bit per rule entry, so 512 cubes
// with 512 different rules take one pass over the 96 cells.
//
// Only births and deaths change a layer: an off layer told to die or an on
// layer told to live keeps its value anyway. So a rule number holds a rule's
// whole effect, and lanes take rule numbers, their per-lane masks read from
// the rule's next-value table (cube_rules.h). The step agrees bit for bit
// with TCubeLife::Process: a count of 8 keeps both layers unless "count 8" is
// on, Use1ForMissing adds a living eighth neighbour to the 24 corner cells,
// and with the red rule off every cell ends up not red. A block whose lanes
// have no count-8 entry in effect skips that count's work.
//
// The words are GCC/Clang vector types, so one source gives three kernels:
// the portable one (any x86-64: SSE2), AVX2 and AVX-512, chosen at run time by
// what the processor supports. Tests force each one.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/cube/cube_state.h"
#include "engine/rules/rule_number.h"

namespace tevix {

using TLaneWord = std::uint64_t __attribute__((vector_size(64)));
inline constexpr int LanesPerBlock = 512;

// A cell whose list holds 7 neighbours reads its eighth from this slot:
// all ones with Use1ForMissing, else all zeros.
inline constexpr int MissingNeighbourSlot = 96;

// Both layers of 512 cubes.
struct alignas(64) TLaneBlock {
  TLaneWord Green[97];  // [MissingNeighbourSlot]: the missing neighbour
  TLaneWord Red[96];
};

// The rules of 512 cubes: bit l of Birth[n] says whether lane l's rule
// switches an off layer on at count n (0 to 8); Death[n] an on layer off.
struct alignas(64) TLaneRules {
  TLaneWord GreenBirth[9];
  TLaneWord GreenDeath[9];
  TLaneWord RedBirth[9];
  TLaneWord RedDeath[9];
};

enum class TLaneKernel { Portable, Avx2, Avx512 };

[[nodiscard]] std::string_view LaneKernelName(TLaneKernel aKernel);
// The kernels this processor can run, Portable first.
[[nodiscard]] std::vector<TLaneKernel> AvailableLaneKernels();
// The widest available one.
[[nodiscard]] TLaneKernel BestLaneKernel();

// Lane access inside one block; aLane from 0 to LanesPerBlock - 1.
void SetLaneState(TLaneBlock& aBlock, int aLane, const TCubeState& aState);
[[nodiscard]] TCubeState LaneState(const TLaneBlock& aBlock, int aLane);
// The rules of one lane; their count-8 bits count only with aUseCount8.
void SetLaneRules(TLaneRules& aRules, int aLane, TRuleNumber aGreen, TRuleNumber aRed, bool aUseCount8);
// Copies lane aLane of aFrom into aTo, both layers; the other lanes stay.
void CopyLane(const TLaneBlock& aFrom, TLaneBlock& aTo, int aLane);
// Sets the missing-neighbour slot: every lane of a block shares the option.
void SetUse1ForMissing(TLaneBlock& aBlock, bool aValue);
[[nodiscard]] inline bool LaneBit(const TLaneWord& aWord, int aLane) {
  return ((aWord[aLane >> 6] >> (aLane & 63)) & 1U) != 0;
}

// A block to compare the new states with, lane by lane: *Differs gets a bit
// set for each lane whose new state differs from that lane in Block.
struct TLaneComparison {
  const TLaneBlock* Block;
  TLaneWord* Differs;
};

// One generation of every lane from aFrom into aTo (not the same block),
// compared on the way with up to two blocks.
void StepLanes(TLaneKernel aKernel, bool aUseRedRule, const TLaneBlock& aFrom, TLaneBlock& aTo,
               const TLaneRules& aRules, std::span<const TLaneComparison> aComparisons = {});

// Any number of cubes, each with its own rules and state, stepped together.
// The plain way to use the step: tests and benchmarks run it, the cycle
// finder drives the blocks itself.
class TCubeLanes {
 public:
  TCubeLanes(int aLaneCount, bool aUseRedRule, bool aUse1ForMissing, bool aUseCount8,
             TLaneKernel aKernel = BestLaneKernel());

  [[nodiscard]] int LaneCount() const { return FLaneCount; }
  [[nodiscard]] TLaneKernel Kernel() const { return FKernel; }
  void SetLane(int aLane, const TCubeState& aState, TRuleNumber aGreen, TRuleNumber aRed);
  [[nodiscard]] TCubeState State(int aLane) const;
  void Step();

 private:
  int FLaneCount;
  bool FUseRedRule;
  bool FUseCount8;
  TLaneKernel FKernel;
  std::vector<TLaneBlock> FBlocks;
  std::vector<TLaneBlock> FScratch;
  std::vector<TLaneRules> FRules;
};

}  // namespace tevix
