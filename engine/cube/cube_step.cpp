#include "engine/cube/cube_step.h"

#include <bit>

#include "engine/cube/cube_life.h"
#include "engine/geometry/cube_neighbours.h"
#include "engine/rules/cube_rules.h"

namespace tevix {

namespace {

// The next values of the aCount cells of one word of the state, aFirst the
// index of its first cell.
template <typename TWord>
void NextWord(const TNeighbourCounts& aCounts, std::uint32_t aGreenNext, std::uint32_t aRedNext, bool aUseRed,
              TWord aGreen, TWord aRed, int aFirst, int aCount, TWord& aNextGreen, TWord& aNextRed) {
  TWord green = 0;
  TWord red = 0;
  for (int i = 0; i < aCount; ++i) {
    const int count = static_cast<int>(CountOf(aCounts, static_cast<std::size_t>(aFirst + i)));
    green |= static_cast<TWord>(NextValue(aGreenNext, ((aGreen >> i) & 1U) != 0, count)) << i;
    red |= static_cast<TWord>(NextValue(aRedNext, ((aRed >> i) & 1U) != 0, count)) << i;
  }
  aNextGreen = green;
  aNextRed = aUseRed ? red : 0;
}

}  // namespace

bool SameRules(const TCubeSetup& a, const TCubeSetup& b) {
  return a.Green == b.Green && a.Red == b.Red && a.UseRedRule == b.UseRedRule &&
         a.Use1ForMissing == b.Use1ForMissing && a.UseCount8 == b.UseCount8 && a.Count8Green == b.Count8Green &&
         a.Count8Red == b.Count8Red;
}

TCubeSetup SetupOf(const TCubeLife& aCube) {
  TCubeSetup setup{aCube.RuleGreen(), aCube.RuleRed(), aCube.UseRedRule(), aCube.Use1ForMissing(), StateOf(aCube)};
  setup.UseCount8 = aCube.UseCount8();
  setup.Count8Green = aCube.Count8Green();
  setup.Count8Red = aCube.Count8Red();
  return setup;
}

TCubeStep::TCubeStep(const TCubeSetup& aSetup)
    : FGreenNext(NextValueTable(RuleNumberOf(aSetup.Green) | (aSetup.Count8Green & Count8Bits), aSetup.UseCount8)),
      FRedNext(NextValueTable(RuleNumberOf(aSetup.Red) | (aSetup.Count8Red & Count8Bits), aSetup.UseCount8)),
      FUseRedRule(aSetup.UseRedRule),
      FUse1ForMissing(aSetup.Use1ForMissing) {}

TCubeState TCubeStep::operator()(const TCubeState& aState) const {
  const TCountTables& tables = CountTables();
  TNeighbourCounts counts{};
  if (FUse1ForMissing) counts = tables.Corners;
  const auto addLiving = [&](auto aBits, int anOffset) {
    for (; aBits != 0; aBits &= aBits - 1) {
      const auto& increment = tables.Increments[static_cast<std::size_t>(anOffset + std::countr_zero(aBits))];
      for (std::size_t w = 0; w < CountWords; ++w) counts[w] += increment[w];
    }
  };
  addLiving(aState.GreenLow, 0);
  addLiving(aState.GreenHigh, 64);
  TCubeState next;
  NextWord(counts, FGreenNext, FRedNext, FUseRedRule, aState.GreenLow, aState.RedLow, 0, 64, next.GreenLow,
           next.RedLow);
  NextWord(counts, FGreenNext, FRedNext, FUseRedRule, aState.GreenHigh, aState.RedHigh, 64, 32, next.GreenHigh,
           next.RedHigh);
  return next;
}

TCubeState TCubeStep::Advance(TCubeState aState, std::uint64_t aCount) const {
  for (std::uint64_t i = 0; i < aCount; ++i) aState = (*this)(aState);
  return aState;
}

}  // namespace tevix
