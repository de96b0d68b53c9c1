#include "engine/grid/grid_step.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <stdexcept>

#include "engine/grid/bit_rows.h"
#include "engine/grid/grid_kernels.h"
#include "engine/support/worker_pool.h"

namespace tevix {

// Layout of a plane: per face FFaceWords words; FLead words (the last of
// them holds the left padding bit of row -1), then rows -1 to N, FStride
// words each. A row holds columns 0 to N - 1 and the right padding (column
// N) in bit N of the row; the left padding (column -1) of a row goes in the
// top bit of the word before it. When N is no multiple of 64 both fit in the
// unused bits of the row's last word, and the stride is the grid's words
// per row; else one more word a row holds them. Row 0 of every face starts
// on a cache line.

namespace {

constexpr std::size_t LineWords = 8;
// Below this many words (sizes below 400 or so) a step stays on one thread:
// at size 256 it takes some 15 us, and waking other threads costs as much.
constexpr std::size_t ThreadedWords = 16384;

std::size_t RoundUp(std::size_t aValue, std::size_t aStep) { return (aValue + aStep - 1) / aStep * aStep; }

}  // namespace

TGridStep::TGridStep(int aSize, const TGridStepOptions& aOptions)
    : FSize(aSize), FOptions(aOptions), FWordsPerRow((aSize + 63) / 64) {
  if (!IsValidCubeSize(aSize)) throw std::invalid_argument("not a cube size: " + std::to_string(aSize));
  static_cast<void>(GridKernel(FOptions.Kernel, false));  // throws for a kernel not built
  const auto size = static_cast<std::size_t>(aSize);
  const auto words = static_cast<std::size_t>(FWordsPerRow);
  FStride = aSize % 64 == 0 ? words + 1 : words;
  FLead = 1;
  while ((FLead + FStride) % LineWords != 0) ++FLead;
  FFaceWords = RoundUp(FLead + (size + 2) * FStride + 2 * LineWords, LineWords);
  FLastWordMask = aSize % 64 == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << (aSize % 64)) - 1;
  for (int i = 0; i < 2; ++i) {
    FGreen[i].resize(FFaceWords * FaceCountOfCube / LineWords);
    FRed[i].resize(FGreen[i].size());
  }

  const std::size_t period = std::lcm(FStride, LineWords);
  FMasks.resize(period);
  for (std::size_t p = 0; p < period; ++p) {
    const std::size_t word = p % FStride;
    FMasks[p] = word + 1 < words ? ~std::uint64_t{0} : word + 1 == words ? FLastWordMask : 0;
  }
  BuildPadding();
  BuildChunks();
  SetRules({});
}

void TGridStep::BuildPadding() {
  // Each side of a face's padding lies along an edge of another face; the
  // cells just across tell which edge and which way round.
  const int n = FSize;
  const auto edgeCell = [n](TEdge anEdge, int anIndex) -> TFaceCell {
    switch (anEdge) {
      case FirstRow:
        return {0, anIndex};
      case LastRow:
        return {n - 1, anIndex};
      case FirstColumn:
        return {anIndex, 0};
      case LastColumn:
        return {anIndex, n - 1};
    }
    return {};
  };
  std::vector<TCellAddress> across(static_cast<std::size_t>(n));
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int side = 0; side < 4; ++side) {
      for (int i = 0; i < n; ++i) {
        const auto cell = CellAcross(n, f, side == 0 ? -1 : side == 1 ? n : i, side == 2 ? -1 : side == 3 ? n : i);
        if (!cell) throw std::logic_error("a face edge with nothing across it");
        across[static_cast<std::size_t>(i)] = *cell;
      }
      const int face = across.front().Face;
      bool found = false;
      for (const TEdge edge : {FirstRow, LastRow, FirstColumn, LastColumn})
        for (const bool reversed : {false, true}) {
          bool fits = !found;
          for (int i = 0; i < n && fits; ++i) {
            const TFaceCell cell = edgeCell(edge, reversed ? n - 1 - i : i);
            fits = across[static_cast<std::size_t>(i)] == TCellAddress{face, cell.Row, cell.Column};
          }
          if (fits) {
            FSides[static_cast<std::size_t>(f)][static_cast<std::size_t>(side)] = {face, edge, reversed};
            found = true;
          }
        }
      if (!found) throw std::logic_error("a face edge across from no edge");
    }
  FEdges.resize(static_cast<std::size_t>(FaceCountOfCube) * 4 * static_cast<std::size_t>(FWordsPerRow));
}

