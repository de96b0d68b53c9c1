#include "engine/lanes/cube_lanes.h"

#include <array>
#include <stdexcept>

#include "engine/geometry/cube_neighbours.h"
#include "engine/rules/cube_rules.h"

namespace tevix {

namespace {

// A list of 7 reads its eighth neighbour from the missing-neighbour slot.
static_assert(NoNeighbour == MissingNeighbourSlot);

// The next value of one layer of every lane: an off layer follows the birth
// bit of its count, an on layer survives unless the death bit is set. Counts
// is 8, or 9 when a lane has a count-8 entry in effect; else a count of 8
// keeps the layer.
template <int Counts, typename W>
[[gnu::always_inline]] inline void NextLayer(W& aNext, const W& aCurrent, const W (&anIs)[9], const W (&aBirth)[9],
                                             const W (&aDeath)[9]) {
  W birth = anIs[0] & aBirth[0];
  W death = anIs[0] & aDeath[0];
  for (int n = 1; n < Counts; ++n) {
    birth |= anIs[n] & aBirth[n];
    death |= anIs[n] & aDeath[n];
  }
  aNext = (aCurrent & ~death) | (~aCurrent & birth);
}

template <bool UseRed, int Compares, bool Count8>
[[gnu::always_inline]] inline void StepBody(const TLaneBlock& aFrom, TLaneBlock& aTo, const TLaneRules& aRules,
                                            const TLaneComparison* aComparisons) {
  const auto& table = CubeNeighbours().Cells;
  const TLaneWord* g = aFrom.Green;
  TLaneWord differs{}, differs2{};
  for (int i = 0; i < CellCountOfCube; ++i) {
    const auto& nb = table[static_cast<std::size_t>(i)];
    const TLaneWord a0 = g[nb[0]], a1 = g[nb[1]], a2 = g[nb[2]], a3 = g[nb[3]];
    const TLaneWord a4 = g[nb[4]], a5 = g[nb[5]], a6 = g[nb[6]], a7 = g[nb[7]];
    // Eight one-bit inputs to a four-bit count b3 b2 b1 b0: three adders on
    // the ones, then the twos, then the fours.
    const TLaneWord t1 = a0 ^ a1, s1 = t1 ^ a2, c1 = (a0 & a1) | (t1 & a2);
    const TLaneWord t2 = a3 ^ a4, s2 = t2 ^ a5, c2 = (a3 & a4) | (t2 & a5);
    const TLaneWord s3 = a6 ^ a7, c3 = a6 & a7;
    const TLaneWord t4 = s1 ^ s2, b0 = t4 ^ s3, c4 = (s1 & s2) | (t4 & s3);
    const TLaneWord t5 = c1 ^ c2, u = t5 ^ c3, d1 = (c1 & c2) | (t5 & c3);
    const TLaneWord b1 = u ^ c4, d2 = u & c4;
    const TLaneWord b2 = d1 ^ d2, b3 = d1 & d2;
    // One bit per count 0 to 8 (8 is b3 set, the rest clear).
    const TLaneWord q0 = ~(b0 | b1), q1 = b0 & ~b1, q2 = ~b0 & b1, q3 = b0 & b1;
    const TLaneWord is[9] = {q0 & ~(b2 | b3), q1 & ~b2, q2 & ~b2, q3 & ~b2, q0 & b2, q1 & b2, q2 & b2, q3 & b2, b3};

    constexpr int Counts = Count8 ? 9 : 8;
    TLaneWord green, red{};
    NextLayer<Counts>(green, g[i], is, aRules.GreenBirth, aRules.GreenDeath);
    if constexpr (UseRed) NextLayer<Counts>(red, aFrom.Red[i], is, aRules.RedBirth, aRules.RedDeath);
    aTo.Green[i] = green;
    aTo.Red[i] = red;
    if constexpr (Compares >= 1)
      differs |= (green ^ aComparisons[0].Block->Green[i]) | (red ^ aComparisons[0].Block->Red[i]);
    if constexpr (Compares >= 2)
      differs2 |= (green ^ aComparisons[1].Block->Green[i]) | (red ^ aComparisons[1].Block->Red[i]);
  }
  aTo.Green[MissingNeighbourSlot] = g[MissingNeighbourSlot];
  if constexpr (Compares >= 1) *aComparisons[0].Differs = differs;
  if constexpr (Compares >= 2) *aComparisons[1].Differs = differs2;
}

using TStepFunction = void (*)(const TLaneBlock&, TLaneBlock&, const TLaneRules&, const TLaneComparison*);

// The same body compiled for each instruction set; the vector type's
// operations become SSE2, AVX2 or AVX-512 instructions accordingly.
// The step functions by index count8 * 6 + useRed * 3 + comparisons.
using TStepFunctions = std::array<TStepFunction, 12>;

#define TEVIX_LANE_KERNELS(SUFFIX, TARGET)                                                              \
  template <bool UseRed, int Compares, bool Count8>                                                     \
  TARGET void Step##SUFFIX(const TLaneBlock& aFrom, TLaneBlock& aTo, const TLaneRules& aRules,          \
                           const TLaneComparison* aComparisons) {                                       \
    StepBody<UseRed, Compares, Count8>(aFrom, aTo, aRules, aComparisons);                               \
  }                                                                                                     \
  constexpr TStepFunctions Steps##SUFFIX{                                                               \
      Step##SUFFIX<false, 0, false>, Step##SUFFIX<false, 1, false>, Step##SUFFIX<false, 2, false>,      \
      Step##SUFFIX<true, 0, false>,  Step##SUFFIX<true, 1, false>,  Step##SUFFIX<true, 2, false>,       \
      Step##SUFFIX<false, 0, true>,  Step##SUFFIX<false, 1, true>,  Step##SUFFIX<false, 2, true>,       \
      Step##SUFFIX<true, 0, true>,   Step##SUFFIX<true, 1, true>,   Step##SUFFIX<true, 2, true>};

TEVIX_LANE_KERNELS(Portable, )
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TEVIX_LANE_X86 1
TEVIX_LANE_KERNELS(Avx2, __attribute__((target("avx2"))))
TEVIX_LANE_KERNELS(Avx512, __attribute__((target("avx512f"))))
#endif
#undef TEVIX_LANE_KERNELS

const TStepFunctions& StepsOf(TLaneKernel aKernel) {
#ifdef TEVIX_LANE_X86
  if (aKernel == TLaneKernel::Avx2) return StepsAvx2;
  if (aKernel == TLaneKernel::Avx512) return StepsAvx512;
#endif
  if (aKernel != TLaneKernel::Portable) throw std::invalid_argument("lane kernel not built");
  return StepsPortable;
}

}  // namespace

