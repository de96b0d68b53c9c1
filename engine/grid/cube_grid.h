#pragma once
// Both layers of every cell of a cube of any size, as bit planes: the state
// that the any-size step, the window's pieces, undo, the texts and the files
// share. At size 4 it holds what TCubeState holds, in flat order rather than
// address order (GridFromState and StateFromGrid convert).
//
// Layout: each layer is a plane of 6 N rows (face 0 row 0 first, then face
// 0 row 1, ...), each row WordsPerRow() 64-bit words, column c in bit c % 64
// of word c / 64; the bits past column N - 1 of a row's last word are zero.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/geometry/cube_geometry.h"
#include "engine/cube/cube_state.h"

namespace tevix {

class TCubeGrid {
 public:
  // An empty cube of size aSize (a valid cube size; see IsValidCubeSize).
  explicit TCubeGrid(int aSize = DefaultCubeSize);

  [[nodiscard]] int Size() const { return FSize; }
  [[nodiscard]] std::int64_t CellCount() const { return tevix::CellCount(FSize); }
  [[nodiscard]] int WordsPerRow() const { return FWordsPerRow; }

  [[nodiscard]] bool Green(const TCellAddress& aCell) const { return Bit(FGreen, aCell); }
  [[nodiscard]] bool Red(const TCellAddress& aCell) const { return Bit(FRed, aCell); }
  void SetGreen(const TCellAddress& aCell, bool aValue) { SetBit(FGreen, aCell, aValue); }
  void SetRed(const TCellAddress& aCell, bool aValue) { SetBit(FRed, aCell, aValue); }
  [[nodiscard]] bool Green(std::int64_t aFlat) const { return Green(AddressOf(FSize, aFlat)); }
  [[nodiscard]] bool Red(std::int64_t aFlat) const { return Red(AddressOf(FSize, aFlat)); }
  void SetGreen(std::int64_t aFlat, bool aValue) { SetGreen(AddressOf(FSize, aFlat), aValue); }
  void SetRed(std::int64_t aFlat, bool aValue) { SetRed(AddressOf(FSize, aFlat), aValue); }

  [[nodiscard]] std::int64_t GreenCount() const;
  [[nodiscard]] std::int64_t RedCount() const;
  [[nodiscard]] bool Empty() const;
  void Clear();

  // The planes' words, for steps, hashes and files.
  [[nodiscard]] std::span<const std::uint64_t> GreenWords() const { return FGreen; }
  [[nodiscard]] std::span<const std::uint64_t> RedWords() const { return FRed; }
  [[nodiscard]] std::span<std::uint64_t> GreenWords() { return FGreen; }
  [[nodiscard]] std::span<std::uint64_t> RedWords() { return FRed; }
  // The first word of row aRow of face aFace in a plane.
  [[nodiscard]] std::size_t RowStart(int aFace, int aRow) const {
    return (static_cast<std::size_t>(aFace) * static_cast<std::size_t>(FSize) + static_cast<std::size_t>(aRow)) *
           static_cast<std::size_t>(FWordsPerRow);
  }

  // Bytes held, for bounds on what undo keeps.
  [[nodiscard]] std::size_t Bytes() const { return (FGreen.size() + FRed.size()) * sizeof(std::uint64_t); }

  friend bool operator==(const TCubeGrid&, const TCubeGrid&) = default;

 private:
  [[nodiscard]] bool Bit(const std::vector<std::uint64_t>& aPlane, const TCellAddress& aCell) const {
    const std::size_t word = RowStart(aCell.Face, aCell.Row) + static_cast<std::size_t>(aCell.Column / 64);
    return ((aPlane[word] >> (aCell.Column % 64)) & 1U) != 0;
  }
  void SetBit(std::vector<std::uint64_t>& aPlane, const TCellAddress& aCell, bool aValue) {
    const std::size_t word = RowStart(aCell.Face, aCell.Row) + static_cast<std::size_t>(aCell.Column / 64);
    const std::uint64_t mask = std::uint64_t{1} << (aCell.Column % 64);
    aPlane[word] = aValue ? aPlane[word] | mask : aPlane[word] & ~mask;
  }

  int FSize;
  int FWordsPerRow;
  std::vector<std::uint64_t> FGreen;
  std::vector<std::uint64_t> FRed;
};

struct TCubeGridHash {
  [[nodiscard]] std::size_t operator()(const TCubeGrid& aGrid) const;
};

// The cube of size 4 between its two forms.
[[nodiscard]] TCubeGrid GridFromState(const TCubeState& aState);
[[nodiscard]] TCubeState StateFromGrid(const TCubeGrid& aGrid);

}  // namespace tevix
