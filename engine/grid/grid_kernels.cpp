#include "engine/grid/grid_kernels.h"

#include <array>
#include <cstring>
#include <stdexcept>

// The helpers below take and give vectors by value; they are always
// inlined into one kernel, so no value crosses a call of another target.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tevix {

namespace {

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

template <typename V>
[[gnu::always_inline]] inline V Splat(std::uint64_t aWord) {
  V v{};
  return v + aWord;
}

// Bit by bit: aSelect ? aOne : aZero (one instruction with AVX-512).
template <typename V>
[[gnu::always_inline]] inline V Pick(const V& aSelect, const V& aOne, const V& aZero) {
  return (aSelect & aOne) | (~aSelect & aZero);
}

// A row's neighbours to the left (bit c holds column c - 1) and to the
// right, the words before and after supplying the bits that cross.
template <typename V>
[[gnu::always_inline]] inline void Sides(const std::uint64_t* aRow, V& aCentre, V& aLeft, V& aRight) {
  aCentre = Load<V>(aRow);
  aLeft = (aCentre << 1) | (Load<V>(aRow - 1) >> 63);
  aRight = (aCentre >> 1) | (Load<V>(aRow + 1) << 63);
}

// The next value of a layer with value aValue and the count in bits b0-b3
// (0 to 8: b3 only for 8, when b0-b2 are clear).
template <typename V>
[[gnu::always_inline]] inline V Next(const V& aValue, const V& b0, const V& b1, const V& b2, const V& b3,
                                     const V (&anOff)[9], const V (&anOn)[9]) {
  V leaf[9];
  for (int n = 0; n < 9; ++n) leaf[n] = Pick(aValue, anOn[n], anOff[n]);
  const V n01 = Pick(b0, leaf[1], leaf[0]);
  const V n23 = Pick(b0, leaf[3], leaf[2]);
  const V n45 = Pick(b0, leaf[5], leaf[4]);
  const V n67 = Pick(b0, leaf[7], leaf[6]);
  const V n03 = Pick(b1, n23, n01);
  const V n47 = Pick(b1, n67, n45);
  return Pick(b3, leaf[8], Pick(b2, n47, n03));
}

template <typename V, bool UseRed>
[[gnu::always_inline]] inline void StepWords(const TGridKernelArgs& anArgs, std::size_t aBegin, std::size_t anEnd,
                                             std::size_t aMaskPhase) {
  constexpr std::size_t Words = sizeof(V) / sizeof(std::uint64_t);
  V greenOff[9], greenOn[9], redOff[9], redOn[9];
  for (int n = 0; n < 9; ++n) {
    greenOff[n] = Splat<V>(anArgs.Leaves->GreenOff[n]);
    greenOn[n] = Splat<V>(anArgs.Leaves->GreenOn[n]);
    redOff[n] = Splat<V>(anArgs.Leaves->RedOff[n]);
    redOn[n] = Splat<V>(anArgs.Leaves->RedOn[n]);
  }
  // Locals, so that the stores are not taken to change the arguments.
  const std::uint64_t* const green = anArgs.Green;
  const std::uint64_t* const red = anArgs.Red;
  std::uint64_t* const nextGreen = anArgs.NextGreen;
  std::uint64_t* const nextRed = anArgs.NextRed;
  const std::uint64_t* const masks = anArgs.Masks;
  const std::size_t period = anArgs.MaskPeriod;
  const std::size_t stride = anArgs.Stride;
  std::size_t phase = aMaskPhase;
  for (std::size_t i = aBegin; i < anEnd; i += Words) {
    const std::uint64_t* mid = green + i;
    V u, uL, uR, m, mL, mR, d, dL, dR;
    Sides(mid - stride, u, uL, uR);
    Sides(mid, m, mL, mR);
    Sides(mid + stride, d, dL, dR);
    // Each row's cells as a two-bit sum: above and below all three
    // columns, the cell's own row only the two beside it.
    const V ua = uL ^ uR, u0 = ua ^ u, u1 = (uL & uR) | (ua & u);
    const V m0 = mL ^ mR, m1 = mL & mR;
    const V da = dL ^ dR, d0 = da ^ d, d1 = (dL & dR) | (da & d);
    // Their sum, 0 to 8, in bits b0-b3.
    const V t = u0 ^ m0, b0 = t ^ d0, c = (u0 & m0) | (t & d0);
    const V q1 = u1 ^ m1, q = q1 ^ d1, k = (u1 & m1) | (q1 & d1);
    const V b1 = q ^ c, k2 = q & c, b2 = k ^ k2, b3 = k & k2;

    const V mask = Load<V>(masks + phase);
    Store(nextGreen + i, Next(m, b0, b1, b2, b3, greenOff, greenOn) & mask);
    if constexpr (UseRed)
      Store(nextRed + i, Next(Load<V>(red + i), b0, b1, b2, b3, redOff, redOn) & mask);
    else
      Store(nextRed + i, V{});
    phase += Words;
    if (phase == period) phase = 0;
  }
}

using TPortableWord = std::uint64_t __attribute__((vector_size(16)));
using TAvx2Word = std::uint64_t __attribute__((vector_size(32)));
using TAvx512Word = std::uint64_t __attribute__((vector_size(64)));

// The same body compiled for each instruction set, each with the vector
// width its registers hold.
#define TEVIX_GRID_KERNELS(SUFFIX, WORD, TARGET)                                                         \
  template <bool UseRed>                                                                                 \
  TARGET void Step##SUFFIX(const TGridKernelArgs& anArgs, std::size_t aBegin, std::size_t anEnd,         \
                           std::size_t aMaskPhase) {                                                     \
    StepWords<WORD, UseRed>(anArgs, aBegin, anEnd, aMaskPhase);                                          \
  }                                                                                                      \
  constexpr std::array<TGridKernel, 2> Kernels##SUFFIX{Step##SUFFIX<false>, Step##SUFFIX<true>};

TEVIX_GRID_KERNELS(Portable, TPortableWord, )
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TEVIX_GRID_X86 1
TEVIX_GRID_KERNELS(Avx2, TAvx2Word, __attribute__((target("avx2"))))
TEVIX_GRID_KERNELS(Avx512, TAvx512Word, __attribute__((target("avx512f"))))
#endif
#undef TEVIX_GRID_KERNELS

}  // namespace

TGridKernel GridKernel(TLaneKernel aKernel, bool aUseRedRule) {
  const std::size_t red = aUseRedRule ? 1 : 0;
#ifdef TEVIX_GRID_X86
  if (aKernel == TLaneKernel::Avx2) return KernelsAvx2[red];
  if (aKernel == TLaneKernel::Avx512) return KernelsAvx512[red];
#endif
  if (aKernel != TLaneKernel::Portable) throw std::invalid_argument("grid kernel not built");
  return KernelsPortable[red];
}

}  // namespace tevix