std::string_view LaneKernelName(TLaneKernel aKernel) {
  switch (aKernel) {
    case TLaneKernel::Portable:
      return "portable";
    case TLaneKernel::Avx2:
      return "AVX2";
    case TLaneKernel::Avx512:
      return "AVX-512";
  }
  return "?";
}

std::vector<TLaneKernel> AvailableLaneKernels() {
  std::vector<TLaneKernel> kernels{TLaneKernel::Portable};
#ifdef TEVIX_LANE_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) kernels.push_back(TLaneKernel::Avx2);
  if (__builtin_cpu_supports("avx512f")) kernels.push_back(TLaneKernel::Avx512);
#endif
  return kernels;
}

TLaneKernel BestLaneKernel() {
  static const TLaneKernel best = AvailableLaneKernels().back();
  return best;
}

namespace {

// Bit aCell of a layer held as TCubeState holds it.
inline std::uint64_t CellBit(std::uint64_t aLow, std::uint32_t aHigh, int aCell) {
  return aCell < 64 ? (aLow >> aCell) & 1U : (aHigh >> (aCell - 64)) & 1U;
}

}  // namespace

// The cube's words read bit by bit without branches: filling and reading
// lanes is much of what a search of short runs does besides stepping.
void SetLaneState(TLaneBlock& aBlock, int aLane, const TCubeState& aState) {
  const int word = aLane >> 6;
  const int bit = aLane & 63;
  const std::uint64_t keep = ~(std::uint64_t{1} << bit);
  for (int i = 0; i < CellCountOfCube; ++i) {
    aBlock.Green[i][word] = (aBlock.Green[i][word] & keep) | (CellBit(aState.GreenLow, aState.GreenHigh, i) << bit);
    aBlock.Red[i][word] = (aBlock.Red[i][word] & keep) | (CellBit(aState.RedLow, aState.RedHigh, i) << bit);
  }
}

TCubeState LaneState(const TLaneBlock& aBlock, int aLane) {
  const int word = aLane >> 6;
  const int bit = aLane & 63;
  TCubeState state;
  for (int i = 0; i < 64; ++i) {
    state.GreenLow |= ((aBlock.Green[i][word] >> bit) & 1U) << i;
    state.RedLow |= ((aBlock.Red[i][word] >> bit) & 1U) << i;
  }
  for (int i = 64; i < CellCountOfCube; ++i) {
    state.GreenHigh |= static_cast<std::uint32_t>((aBlock.Green[i][word] >> bit) & 1U) << (i - 64);
    state.RedHigh |= static_cast<std::uint32_t>((aBlock.Red[i][word] >> bit) & 1U) << (i - 64);
  }
  return state;
}

