/*
 * Lays a soup block out as one plane per layer, each cell LaneWords words wide with one bit per
 * lane, and each face framed by a one-cell border. The layout records which border places mirror a
 * cell across a face edge and which are corners. Blocks move single soups in and out of lanes,
 * copy and compare lanes, and refresh the border. StepSoupLanes runs one generation from one block
 * into another through the chosen kernel and leaves the result padded; TSoupLanes keeps two blocks
 * and swaps them after each step.
 */
#include "engine/soups/soup_lanes.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/soups/soup_kernels.h"

namespace tevix {

// Lanes per block for each kernel, one per bit of its vector width, which gives LaneWords of 2, 4
// or 8.
int SoupLaneCount(TLaneKernel aKernel) {
  switch (aKernel) {
    case TLaneKernel::Portable:
      return 128;
    case TLaneKernel::Avx2:
      return 256;
    case TLaneKernel::Avx512:
      return 512;
  }
  // Reached only for a value outside the enumeration.
  throw std::invalid_argument("no such kernel");
}

TSoupLayout::TSoupLayout(int aSize, TLaneKernel aKernel)
    : FSize(aSize), FKernel(aKernel), FLaneWords(SoupLaneCount(aKernel) / 64) {
  if (!IsValidCubeSize(aSize) || aSize > LargestSoupLaneSize)
    throw std::invalid_argument("the soup lanes take the cube sizes from " + std::to_string(MinCubeSize) + " to " +
                                std::to_string(LargestSoupLaneSize) + ", not " + std::to_string(aSize));
  static_cast<void>(SoupKernel(aKernel, false, 0, false));  // throws for a kernel not built
  const int n = aSize;
  // The plane ends one cell after the place of the last face's far corner (row n, column n), so
  // every face's border lies inside it.
  FPlaneWords = Place(FaceCountOfCube - 1, n, n) + static_cast<std::size_t>(FLaneWords);
  // Each place just outside a face, on one side, holds the cell across the
  // edge; the four beyond its corners hold the missing neighbour.
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int r = -1; r <= n; ++r)
      for (int c = -1; c <= n; ++c) {
        const bool rowOut = r < 0 || r == n;
        const bool columnOut = c < 0 || c == n;
        if (!rowOut && !columnOut) continue;
        const auto to = static_cast<std::uint32_t>(Place(f, r, c));
        // Places with both row and column outside are the four corners of a face; they get no copy
        // and keep the value set when a block is built.
        if (rowOut && columnOut) {
          FCorners.push_back(to);
          continue;
        }
        const std::optional<TCellAddress> across = CellAcross(n, f, r, c);
        // Every edge place must have a cell across it, or no layout is built.
        if (!across) throw std::logic_error("a face edge with nothing across it");
        FPadding.push_back({to, static_cast<std::uint32_t>(Place(across->Face, across->Row, across->Column))});
      }
}

TSoupBlock::TSoupBlock(const TSoupLayout& aLayout, bool aRed, bool aUse1ForMissing) : FLayout(&aLayout) {
  // Planes are sized in units of eight words, rounded up: 1001 words take 126 units.
  const std::size_t lines = (aLayout.PlaneWords() + 7) / 8;
  FGreen.resize(lines);
  if (aRed) FRed.resize(lines);
  const std::uint64_t missing = aUse1ForMissing ? ~std::uint64_t{0} : 0;
  const auto words = static_cast<std::size_t>(aLayout.LaneWords());
  // Only the green corners are filled, since only green cells are counted; afterwards the kernel
  // writes only face cells and Pad only edge places, so this value stays.
  for (const std::uint32_t corner : aLayout.Corners()) std::fill_n(Green() + corner, words, missing);
}

