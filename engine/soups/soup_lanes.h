#pragma once
// Many cubes of one size up to 64 stepped at once under one set of rules,
// bit-sliced across cubes: bit l of a cell's word belongs to cube ("lane")
// l, so one pass over the cells steps as many cubes as a vector register
// has bits (128 with the portable kernel, 256 with AVX2, 512 with AVX-512).
//
// Each face is a grid of (N + 2) x (N + 2) cell words, the cells in the
// middle and around them a padding of the cells just across each edge
// (CellAcross, cube_geometry.h), copied after each step; a place beyond a
// cube corner holds the missing neighbour (off, or on with "1 for
// missing"). So the kernel counts every cell's neighbours alike, sharing
// each column's sum of three between three cells, and takes the next
// values from the selection tree every bit-parallel step uses
// (next_value_tree.h). The green layer's evolution does not depend on the
// red one, so with the red rule off no red plane is kept at all: every
// cell's red is off from the first generation on.
//
// A step can compare the new state of every lane with that lane in a few
// other blocks on the way, giving a word of lanes that differ: what the
// cycle finder (soup_cycles.h) uses to watch many cubes for repeats.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/grid/cube_grid.h"
#include "engine/lanes/cube_lanes.h"
#include "engine/rules/cube_rules.h"
#include "engine/grid/next_value_tree.h"

namespace tevix {

inline constexpr int LargestSoupLaneSize = 64;

// A set of lanes: bit l % 64 of word l / 64 for lane l.
using TLaneMask = std::array<std::uint64_t, 8>;

// The lanes of a block on a kernel: its vector width in bits.
[[nodiscard]] int SoupLaneCount(TLaneKernel aKernel);

// Where each cell's word lies in a plane of one size, and which words the
// padding copies.
class TSoupLayout {
 public:
  // Throws std::invalid_argument for a size that is no cube size or is
  // above LargestSoupLaneSize, or a kernel not built.
  TSoupLayout(int aSize, TLaneKernel aKernel);

  [[nodiscard]] int Size() const { return FSize; }
  [[nodiscard]] TLaneKernel Kernel() const { return FKernel; }
  [[nodiscard]] int Lanes() const { return FLaneWords * 64; }
  // 64-bit words of a cell's word.
  [[nodiscard]] int LaneWords() const { return FLaneWords; }
  [[nodiscard]] std::size_t PlaneWords() const { return FPlaneWords; }
  // The first 64-bit word of place (aRow, aColumn) of aFace, rows and
  // columns from -1 (the padding) to N.
  [[nodiscard]] std::size_t Place(int aFace, int aRow, int aColumn) const {
    const auto side = static_cast<std::size_t>(FSize + 2);
    return ((static_cast<std::size_t>(aFace) * side + static_cast<std::size_t>(aRow + 1)) * side +
            static_cast<std::size_t>(aColumn + 1)) *
           static_cast<std::size_t>(FLaneWords);
  }

  struct TCopy {
    std::uint32_t To;
    std::uint32_t From;
  };
  [[nodiscard]] const std::vector<TCopy>& Padding() const { return FPadding; }
  // The places beyond the cube's corners.
  [[nodiscard]] const std::vector<std::uint32_t>& Corners() const { return FCorners; }

 private:
  int FSize;
  TLaneKernel FKernel;
  int FLaneWords;
  std::size_t FPlaneWords;
  std::vector<TCopy> FPadding;
  std::vector<std::uint32_t> FCorners;
};

// Both layers of every lane of a block, each a padded plane; no red plane
// without the red rule.
class TSoupBlock {
 public:
  TSoupBlock(const TSoupLayout& aLayout, bool aRed, bool aUse1ForMissing);

  [[nodiscard]] const TSoupLayout& Layout() const { return *FLayout; }
  [[nodiscard]] bool HasRed() const { return !FRed.empty(); }
  [[nodiscard]] std::uint64_t* Green() { return FGreen.front().Words; }
  [[nodiscard]] const std::uint64_t* Green() const { return FGreen.front().Words; }
  // Null without a red plane.
  [[nodiscard]] std::uint64_t* Red() { return FRed.empty() ? nullptr : FRed.front().Words; }
  [[nodiscard]] const std::uint64_t* Red() const { return FRed.empty() ? nullptr : FRed.front().Words; }

  // The cells of lane aLane; its padding follows at the next Pad. Without a
  // red plane the grid's red layer is left out.
  void SetLane(int aLane, const TCubeGrid& aGrid);
  [[nodiscard]] TCubeGrid Lane(int aLane) const;
  [[nodiscard]] bool LaneEquals(int aLane, const TCubeGrid& aGrid) const;
  // Lane aLane's cells from aFrom (of the same layout and layers).
  void CopyLane(const TSoupBlock& aFrom, int aLane);
  // The cells of the lanes aLanes from aFrom, in one pass.
  void CopyLanes(const TSoupBlock& aFrom, const TLaneMask& aLanes);
  // The lanes whose cells differ from anOther's (of the same layout and
  // layers).
  [[nodiscard]] TLaneMask DifferingLanes(const TSoupBlock& anOther) const;
  // The same against several blocks at once, aDiffers[i] for anOthers[i].
  void DifferingLanes(std::span<const TSoupBlock* const> anOthers, std::span<TLaneMask> aDiffers) const;
  // The padding of every lane from the cells along the faces' edges.
  void Pad();

 private:
  // 64 bytes, so that the planes start on a cache line.
  struct alignas(64) TLine {
    std::uint64_t Words[8];
  };

  const TSoupLayout* FLayout;
  std::vector<TLine> FGreen;
  std::vector<TLine> FRed;
};

// A block to compare the new states with, lane by lane: Differs (a lane
// mask) gets a bit set for each lane whose new state differs from that
// lane in Block.
struct TSoupComparison {
  const TSoupBlock* Block;
  TLaneMask* Differs;
};
inline constexpr int MostSoupComparisons = 4;

// One generation of every lane from aFrom into aTo (not the same block,
// both of the rules' layers), the padding of aTo included, compared on the
// way with up to MostSoupComparisons blocks. The rules' options other than
// the red rule's are in the leaves and in the blocks' corners.
void StepSoupLanes(const TGridLeaves& aLeaves, bool aUseRedRule, const TSoupBlock& aFrom, TSoupBlock& aTo,
                   std::span<const TSoupComparison> aComparisons = {});

// Cubes of one size, each with its own state, stepped together under one
// set of rules: the plain way to use the step, for tests and benchmarks.
class TSoupLanes {
 public:
  TSoupLanes(int aSize, const TCubeRules& aRules, TLaneKernel aKernel = BestLaneKernel());
  // The blocks point to the layout.
  TSoupLanes(const TSoupLanes&) = delete;
  TSoupLanes& operator=(const TSoupLanes&) = delete;

  [[nodiscard]] int LaneCount() const { return FLayout.Lanes(); }
  void SetLane(int aLane, const TCubeGrid& aGrid);
  [[nodiscard]] TCubeGrid State(int aLane) const;
  void Step();

 private:
  TSoupLayout FLayout;
  TCubeRules FRules;
  TGridLeaves FLeaves;
  TSoupBlock FCurrent;
  TSoupBlock FNext;
  bool FPadded = true;
};

}  // namespace tevix