void SetLaneRules(TLaneRules& aRules, int aLane, TRuleNumber aGreen, TRuleNumber aRed, bool aUseCount8) {
  const int word = aLane >> 6;
  const std::uint64_t mask = std::uint64_t{1} << (aLane & 63);
  const auto set = [&](TLaneWord& aWord, bool aValue) {
    aWord[word] = aValue ? aWord[word] | mask : aWord[word] & ~mask;
  };
  // The masks are the next-value tables read count by count.
  const std::uint32_t green = NextValueTable(aGreen, aUseCount8);
  const std::uint32_t red = NextValueTable(aRed, aUseCount8);
  for (int n = 0; n <= 8; ++n) {
    set(aRules.GreenBirth[n], NextValue(green, false, n));
    set(aRules.GreenDeath[n], !NextValue(green, true, n));
    set(aRules.RedBirth[n], NextValue(red, false, n));
    set(aRules.RedDeath[n], !NextValue(red, true, n));
  }
}

void CopyLane(const TLaneBlock& aFrom, TLaneBlock& aTo, int aLane) {
  const int word = aLane >> 6;
  const std::uint64_t mask = std::uint64_t{1} << (aLane & 63);
  for (int i = 0; i < CellCountOfCube; ++i) {
    aTo.Green[i][word] = (aTo.Green[i][word] & ~mask) | (aFrom.Green[i][word] & mask);
    aTo.Red[i][word] = (aTo.Red[i][word] & ~mask) | (aFrom.Red[i][word] & mask);
  }
}

void SetUse1ForMissing(TLaneBlock& aBlock, bool aValue) {
  aBlock.Green[MissingNeighbourSlot] = TLaneWord{} - (aValue ? 1 : 0);
}

void StepLanes(TLaneKernel aKernel, bool aUseRedRule, const TLaneBlock& aFrom, TLaneBlock& aTo,
               const TLaneRules& aRules, std::span<const TLaneComparison> aComparisons) {
  if (aComparisons.size() > 2) throw std::invalid_argument("at most two comparisons");
  TLaneWord count8 = aRules.GreenBirth[8] | aRules.GreenDeath[8];
  if (aUseRedRule) count8 |= aRules.RedBirth[8] | aRules.RedDeath[8];
  std::uint64_t any = 0;
  for (int w = 0; w < LanesPerBlock / 64; ++w) any |= count8[w];
  const std::size_t index = (any != 0 ? 6U : 0U) + (aUseRedRule ? 3U : 0U) + aComparisons.size();
  StepsOf(aKernel)[index](aFrom, aTo, aRules, aComparisons.data());
}

TCubeLanes::TCubeLanes(int aLaneCount, bool aUseRedRule, bool aUse1ForMissing, bool aUseCount8, TLaneKernel aKernel)
    : FLaneCount(aLaneCount), FUseRedRule(aUseRedRule), FUseCount8(aUseCount8), FKernel(aKernel) {
  const auto blocks = static_cast<std::size_t>((aLaneCount + LanesPerBlock - 1) / LanesPerBlock);
  FBlocks.resize(blocks);
  FScratch.resize(blocks);
  FRules.resize(blocks);
  for (TLaneBlock& block : FBlocks) SetUse1ForMissing(block, aUse1ForMissing);
}

void TCubeLanes::SetLane(int aLane, const TCubeState& aState, TRuleNumber aGreen, TRuleNumber aRed) {
  const auto block = static_cast<std::size_t>(aLane / LanesPerBlock);
  SetLaneState(FBlocks[block], aLane % LanesPerBlock, aState);
  SetLaneRules(FRules[block], aLane % LanesPerBlock, aGreen, aRed, FUseCount8);
}

TCubeState TCubeLanes::State(int aLane) const {
  return LaneState(FBlocks[static_cast<std::size_t>(aLane / LanesPerBlock)], aLane % LanesPerBlock);
}

void TCubeLanes::Step() {
  for (std::size_t b = 0; b < FBlocks.size(); ++b) StepLanes(FKernel, FUseRedRule, FBlocks[b], FScratch[b], FRules[b]);
  FBlocks.swap(FScratch);
}

}  // namespace tevix