void TSoupBlock::SetLane(int aLane, const TCubeGrid& aGrid) {
  const TSoupLayout& layout = *FLayout;
  if (aGrid.Size() != layout.Size()) throw std::invalid_argument("a grid of another size");
  const int n = layout.Size();
  const auto step = static_cast<std::size_t>(layout.LaneWords());
  // Lane 70 with 4 words a cell gives word 1, bit 6: its bit sits in the second of each cell's
  // four words.
  const auto word = static_cast<std::size_t>(aLane / 64);
  const unsigned bit = static_cast<unsigned>(aLane % 64);
  const std::uint64_t keep = ~(std::uint64_t{1} << bit);
  for (int layer = 0; layer < (HasRed() ? 2 : 1); ++layer) {
    std::uint64_t* plane = (layer == 0 ? Green() : Red()) + word;
    const auto from = layer == 0 ? aGrid.GreenWords() : aGrid.RedWords();
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int r = 0; r < n; ++r) {
        // Rows of up to 64 cells: one word of the grid.
        const std::uint64_t cells = from[aGrid.RowStart(f, r)];
        std::uint64_t* to = plane + layout.Place(f, r, 0);
        // Only this lane's bit changes and the border is left stale, so the block must be padded
        // before it is stepped; TSoupLanes::SetLane clears FPadded for that.
        for (int c = 0; c < n; ++c, to += step) *to = (*to & keep) | (((cells >> c) & 1U) << bit);
      }
  }
}

TCubeGrid TSoupBlock::Lane(int aLane) const {
  const TSoupLayout& layout = *FLayout;
  const int n = layout.Size();
  TCubeGrid grid(n);
  const auto step = static_cast<std::size_t>(layout.LaneWords());
  const auto word = static_cast<std::size_t>(aLane / 64);
  const unsigned bit = static_cast<unsigned>(aLane % 64);
  for (int layer = 0; layer < (HasRed() ? 2 : 1); ++layer) {
    const std::uint64_t* plane = (layer == 0 ? Green() : Red()) + word;
    const auto to = layer == 0 ? grid.GreenWords() : grid.RedWords();
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int r = 0; r < n; ++r) {
        std::uint64_t cells = 0;
        const std::uint64_t* from = plane + layout.Place(f, r, 0);
        // Gathers bit c of the row's word from column c's cell, the reverse of SetLane.
        for (int c = 0; c < n; ++c, from += step) cells |= ((*from >> bit) & 1U) << c;
        to[grid.RowStart(f, r)] = cells;
      }
  }
  return grid;
}

bool TSoupBlock::LaneEquals(int aLane, const TCubeGrid& aGrid) const {
  // Without a red plane every lane's red is off.
  if (!HasRed() && aGrid.RedCount() != 0) return false;
  return Lane(aLane) == aGrid;
}

void TSoupBlock::CopyLane(const TSoupBlock& aFrom, int aLane) {
  const TSoupLayout& layout = *FLayout;
  const int n = layout.Size();
  const auto step = static_cast<std::size_t>(layout.LaneWords());
  const auto word = static_cast<std::size_t>(aLane / 64);
  // Copies face cells only, for this block's layers, so the source needs a red plane when this
  // block has one; the lane's border stays as it was until Pad.
  const std::uint64_t mask = std::uint64_t{1} << (aLane % 64);
  for (int layer = 0; layer < (HasRed() ? 2 : 1); ++layer) {
    std::uint64_t* to = (layer == 0 ? Green() : Red()) + word;
    const std::uint64_t* from = (layer == 0 ? aFrom.Green() : aFrom.Red()) + word;
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int r = 0; r < n; ++r)
        for (std::size_t at = layout.Place(f, r, 0), end = layout.Place(f, r, n); at < end; at += step)
          to[at] = (to[at] & ~mask) | (from[at] & mask);
  }
}

