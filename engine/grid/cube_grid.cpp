#include "engine/grid/cube_grid.h"

#include <algorithm>
#include <bit>

namespace tevix {

namespace {

std::int64_t CountBits(std::span<const std::uint64_t> aWords) {
  std::int64_t count = 0;
  for (const std::uint64_t word : aWords) count += std::popcount(word);
  return count;
}

}  // namespace

TCubeGrid::TCubeGrid(int aSize)
    : FSize(aSize),
      FWordsPerRow((aSize + 63) / 64),
      FGreen(static_cast<std::size_t>(FaceCountOfCube) * static_cast<std::size_t>(aSize) *
             static_cast<std::size_t>(FWordsPerRow)),
      FRed(FGreen.size()) {}

std::int64_t TCubeGrid::GreenCount() const { return CountBits(FGreen); }
std::int64_t TCubeGrid::RedCount() const { return CountBits(FRed); }

bool TCubeGrid::Empty() const {
  const auto zero = [](std::uint64_t aWord) { return aWord == 0; };
  return std::all_of(FGreen.begin(), FGreen.end(), zero) && std::all_of(FRed.begin(), FRed.end(), zero);
}

void TCubeGrid::Clear() {
  std::fill(FGreen.begin(), FGreen.end(), 0);
  std::fill(FRed.begin(), FRed.end(), 0);
}

std::size_t TCubeGridHash::operator()(const TCubeGrid& aGrid) const {
  // Multiply-xorshift over the words of both planes and the size.
  constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15U;
  constexpr std::uint64_t Mixer = 0xBF58476D1CE4E5B9U;
  std::uint64_t h = static_cast<std::uint64_t>(aGrid.Size()) * Golden;
  const auto mix = [&h](std::uint64_t aWord) {
    h ^= aWord + Golden + (h << 6) + (h >> 2);
    h *= Mixer;
    h ^= h >> 31;
  };
  for (const std::uint64_t word : aGrid.GreenWords()) mix(word);
  for (const std::uint64_t word : aGrid.RedWords()) mix(word);
  return static_cast<std::size_t>(h);
}

TCubeGrid GridFromState(const TCubeState& aState) {
  TCubeGrid grid(DefaultCubeSize);
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c) {
        const TCellAddress at = AddressOfCell(f, p, c);
        grid.SetGreen(at, aState.Green(CellIndex(f, p, c)));
        grid.SetRed(at, aState.Red(CellIndex(f, p, c)));
      }
  return grid;
}

TCubeState StateFromGrid(const TCubeGrid& aGrid) {
  TCubeState state;
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c) {
        const TCellAddress at = AddressOfCell(f, p, c);
        state.SetGreen(CellIndex(f, p, c), aGrid.Green(at));
        state.SetRed(CellIndex(f, p, c), aGrid.Red(at));
      }
  return state;
}

}  // namespace tevix