void TGridStep::BuildChunks() {
  // 64 rows a chunk: each writes whole words of the column edges. A chunk's
  // word count is a multiple of 8 but for the last of a face, which writes
  // on into the padding below.
  const std::size_t period = FMasks.size();
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int r = 0; r < FSize; r += 64) {
      const int end = std::min(FSize, r + 64);
      const std::size_t begin = static_cast<std::size_t>(r) * FStride;
      const std::size_t words = RoundUp(static_cast<std::size_t>(end - r) * FStride, LineWords);
      FChunks.push_back({f, r, end, RowStart(f, r), RowStart(f, r) + words, begin % period});
    }
}

void TGridStep::SetRules(const TCubeRules& aRules) {
  FRules = aRules;
  FLeaves = GridLeavesOf(aRules);
  // The corner padding follows "1 for missing".
  Pad(FCurrent);
  FComputed = false;
}

void TGridStep::Pad(int anIndex) {
  for (const TChunk& chunk : FChunks) ReadEdges(anIndex, chunk);
  for (int f = 0; f < FaceCountOfCube; ++f) PadFace(anIndex, f);
}

void TGridStep::ReadEdges(int anIndex, const TChunk& aChunk) {
  const std::uint64_t* green = Green(anIndex);
  const auto words = static_cast<std::size_t>(FWordsPerRow);
  const int n = FSize;
  const auto edge = [&](TEdge anEdge) {
    return FEdges.data() + (static_cast<std::size_t>(aChunk.Face) * 4 + static_cast<std::size_t>(anEdge)) * words;
  };
  for (const TEdge row : {FirstRow, LastRow}) {
    const int at = row == FirstRow ? 0 : n - 1;
    if (at < aChunk.FirstRow || at >= aChunk.EndRow) continue;
    std::copy_n(green + RowStart(aChunk.Face, at), words, edge(row));
    edge(row)[words - 1] &= FLastWordMask;  // the padding that shares the word
  }
  std::uint64_t left = 0;
  std::uint64_t right = 0;
  for (int r = aChunk.FirstRow; r < aChunk.EndRow; ++r) {
    const std::uint64_t* row = green + RowStart(aChunk.Face, r);
    left |= (row[0] & 1U) << (r % 64);
    right |= ((row[words - 1] >> ((n - 1) % 64)) & 1U) << (r % 64);
  }
  const auto word = static_cast<std::size_t>(aChunk.FirstRow / 64);
  edge(FirstColumn)[word] = left;
  edge(LastColumn)[word] = right;
}