// Works like CopyLane for every lane set in aLanes, word by word across each cell.
void TSoupBlock::CopyLanes(const TSoupBlock& aFrom, const TLaneMask& aLanes) {
  const TSoupLayout& layout = *FLayout;
  const int n = layout.Size();
  const auto words = static_cast<std::size_t>(layout.LaneWords());
  for (int layer = 0; layer < (HasRed() ? 2 : 1); ++layer) {
    std::uint64_t* to = layer == 0 ? Green() : Red();
    const std::uint64_t* from = layer == 0 ? aFrom.Green() : aFrom.Red();
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int r = 0; r < n; ++r)
        for (std::size_t at = layout.Place(f, r, 0), end = layout.Place(f, r, n); at < end; at += words)
          for (std::size_t w = 0; w < words; ++w)
            to[at + w] = (to[at + w] & ~aLanes[w]) | (from[at + w] & aLanes[w]);
  }
}

namespace {

// The lanes of cells aBegin to anEnd of aPlane that differ from those of
// each of anOthers, Words 64-bit words a cell.
template <std::size_t Words>
void CollectDiffering(const std::uint64_t* aPlane, std::span<const std::uint64_t* const> anOthers,
                      std::span<TLaneMask> aDiffers, std::size_t aBegin, std::size_t anEnd) {
  // Results are ORed into aDiffers, which the caller must clear; a set bit means that lane differs
  // from the other plane somewhere in the range.
  for (std::size_t i = 0; i < anOthers.size(); ++i) {
    const std::uint64_t* other = anOthers[i];
    std::uint64_t differs[Words] = {};
    for (std::size_t at = aBegin; at < anEnd; at += Words)
      for (std::size_t w = 0; w < Words; ++w) differs[w] |= aPlane[at + w] ^ other[at + w];
    for (std::size_t w = 0; w < Words; ++w) aDiffers[i][w] |= differs[w];
  }
}

}  // namespace

TLaneMask TSoupBlock::DifferingLanes(const TSoupBlock& anOther) const {
  const TSoupBlock* const others[] = {&anOther};
  TLaneMask differs[1];
  DifferingLanes(others, differs);
  return differs[0];
}

// aDiffers needs an entry for each block in anOthers; borders and corners are not compared, and
// red counts only when this block has a red plane, which the others must then have too.
void TSoupBlock::DifferingLanes(std::span<const TSoupBlock* const> anOthers, std::span<TLaneMask> aDiffers) const {
  const TSoupLayout& layout = *FLayout;
  const int n = layout.Size();
  for (TLaneMask& differs : aDiffers) differs.fill(0);
  std::vector<const std::uint64_t*> others(anOthers.size());
  for (int layer = 0; layer < (HasRed() ? 2 : 1); ++layer) {
    const std::uint64_t* plane = layer == 0 ? Green() : Red();
    for (std::size_t i = 0; i < anOthers.size(); ++i) others[i] = layer == 0 ? anOthers[i]->Green() : anOthers[i]->Red();
    // Row by row, the rows of the other blocks read while the row at hand
    // stays in the cache.
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int r = 0; r < n; ++r) {
        const std::size_t begin = layout.Place(f, r, 0);
        const std::size_t end = layout.Place(f, r, n);
        // LaneWords is 2, 4 or 8 (SoupLaneCount), so the default case covers 8.
        switch (layout.LaneWords()) {
          case 2:
            CollectDiffering<2>(plane, others, aDiffers, begin, end);
            break;
          case 4:
            CollectDiffering<4>(plane, others, aDiffers, begin, end);
            break;
          default:
            CollectDiffering<8>(plane, others, aDiffers, begin, end);
            break;
        }
      }
  }
}

namespace {

// A cell's words of a lane count known when compiled, so that each copy is
// a few moves rather than a call.
template <std::size_t Words>
void CopyPadding(std::uint64_t* aPlane, const std::vector<TSoupLayout::TCopy>& aCopies) {
  // Each copy writes a border place from the cell across the edge, within the same plane.
  for (const TSoupLayout::TCopy& copy : aCopies)
    for (std::size_t w = 0; w < Words; ++w) aPlane[copy.To + w] = aPlane[copy.From + w];
}

}  // namespace

