#pragma once
// The next value of a layer for many cells at once, each bit of a vector its
// own cell (or cube): a tree of bitwise selections on the bits of the living
// neighbour count, its leaves the rules' next-value tables (cube_rules.h) as
// whole-word masks. The bit-parallel steps share it; each includes it in the
// file that compiles its kernels for every instruction set.

#include <cstdint>

#include "engine/rules/cube_rules.h"

namespace tevix {

// The rules as whole-word masks: the next value of a layer that is off
// (Off) or on (On) with n living neighbours is all ones or all zeros in
// entry n, 0 to 8.
struct TGridLeaves {
  std::uint64_t GreenOff[9];
  std::uint64_t GreenOn[9];
  std::uint64_t RedOff[9];
  std::uint64_t RedOn[9];
};

// A layer's leaves as NextByTree takes them, each a vector's words alike.
template <typename V>
struct TTreeLeaves {
  V Off[9];
  V Flip[9];
};

template <typename V>
[[gnu::always_inline]] inline TTreeLeaves<V> TreeLeaves(const std::uint64_t (&anOff)[9],
                                                        const std::uint64_t (&anOn)[9]) {
  TTreeLeaves<V> leaves;
  for (int n = 0; n < 9; ++n) {
    leaves.Off[n] = V{} + anOff[n];
    leaves.Flip[n] = V{} + (anOn[n] ^ anOff[n]);
  }
  return leaves;
}

[[nodiscard]] constexpr TGridLeaves GridLeavesOf(const TCubeRules& aRules) {
  TGridLeaves leaves{};
  const std::uint32_t green = NextValueTable(aRules.Green, aRules.UseCount8);
  const std::uint32_t red = NextValueTable(aRules.Red, aRules.UseCount8);
  const auto mask = [](bool aValue) { return aValue ? ~std::uint64_t{0} : std::uint64_t{0}; };
  for (int n = 0; n <= 8; ++n) {
    leaves.GreenOff[n] = mask(NextValue(green, false, n));
    leaves.GreenOn[n] = mask(NextValue(green, true, n));
    leaves.RedOff[n] = mask(NextValue(red, false, n));
    leaves.RedOn[n] = mask(NextValue(red, true, n));
  }
  return leaves;
}

// Vectors by value: always inlined into one kernel, so no value crosses a
// call of another target.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// Bit by bit: aSelect ? aOne : aZero (one instruction with AVX-512).
template <typename V>
[[gnu::always_inline]] inline V Pick(const V& aSelect, const V& aOne, const V& aZero) {
  return (aSelect & aOne) | (~aSelect & aZero);
}

// The next value of a layer with value aValue and the count in bits b0-b3
// (0 to 8: b3 only for 8, when b0-b2 are clear). anOff[n] is the leaf of
// count n for an off layer, aFlip[n] where an on layer's leaf differs from
// it (On ^ Off): each leaf then takes two operations, and the nine are
// written out, so that no compiler keeps them in memory.
template <typename V>
[[gnu::always_inline]] inline V NextByTree(const V& aValue, const V& b0, const V& b1, const V& b2, const V& b3,
                                           const V (&anOff)[9], const V (&aFlip)[9]) {
  const V l0 = anOff[0] ^ (aValue & aFlip[0]), l1 = anOff[1] ^ (aValue & aFlip[1]);
  const V l2 = anOff[2] ^ (aValue & aFlip[2]), l3 = anOff[3] ^ (aValue & aFlip[3]);
  const V l4 = anOff[4] ^ (aValue & aFlip[4]), l5 = anOff[5] ^ (aValue & aFlip[5]);
  const V l6 = anOff[6] ^ (aValue & aFlip[6]), l7 = anOff[7] ^ (aValue & aFlip[7]);
  const V l8 = anOff[8] ^ (aValue & aFlip[8]);
  const V n01 = Pick(b0, l1, l0);
  const V n23 = Pick(b0, l3, l2);
  const V n45 = Pick(b0, l5, l4);
  const V n67 = Pick(b0, l7, l6);
  const V n03 = Pick(b1, n23, n01);
  const V n47 = Pick(b1, n67, n45);
  return Pick(b3, l8, Pick(b2, n47, n03));
}

// The same tree with its leaves known when compiled, for steps whose cells
// all run one rule: aTable's bit k (k = 0 to 2^Bits - 1) is the value at a
// count of k, and a branch whose leaves agree, or are constant, folds away.
// For Conway's births (count 3 alone) it is ~b2 & b1 & b0.
template <typename V, unsigned Table, int Bits>
[[gnu::always_inline]] inline V TableTree(const V* aBits) {
  constexpr unsigned Entries = 1U << Bits;
  constexpr unsigned All = Entries == 32 ? ~0U : (1U << Entries) - 1;
  if constexpr ((Table & All) == 0) {
    return V{};
  } else if constexpr ((Table & All) == All) {
    return ~V{};
  } else {
    constexpr unsigned HalfAll = (1U << (Entries / 2)) - 1;
    constexpr unsigned Low = Table & HalfAll;
    constexpr unsigned High = (Table >> (Entries / 2)) & HalfAll;
    const V& bit = aBits[Bits - 1];
    if constexpr (Low == High) {
      return TableTree<V, Low, Bits - 1>(aBits);
    } else if constexpr (Low == 0) {
      return bit & TableTree<V, High, Bits - 1>(aBits);
    } else if constexpr (High == 0) {
      return ~bit & TableTree<V, Low, Bits - 1>(aBits);
    } else if constexpr (Low == HalfAll) {
      return ~bit | TableTree<V, High, Bits - 1>(aBits);
    } else if constexpr (High == HalfAll) {
      return bit | TableTree<V, Low, Bits - 1>(aBits);
    } else if constexpr (High == (~Low & HalfAll)) {
      return bit ^ TableTree<V, Low, Bits - 1>(aBits);
    } else {
      const V low = TableTree<V, Low, Bits - 1>(aBits);
      return low ^ (bit & (low ^ TableTree<V, High, Bits - 1>(aBits)));
    }
  }
}

#pragma GCC diagnostic pop

}  // namespace tevix