void TGridStep::PadFace(int anIndex, int aFace) {
  std::uint64_t* green = Green(anIndex);
  std::uint64_t* red = Red(anIndex);
  const auto words = static_cast<std::size_t>(FWordsPerRow);
  const int n = FSize;
  const int f = aFace;
  const std::uint64_t missing = FRules.Use1ForMissing ? 1 : 0;
  // Where the padding shares a word with cells, which bits are cells.
  const std::uint64_t keep = FStride == words ? FLastWordMask : 0;
  const auto& sides = FSides[static_cast<std::size_t>(f)];
  const std::size_t face = static_cast<std::size_t>(f) * FFaceWords;
  std::fill(green + face, green + RowStart(f, 0), 0);
  std::fill(green + RowStart(f, n), green + face + FFaceWords, 0);
  std::fill(red + face, red + RowStart(f, 0), 0);
  std::fill(red + RowStart(f, n), red + face + FFaceWords, 0);
  for (const int side : {0, 1}) {
    const TSide& from = sides[static_cast<std::size_t>(side)];
    const std::uint64_t* edge = EdgeOf(from.Face, from.Edge);
    std::uint64_t* to = green + RowStart(f, side == 0 ? -1 : n);
    if (from.Reversed)
      MirrorRow(edge, to, n, words);
    else
      std::copy_n(edge, words, to);
  }
  // The places beyond the cube's corners: left of row -1, right of row N,
  // and below in the words between rows.
  green[RowStart(f, -1) - 1] = missing << 63;
  green[RowStart(f, n) + static_cast<std::size_t>(n / 64)] |= missing << (n % 64);
  // The word after each row holds the row's right padding in bit N and the
  // next row's left padding in its top bit. The sides' bits first in row
  // order, the left side's with the place beyond the corner below it.
  std::array<std::uint64_t, MaxCubeSize / 64 + 1> left{};
  std::array<std::uint64_t, MaxCubeSize / 64 + 1> right{};
  for (const int side : {2, 3}) {
    const TSide& from = sides[static_cast<std::size_t>(side)];
    std::uint64_t* bits = side == 2 ? left.data() : right.data();
    if (from.Reversed)
      MirrorRow(EdgeOf(from.Face, from.Edge), bits, n, words);
    else
      std::copy_n(EdgeOf(from.Face, from.Edge), words, bits);
  }
  left[static_cast<std::size_t>(n / 64)] |= missing << (n % 64);
  const auto bitOf = [](const std::array<std::uint64_t, MaxCubeSize / 64 + 1>& aBits, unsigned aRow) {
    return (aBits[aRow / 64] >> (aRow % 64)) & 1U;
  };
  const auto shift = static_cast<unsigned>(n % 64);
  std::uint64_t* word = green + RowStart(f, -1) + static_cast<std::size_t>(n / 64);
  // (A word of padding alone is written without being read: the rows are
  // far apart, and each read would wait for memory.)
  for (unsigned r = 0; r <= static_cast<unsigned>(n); ++r, word += FStride) {
    const std::uint64_t padding = ((r == 0 ? missing : bitOf(right, r - 1)) << shift) | (bitOf(left, r) << 63);
    *word = keep == 0 ? padding : (*word & keep) | padding;
  }
}

void TGridStep::Load(const TCubeGrid& aGrid) {
  if (aGrid.Size() != FSize) throw std::invalid_argument("a grid of another size");
  FCurrent = 0;
  FComputed = false;
  std::uint64_t* green = Green(0);
  std::uint64_t* red = Red(0);
  std::fill(green, green + FFaceWords * FaceCountOfCube, 0);
  std::fill(red, red + FFaceWords * FaceCountOfCube, 0);
  const auto words = static_cast<std::size_t>(FWordsPerRow);
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int r = 0; r < FSize; ++r) {
      std::copy_n(aGrid.GreenWords().begin() + static_cast<std::ptrdiff_t>(aGrid.RowStart(f, r)), words,
                  green + RowStart(f, r));
      std::copy_n(aGrid.RedWords().begin() + static_cast<std::ptrdiff_t>(aGrid.RowStart(f, r)), words,
                  red + RowStart(f, r));
    }
  Pad(0);
}

void TGridStep::LoadGreen(std::span<const std::uint64_t> aGreen) {
  TCubeGrid grid(FSize);
  if (aGreen.size() != grid.GreenWords().size()) throw std::invalid_argument("a plane of another size");
  std::copy(aGreen.begin(), aGreen.end(), grid.GreenWords().begin());
  Load(grid);
}