void TSoupBlock::Pad() {
  // Only the green layer is counted: the red plane needs no padding.
  switch (FLayout->LaneWords()) {
    case 2:
      CopyPadding<2>(Green(), FLayout->Padding());
      break;
    case 4:
      CopyPadding<4>(Green(), FLayout->Padding());
      break;
    default:
      CopyPadding<8>(Green(), FLayout->Padding());
      break;
  }
}

void StepSoupLanes(const TGridLeaves& aLeaves, bool aUseRedRule, const TSoupBlock& aFrom, TSoupBlock& aTo,
                   std::span<const TSoupComparison> aComparisons) {
  const TSoupLayout& layout = aFrom.Layout();
  if (&aTo.Layout() != &layout) throw std::invalid_argument("blocks of another layout");
  if (aComparisons.size() > MostSoupComparisons) throw std::invalid_argument("at most four comparisons");
  if (aUseRedRule && (!aFrom.HasRed() || !aTo.HasRed()))
    throw std::invalid_argument("the red rule needs blocks with a red plane");
  const bool red = aUseRedRule;
  TSoupKernelArgs args{};
  args.Size = layout.Size();
  args.Green = aFrom.Green();
  args.Red = red ? aFrom.Red() : nullptr;
  args.NextGreen = aTo.Green();
  args.NextRed = red ? aTo.Red() : nullptr;
  args.GreenRule = SoupLayerRule(aLeaves.GreenOff, aLeaves.GreenOn);
  args.RedRule = SoupLayerRule(aLeaves.RedOff, aLeaves.RedOn);
  // When no running layer's count-8 leaves differ from count 0's, a count of 8, whose three low
  // bits read 0, already gets the right value, so the kernel without the eighth bit is picked.
  const bool count8 = (args.GreenRule.Off8 | args.GreenRule.Flip8) != 0 ||
                      (red && (args.RedRule.Off8 | args.RedRule.Flip8) != 0);
  for (std::size_t i = 0; i < aComparisons.size(); ++i) {
    const TSoupBlock& block = *aComparisons[i].Block;
    if (&block.Layout() != &layout) throw std::invalid_argument("a comparison of another layout");
    args.CompareGreen[i] = block.Green();
    args.CompareRed[i] = red ? block.Red() : nullptr;
    // Each mask is cleared here because the kernel ORs the differing lanes into it.
    aComparisons[i].Differs->fill(0);
    args.Differs[i] = aComparisons[i].Differs->data();
  }
  // aFrom must already be padded: the kernel reads its border but does not write it.
  SoupKernel(layout.Kernel(), red, static_cast<int>(aComparisons.size()), count8)(args);
  // Padding the result here lets it be the source of the next step without another Pad.
  aTo.Pad();
}

// Two blocks of one layout: each Step reads one and writes the other.
TSoupLanes::TSoupLanes(int aSize, const TCubeRules& aRules, TLaneKernel aKernel)
    : FLayout(aSize, aKernel),
      FRules(aRules),
      FLeaves(GridLeavesOf(aRules)),
      FCurrent(FLayout, aRules.UseRedRule, aRules.Use1ForMissing),
      FNext(FLayout, aRules.UseRedRule, aRules.Use1ForMissing) {}

void TSoupLanes::SetLane(int aLane, const TCubeGrid& aGrid) {
  FCurrent.SetLane(aLane, aGrid);
  FPadded = false;
}

TCubeGrid TSoupLanes::State(int aLane) const { return FCurrent.Lane(aLane); }

void TSoupLanes::Step() {
  if (!FPadded) FCurrent.Pad();
  StepSoupLanes(FLeaves, FRules.UseRedRule, FCurrent, FNext);
  // After the swap the new state is current, and StepSoupLanes has already padded it.
  std::swap(FCurrent, FNext);
  FPadded = true;
}

}  // namespace tevix
