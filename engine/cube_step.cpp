#include "cube_step.h"

#include <bit>

#include "cube_life.h"

namespace tevix {

namespace {

struct TNeighbourMasks {
  std::array<std::uint64_t, CellCountOfCube> Low{};
  std::array<std::uint32_t, CellCountOfCube> High{};
  std::array<bool, CellCountOfCube> Corner{};  // seven neighbours
};

// Read from a cube as built, so this step and TCubeLife::Process count the
// same neighbours.
const TNeighbourMasks& NeighbourMasks() {
  static const TNeighbourMasks masks = [] {
    TNeighbourMasks m;
    const TCubeLife cube(1);
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int p = 0; p < PanelsPerFace; ++p)
        for (int c = 0; c < CellsPerPanel; ++c) {
          const TCubeCell& cell = *cube.GetCell(f, p, c);
          const auto k = static_cast<std::size_t>(CellIndex(f, p, c));
          m.Corner[k] = cell.NeighbourCount() == 7;
          for (int i = 0; i < cell.NeighbourCount(); ++i) {
            const TCubeCell& other = *cell.Neighbour(i);
            const int n = CellIndex(other.Face(), other.Panel(), other.Cell());
            if (n < 64)
              m.Low[k] |= std::uint64_t{1} << n;
            else
              m.High[k] |= std::uint32_t{1} << (n - 64);
          }
        }
    return m;
  }();
  return masks;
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
  const TNeighbourMasks& masks = NeighbourMasks();
  TCubeState next;
  for (int k = 0; k < CellCountOfCube; ++k) {
    const auto i = static_cast<std::size_t>(k);
    auto count = static_cast<unsigned>(std::popcount(aState.GreenLow & masks.Low[i]) +
                                       std::popcount(aState.GreenHigh & masks.High[i]));
    count += static_cast<unsigned>(FUse1ForMissing && masks.Corner[i]);
    const unsigned green = (FGreenNext >> ((aState.Green(k) ? 9U : 0U) + count)) & 1U;
    const unsigned red = FUseRedRule ? (FRedNext >> ((aState.Red(k) ? 9U : 0U) + count)) & 1U : 0U;
    if (k < 64) {
      next.GreenLow |= std::uint64_t{green} << k;
      next.RedLow |= std::uint64_t{red} << k;
    } else {
      next.GreenHigh |= green << (k - 64);
      next.RedHigh |= red << (k - 64);
    }
  }
  return next;
}

TCubeState TCubeStep::Advance(TCubeState aState, std::uint64_t aCount) const {
  for (std::uint64_t i = 0; i < aCount; ++i) aState = (*this)(aState);
  return aState;
}

}  // namespace tevix