void TGridStep::Store(TCubeGrid& aGrid) const {
  if (aGrid.Size() != FSize) throw std::invalid_argument("a grid of another size");
  StoreGreen(aGrid.GreenWords());
  const std::uint64_t* red = Red(FCurrent);
  const auto words = static_cast<std::size_t>(FWordsPerRow);
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int r = 0; r < FSize; ++r) {
      std::uint64_t* to = aGrid.RedWords().data() + aGrid.RowStart(f, r);
      std::copy_n(red + RowStart(f, r), words, to);
      to[words - 1] &= FLastWordMask;
    }
}

void TGridStep::StoreGreen(std::span<std::uint64_t> aGreen) const {
  const std::uint64_t* green = Green(FCurrent);
  const auto words = static_cast<std::size_t>(FWordsPerRow);
  if (aGreen.size() != words * static_cast<std::size_t>(FSize) * FaceCountOfCube)
    throw std::invalid_argument("a plane of another size");
  std::uint64_t* to = aGreen.data();
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int r = 0; r < FSize; ++r, to += words) {
      std::copy_n(green + RowStart(f, r), words, to);
      to[words - 1] &= FLastWordMask;
    }
}

TCubeGrid TGridStep::State() const {
  TCubeGrid grid(FSize);
  Store(grid);
  return grid;
}

void TGridStep::Compute() {
  const int next = 1 - FCurrent;
  const TGridKernel kernel = GridKernel(FOptions.Kernel, FRules.UseRedRule);
  const TGridKernelArgs args{Green(FCurrent), Red(FCurrent), Green(next), Red(next), FStride,
                             FMasks.data(),   FMasks.size(), &FLeaves};
  const std::size_t words = static_cast<std::size_t>(FSize) * FStride * FaceCountOfCube;
  const int threads = FOptions.Threads > 0 ? FOptions.Threads : words < ThreadedWords ? 1 : 0;
  TWorkerPool::Shared().Run(static_cast<int>(FChunks.size()), threads, [&](int aChunk) {
    const TChunk& chunk = FChunks[static_cast<std::size_t>(aChunk)];
    kernel(args, chunk.Begin, chunk.End, chunk.MaskPhase);
    ReadEdges(next, chunk);
  });
  TWorkerPool::Shared().Run(FaceCountOfCube, threads, [&](int aFace) { PadFace(next, aFace); });
  FComputed = true;
}

void TGridStep::Proceed() {
  if (!FComputed) return;
  FCurrent = 1 - FCurrent;
  FComputed = false;
}

void TGridStep::Advance(std::uint64_t aCount) {
  for (std::uint64_t i = 0; i < aCount; ++i) Step();
}

bool TGridStep::SameState(const TGridStep& anOther) const {
  if (anOther.FSize != FSize) return false;
  const auto words = static_cast<std::size_t>(FWordsPerRow);
  for (const bool green : {true, false}) {
    const std::uint64_t* a = green ? Green(FCurrent) : Red(FCurrent);
    const std::uint64_t* b = green ? anOther.Green(anOther.FCurrent) : anOther.Red(anOther.FCurrent);
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int r = 0; r < FSize; ++r) {
        const std::size_t at = RowStart(f, r);
        if (!std::equal(a + at, a + at + words - 1, b + at)) return false;
        if (((a[at + words - 1] ^ b[at + words - 1]) & FLastWordMask) != 0) return false;
      }
  }
  return true;
}

std::int64_t TGridStep::Count(const std::uint64_t* aPlane) const {
  std::int64_t count = 0;
  const auto words = static_cast<std::size_t>(FWordsPerRow);
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int r = 0; r < FSize; ++r) {
      const std::uint64_t* row = aPlane + RowStart(f, r);
      for (std::size_t w = 0; w + 1 < words; ++w) count += std::popcount(row[w]);
      count += std::popcount(row[words - 1] & FLastWordMask);
    }
  return count;
}

std::int64_t TGridStep::GreenCount() const { return Count(Green(FCurrent)); }
std::int64_t TGridStep::RedCount() const { return Count(Red(FCurrent)); }

}  // namespace tevix
