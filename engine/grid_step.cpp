#include "grid_step.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <stdexcept>

#include "grid_kernels.h"
#include "worker_pool.h"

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
// Pieces of a step handed to threads: whole lines, a thousand words.
constexpr std::size_t ChunkWords = 1024;
// Below this many words (size 256 and smaller) a step stays on one thread:
// it takes some 20 us, and waking other threads costs about as much.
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

void TGridStep::Place(int aFace, int aRow, int aColumn, std::uint32_t& aWord, std::uint8_t& aBit) const {
  if (aColumn < 0) {
    aWord = static_cast<std::uint32_t>(RowStart(aFace, aRow) - 1);
    aBit = 63;
  } else {
    aWord = static_cast<std::uint32_t>(RowStart(aFace, aRow) + static_cast<std::size_t>(aColumn / 64));
    aBit = static_cast<std::uint8_t>(aColumn % 64);
  }
}

void TGridStep::BuildPadding() {
  const int n = FSize;
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int r = -1; r <= n; ++r)
      for (int c = -1; c <= n; ++c) {
        const bool rowOut = r < 0 || r == n;
        const bool columnOut = c < 0 || c == n;
        if (!rowOut && !columnOut) continue;
        TPadLink link{};
        Place(f, r, c, link.To, link.ToBit);
        if (rowOut && columnOut) {
          FCorners.push_back(link);
          continue;
        }
        const auto across = CellAcross(n, f, r, c);
        if (!across) throw std::logic_error("a face edge with nothing across it");
        Place(across->Face, across->Row, across->Column, link.From, link.FromBit);
        FLinks.push_back(link);
      }
}

void TGridStep::BuildChunks() {
  const std::size_t rows = RoundUp(static_cast<std::size_t>(FSize) * FStride, LineWords);
  const std::size_t period = FMasks.size();
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (std::size_t at = 0; at < rows; at += ChunkWords)
      FChunks.push_back({RowStart(f, 0) + at, RowStart(f, 0) + std::min(rows, at + ChunkWords), at % period});
}

void TGridStep::SetRules(const TCubeRules& aRules) {
  FRules = aRules;
  TGridLeaves& table = FLeaves;
  const std::uint32_t green = NextValueTable(aRules.Green, aRules.UseCount8);
  const std::uint32_t red = NextValueTable(aRules.Red, aRules.UseCount8);
  const auto mask = [](bool aValue) { return aValue ? ~std::uint64_t{0} : std::uint64_t{0}; };
  for (int n = 0; n <= 8; ++n) {
    table.GreenOff[n] = mask(NextValue(green, false, n));
    table.GreenOn[n] = mask(NextValue(green, true, n));
    table.RedOff[n] = mask(NextValue(red, false, n));
    table.RedOn[n] = mask(NextValue(red, true, n));
  }
  // The corner padding follows "1 for missing".
  Pad(FCurrent);
  FComputed = false;
}

void TGridStep::Pad(int anIndex) {
  std::uint64_t* green = Green(anIndex);
  std::uint64_t* red = Red(anIndex);
  for (int f = 0; f < FaceCountOfCube; ++f) {
    const std::size_t face = static_cast<std::size_t>(f) * FFaceWords;
    std::fill(green + face, green + RowStart(f, 0), 0);
    std::fill(green + RowStart(f, FSize), green + face + FFaceWords, 0);
    std::fill(red + face, red + RowStart(f, 0), 0);
    std::fill(red + RowStart(f, FSize), red + face + FFaceWords, 0);
  }
  for (const TPadLink& link : FLinks) {
    const std::uint64_t bit = (green[link.From] >> link.FromBit) & 1U;
    green[link.To] = (green[link.To] & ~(std::uint64_t{1} << link.ToBit)) | (bit << link.ToBit);
  }
  const std::uint64_t missing = FRules.Use1ForMissing ? 1 : 0;
  for (const TPadLink& corner : FCorners)
    green[corner.To] = (green[corner.To] & ~(std::uint64_t{1} << corner.ToBit)) | (missing << corner.ToBit);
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
  });
  Pad(next);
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
