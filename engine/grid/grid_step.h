#pragma once
// The generation step of a cube of any size, on bit-packed rows: 64 cells
// a word, a vector register's worth of words at a time. The living
// neighbours are counted with bitwise adders over the row above, the row
// and the row below, each shifted one column either way; the next values
// come from the rules' next-value tables (cube_rules.h) through a tree of
// bitwise selections on the count's bits.
//
// Each face is kept padded: a row above and below it and a column either
// side, holding the cells just across its edges. The padding is copied
// once per step from the edges of the faces around (which edge, which way
// round: worked out from CellAcross when the step is made), so the
// counting never asks which face a row belongs to. A place
// beyond a cube corner (next to the corner cell of a face, diagonally) is
// off, or on with "1 for missing": that gives the 24 corner cells their
// living eighth neighbour and nothing else.
//
// The kernels are one source compiled for three instruction sets (as the
// lanes are: cube_lanes.h) and chosen at run time; large cubes are shared
// out among the threads of the shared worker pool.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/grid/cube_grid.h"
#include "engine/lanes/cube_lanes.h"
#include "engine/rules/cube_rules.h"
#include "engine/grid/grid_kernels.h"

namespace tevix {

struct TGridStepOptions {
  TLaneKernel Kernel = BestLaneKernel();
  // Threads a step may use, the calling thread's included: 1 for that
  // alone; 0 for every one of the shared pool, but only from size 400 or
  // so on, whose steps take long enough to be worth sharing out.
  int Threads = 0;
};

class TGridStep {
 public:
  // An empty cube of size aSize under the default rules (rule 0 both: no
  // birth, no death; the red rule off).
  explicit TGridStep(int aSize, const TGridStepOptions& aOptions = {});

  [[nodiscard]] int Size() const { return FSize; }
  [[nodiscard]] TLaneKernel Kernel() const { return FOptions.Kernel; }
  [[nodiscard]] const TCubeRules& Rules() const { return FRules; }
  void SetRules(const TCubeRules& aRules);

  // The state to step from; aGrid has this size.
  void Load(const TCubeGrid& aGrid);
  // The green layer from aGreen (a plane in TCubeGrid's layout), red off.
  void LoadGreen(std::span<const std::uint64_t> aGreen);
  [[nodiscard]] TCubeGrid State() const;
  void Store(TCubeGrid& aGrid) const;
  // The green plane in TCubeGrid's layout.
  void StoreGreen(std::span<std::uint64_t> aGreen) const;

  // The compute phase: every cell's next values, beside the current ones
  // (dropped by a Load or SetRules before Proceed).
  void Compute();
  // The commit phase: the next values become the current ones.
  void Proceed();
  void Step() {
    Compute();
    Proceed();
  }
  void Advance(std::uint64_t aCount);

  // Both layers of every cell alike (rules and options aside).
  [[nodiscard]] bool SameState(const TGridStep& anOther) const;
  [[nodiscard]] std::int64_t GreenCount() const;
  [[nodiscard]] std::int64_t RedCount() const;

 private:
  // 64 bytes, so that the planes start on a cache line.
  struct alignas(64) TLine {
    std::uint64_t Words[8];
  };
  // The edges of a face, as the cells along them: rows 0 and N - 1 from
  // column 0, columns 0 and N - 1 from row 0.
  enum TEdge { FirstRow, LastRow, FirstColumn, LastColumn };
  // The edge of another face that a side of the padding copies: the row
  // above a face (side 0), the row below (1), the column left (2), right (3).
  struct TSide {
    int Face;
    TEdge Edge;
    bool Reversed;  // the edge's last cell comes first
  };
  // A piece of a step: 64 rows of a face (fewer at its end).
  struct TChunk {
    int Face;
    int FirstRow;
    int EndRow;
    std::size_t Begin;  // the words the kernel writes
    std::size_t End;
    std::size_t MaskPhase;
  };

  [[nodiscard]] std::size_t RowStart(int aFace, int aRow) const {
    return static_cast<std::size_t>(aFace) * FFaceWords + FLead +
           static_cast<std::size_t>(aRow + 1) * FStride;
  }
  void BuildPadding();
  [[nodiscard]] const std::uint64_t* EdgeOf(int aFace, TEdge anEdge) const {
    return FEdges.data() + (static_cast<std::size_t>(aFace) * 4 + static_cast<std::size_t>(anEdge)) *
                               static_cast<std::size_t>(FWordsPerRow);
  }

  void BuildChunks();
  // The padding of the state in plane anIndex made afresh, and everything
  // past the rows (the kernels leave the words beyond the last row dirty):
  // the edges of each chunk's rows are read (while the kernel's output is
  // at hand), then each face's padding is written from them.
  void Pad(int anIndex);
  void ReadEdges(int anIndex, const TChunk& aChunk);
  void PadFace(int anIndex, int aFace);
  [[nodiscard]] std::uint64_t* Green(int anIndex) { return FGreen[anIndex].front().Words; }
  [[nodiscard]] std::uint64_t* Red(int anIndex) { return FRed[anIndex].front().Words; }
  [[nodiscard]] const std::uint64_t* Green(int anIndex) const { return FGreen[anIndex].front().Words; }
  [[nodiscard]] const std::uint64_t* Red(int anIndex) const { return FRed[anIndex].front().Words; }
  [[nodiscard]] std::int64_t Count(const std::uint64_t* aPlane) const;

  int FSize;
  TGridStepOptions FOptions;
  TCubeRules FRules;
  int FWordsPerRow;
  std::size_t FStride;     // words from one padded row to the next
  std::size_t FLead;       // words before row -1 of a face
  std::size_t FFaceWords;  // a multiple of 8
  std::uint64_t FLastWordMask;
  std::vector<TLine> FGreen[2];
  std::vector<TLine> FRed[2];
  int FCurrent = 0;
  bool FComputed = false;
  std::array<std::array<TSide, 4>, FaceCountOfCube> FSides{};
  std::vector<std::uint64_t> FEdges;  // the edges of every face, FWordsPerRow words each
  std::vector<std::uint64_t> FMasks;  // the valid bits of each word, a period of lcm(stride, 8) words
  TGridLeaves FLeaves{};
  std::vector<TChunk> FChunks;
};

}  // namespace tevix
