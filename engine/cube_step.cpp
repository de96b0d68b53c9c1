#include "cube_step.h"

#include <bit>

#include "cube_life.h"

namespace tevix {

namespace {

// Neighbour counts of all 96 cells side by side, 4 bits each, in 6 words:
// every living cell adds its increment, a 1 in the slot of each cell that
// lists it (no slot goes past 8, so none carries into the next).
constexpr int SlotBits = 4;
constexpr int SlotsPerWord = 64 / SlotBits;
constexpr std::size_t CountWords = CellCountOfCube / SlotsPerWord;
using TCounts = std::array<std::uint64_t, CountWords>;

struct TNeighbourTables {
  std::array<TCounts, CellCountOfCube> Increments{};
  TCounts Corners{};  // a 1 in the slot of each cell with seven neighbours
};

// Read from a cube as built, so this step and TCubeLife::Process count the
// same neighbours.
const TNeighbourTables& NeighbourTables() {
  static const TNeighbourTables tables = [] {
    TNeighbourTables t;
    const TCubeLife cube(1);
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int p = 0; p < PanelsPerFace; ++p)
        for (int c = 0; c < CellsPerPanel; ++c) {
          const TCubeCell& cell = *cube.GetCell(f, p, c);
          const auto k = static_cast<std::size_t>(CellIndex(f, p, c));
          const std::uint64_t slot = std::uint64_t{1} << (SlotBits * (k % SlotsPerWord));
          if (cell.NeighbourCount() == 7) t.Corners[k / SlotsPerWord] |= slot;
          for (int i = 0; i < cell.NeighbourCount(); ++i) {
            const TCubeCell& other = *cell.Neighbour(i);
            t.Increments[static_cast<std::size_t>(CellIndex(other.Face(), other.Panel(), other.Cell()))]
                        [k / SlotsPerWord] += slot;
          }
        }
    return t;
  }();
  return tables;
}

// The next values of the aCount cells of one word of the state, aFirst the
// index of its first cell.
template <typename TWord>
void NextWord(const TCounts& aCounts, std::uint32_t aGreenNext, std::uint32_t aRedNext, bool aUseRed,
              TWord aGreen, TWord aRed, int aFirst, int aCount, TWord& aNextGreen, TWord& aNextRed) {
  TWord green = 0;
  TWord red = 0;
  for (int i = 0; i < aCount; ++i) {
    const auto k = static_cast<std::size_t>(aFirst + i);
    const auto count = static_cast<unsigned>(aCounts[k / SlotsPerWord] >> (SlotBits * (k % SlotsPerWord))) & 15U;
    const auto alive = static_cast<unsigned>(aGreen >> i) & 1U;
    const auto isRed = static_cast<unsigned>(aRed >> i) & 1U;
    green |= static_cast<TWord>((aGreenNext >> (alive * 9 + count)) & 1U) << i;
    red |= static_cast<TWord>((aRedNext >> (isRed * 9 + count)) & 1U) << i;
  }
  aNextGreen = green;
  aNextRed = aUseRed ? red : 0;
}

std::uint32_t NextTable(const TRule& aRule) {
  std::uint32_t table = 0;
  for (unsigned v = 0; v < 2; ++v)
    for (unsigned n = 0; n <= 8; ++n) {
      const TAction action = n < 8 ? aRule[v * 8 + n] : TAction::acNothing;
      const bool next = action == TAction::acLive || (action == TAction::acNothing && v == 1);
      if (next) table |= std::uint32_t{1} << (v * 9 + n);
    }
  return table;
}

}  // namespace

TCubeSetup SetupOf(const TCubeLife& aCube) {
  return {aCube.RuleGreen(), aCube.RuleRed(), aCube.UseRedRule(), aCube.Use1ForMissing(), StateOf(aCube)};
}

TCubeStep::TCubeStep(const TCubeSetup& aSetup)
    : FGreenNext(NextTable(aSetup.Green)),
      FRedNext(NextTable(aSetup.Red)),
      FUseRedRule(aSetup.UseRedRule),
      FUse1ForMissing(aSetup.Use1ForMissing) {}

TCubeState TCubeStep::operator()(const TCubeState& aState) const {
  const TNeighbourTables& tables = NeighbourTables();
  TCounts counts{};
  if (FUse1ForMissing) counts = tables.Corners;
  const auto addLiving = [&](auto aBits, int anOffset) {
    for (; aBits != 0; aBits &= aBits - 1) {
      const TCounts& increment = tables.Increments[static_cast<std::size_t>(anOffset + std::countr_zero(aBits))];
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
