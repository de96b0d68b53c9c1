#pragma once
// MurmurHash3, its x64 128-bit form (Austin Appleby's public-domain hash),
// for names of large states that anyone can work out again: the standard
// library's hashes are neither 128 bits wide nor the same everywhere.

#include <cstdint>
#include <span>
#include <string>

namespace tevix {

struct THash128 {
  std::uint64_t Low = 0;   // the hash's first 8 bytes, little-endian
  std::uint64_t High = 0;  // its last 8
  // The 16 bytes in order as 32 hex digits, lower case.
  [[nodiscard]] std::string Hex() const;
  friend bool operator==(const THash128&, const THash128&) = default;
};

[[nodiscard]] THash128 MurmurHash3x64(std::span<const std::uint8_t> aBytes, std::uint32_t aSeed = 0);

}  // namespace tevix
