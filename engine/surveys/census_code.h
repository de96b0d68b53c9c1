#pragma once
// The census's name for an attractor: the least encoding (grid_encoding.h)
// over every state of its cycle and the cube's 48 symmetries, as hex up to
// size 16 and as the 128-bit hash of that encoding above.
//
// At size 4 the census names millions of states, so the least image is
// found here on the 24-byte state rather than through TGridImages (which
// copies planes): the 48 images of a layer are built side by side, one
// pass over its living cells, each cell setting its image's bit in every
// image at once (as CanonicalState does in address order), but with the
// bits placed in the encoding's order so that comparing words compares
// encodings.

#include <compare>
#include <cstdint>
#include <string>

#include "engine/grid/cube_grid.h"
#include "engine/cube/cube_state.h"

namespace tevix {

// Sizes whose codes are the encoding's hex; larger ones are hashed.
inline constexpr int LargestHexCodeSize = 16;

// The census code of one state as it stands (the caller picks the least).
[[nodiscard]] std::string CensusCode(const TCubeGrid& aGrid);
// Digits of a code at aSize: 3 N^2 hex digits, or 32 for a hash.
[[nodiscard]] std::size_t CensusCodeLength(int aSize);

// A state of the cube of size 4 in the encoding's order: each layer's cells
// in flat order, the first in the top bit of First (cells 0 to 63), then
// Last (cells 64 to 95, cell 64 in bit 31). The members' order is the
// encoding's, so the default comparison orders states as their encodings.
struct TFlatState {
  std::uint64_t GreenFirst = 0;
  std::uint32_t GreenLast = 0;
  std::uint64_t RedFirst = 0;
  std::uint32_t RedLast = 0;

  [[nodiscard]] int GreenCount() const;
  [[nodiscard]] int RedCount() const;
  [[nodiscard]] bool Empty() const { return (GreenFirst | GreenLast | RedFirst | RedLast) == 0; }
  friend auto operator<=>(const TFlatState&, const TFlatState&) = default;
};

[[nodiscard]] TFlatState FlatStateOf(const TCubeState& aState);
[[nodiscard]] TCubeState StateOfFlat(const TFlatState& aState);
// The image of least encoding among the 48.
[[nodiscard]] TFlatState LeastImage(const TCubeState& aState);
// The encoding as hex: CensusCode of the same state.
[[nodiscard]] std::string FlatStateHex(const TFlatState& aState);

}  // namespace tevix
