#include "engine/surveys/census_code.h"

#include <array>
#include <bit>

#include "engine/grid/grid_encoding.h"
#include "engine/cycles/symmetry.h"

namespace tevix {

namespace {

// Bit aFlat (0 to 95) of a layer in TFlatState's words.
struct TFlatBit {
  std::uint64_t First = 0;
  std::uint32_t Last = 0;
};

TFlatBit FlatBit(int aFlat) {
  TFlatBit bit;
  if (aFlat < 64)
    bit.First = std::uint64_t{1} << (63 - aFlat);
  else
    bit.Last = std::uint32_t{1} << (95 - aFlat);
  return bit;
}

int FlatOfCell(int aCell) {
  const TCellAddress address = AddressOfCell(aCell / 16, aCell / 4 % 4, aCell % 4);
  return static_cast<int>(FlatIndex(DefaultCubeSize, address));
}

// For each cell (address order) and symmetry, the bit its image sets.
struct TImageBits {
  std::array<std::array<std::uint64_t, SymmetryCount>, CellCountOfCube> First{};
  std::array<std::array<std::uint32_t, SymmetryCount>, CellCountOfCube> Last{};
  std::array<int, CellCountOfCube> CellOfFlat{};
};

const TImageBits& ImageBits() {
  static const TImageBits bits = [] {
    TImageBits b;
    for (std::size_t k = 0; k < CellCountOfCube; ++k) {
      for (std::size_t s = 0; s < SymmetryCount; ++s) {
        const TFlatBit bit = FlatBit(FlatOfCell(CubeSymmetries()[s].Map[k]));
        b.First[k][s] = bit.First;
        b.Last[k][s] = bit.Last;
      }
      b.CellOfFlat[static_cast<std::size_t>(FlatOfCell(static_cast<int>(k)))] = static_cast<int>(k);
    }
    return b;
  }();
  return bits;
}

template <typename TVisit>
void ForEachCell(std::uint64_t aLow, std::uint32_t aHigh, TVisit aVisit) {
  for (; aLow != 0; aLow &= aLow - 1) aVisit(static_cast<std::size_t>(std::countr_zero(aLow)));
  for (; aHigh != 0; aHigh &= aHigh - 1) aVisit(64 + static_cast<std::size_t>(std::countr_zero(aHigh)));
}

// The 48 images of one layer.
struct TLayerImages {
  std::array<std::uint64_t, SymmetryCount> First{};
  std::array<std::uint32_t, SymmetryCount> Last{};
};

TLayerImages LayerImages(std::uint64_t aLow, std::uint32_t aHigh) {
  const TImageBits& bits = ImageBits();
  TLayerImages images;
  ForEachCell(aLow, aHigh, [&](std::size_t aCell) {
    for (std::size_t s = 0; s < SymmetryCount; ++s) {
      images.First[s] |= bits.First[aCell][s];
      images.Last[s] |= bits.Last[aCell][s];
    }
  });
  return images;
}

void AppendHex(std::string& aText, std::uint64_t aValue, int aBytes) {
  constexpr std::string_view Digits = "0123456789abcdef";
  for (int shift = aBytes * 8 - 4; shift >= 0; shift -= 4) aText += Digits[(aValue >> shift) & 15U];
}

}  // namespace

std::string CensusCode(const TCubeGrid& aGrid) {
  return aGrid.Size() <= LargestHexCodeSize ? EncodingHex(aGrid) : EncodingHash(aGrid).Hex();
}

std::size_t CensusCodeLength(int aSize) {
  return aSize <= LargestHexCodeSize ? EncodingSize(aSize) * 2 : 32;
}

int TFlatState::GreenCount() const { return std::popcount(GreenFirst) + std::popcount(GreenLast); }
int TFlatState::RedCount() const { return std::popcount(RedFirst) + std::popcount(RedLast); }

TFlatState FlatStateOf(const TCubeState& aState) {
  const TImageBits& bits = ImageBits();
  TFlatState flat;
  ForEachCell(aState.GreenLow, aState.GreenHigh, [&](std::size_t aCell) {
    flat.GreenFirst |= bits.First[aCell][0];
    flat.GreenLast |= bits.Last[aCell][0];
  });
  ForEachCell(aState.RedLow, aState.RedHigh, [&](std::size_t aCell) {
    flat.RedFirst |= bits.First[aCell][0];
    flat.RedLast |= bits.Last[aCell][0];
  });
  return flat;
}

TCubeState StateOfFlat(const TFlatState& aState) {
  const TImageBits& bits = ImageBits();
  TCubeState state;
  for (int flat = 0; flat < CellCountOfCube; ++flat) {
    const TFlatBit bit = FlatBit(flat);
    const int cell = bits.CellOfFlat[static_cast<std::size_t>(flat)];
    if ((aState.GreenFirst & bit.First) != 0 || (aState.GreenLast & bit.Last) != 0) state.SetGreen(cell, true);
    if ((aState.RedFirst & bit.First) != 0 || (aState.RedLast & bit.Last) != 0) state.SetRed(cell, true);
  }
  return state;
}

TFlatState LeastImage(const TCubeState& aState) {
  const TLayerImages green = LayerImages(aState.GreenLow, aState.GreenHigh);
  const TLayerImages red = LayerImages(aState.RedLow, aState.RedHigh);
  TFlatState least{green.First[0], green.Last[0], red.First[0], red.Last[0]};
  for (std::size_t s = 1; s < SymmetryCount; ++s) {
    const TFlatState image{green.First[s], green.Last[s], red.First[s], red.Last[s]};
    if (image < least) least = image;
  }
  return least;
}

std::string FlatStateHex(const TFlatState& aState) {
  std::string text;
  text.reserve(48);
  AppendHex(text, aState.GreenFirst, 8);
  AppendHex(text, aState.GreenLast, 4);
  AppendHex(text, aState.RedFirst, 8);
  AppendHex(text, aState.RedLast, 4);
  return text;
}

}  // namespace tevix
