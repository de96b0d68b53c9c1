#pragma once
// Words of 64 bits read and written a vector at a time: GCC/Clang vector
// types, whose operations become SSE2, AVX2 or AVX-512 instructions in a
// function compiled for that target. The bit-parallel kernels share these.

#include <cstdint>
#include <cstring>

namespace tevix {

// Vectors by value: always inlined into one kernel, so no value crosses a
// call of another target.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

template <typename V>
[[gnu::always_inline]] inline V Load(const std::uint64_t* aWords) {
  V v;
  std::memcpy(&v, aWords, sizeof v);
  return v;
}

template <typename V>
[[gnu::always_inline]] inline void Store(std::uint64_t* aWords, const V& aValue) {
  std::memcpy(aWords, &aValue, sizeof aValue);
}

// Every word of the vector aWord.
template <typename V>
[[gnu::always_inline]] inline V Splat(std::uint64_t aWord) {
  V v{};
  return v + aWord;
}

#pragma GCC diagnostic pop

}  // namespace tevix
