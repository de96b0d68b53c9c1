#include "engine/grid/grid_kernels.h"

// The helpers below take and give vectors by value; they are always
// inlined into one kernel, so no value crosses a call of another target.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <array>
#include <stdexcept>

#include "engine/grid/vector_words.h"

namespace tevix {

namespace {

// A row's neighbours to the left (bit c holds column c - 1) and to the
// right, the words before and after supplying the bits that cross.
template <typename V>
[[gnu::always_inline]] inline void Sides(const std::uint64_t* aRow, V& aCentre, V& aLeft, V& aRight) {
  aCentre = Load<V>(aRow);
  aLeft = (aCentre << 1) | (Load<V>(aRow - 1) >> 63);
  aRight = (aCentre >> 1) | (Load<V>(aRow + 1) << 63);
}

template <typename V, bool UseRed>
[[gnu::always_inline]] inline void StepWords(const TGridKernelArgs& anArgs, std::size_t aBegin, std::size_t anEnd,
                                             std::size_t aMaskPhase) {
  constexpr std::size_t Words = sizeof(V) / sizeof(std::uint64_t);
  const TTreeLeaves<V> green = TreeLeaves<V>(anArgs.Leaves->GreenOff, anArgs.Leaves->GreenOn);
  const TTreeLeaves<V> red = TreeLeaves<V>(anArgs.Leaves->RedOff, anArgs.Leaves->RedOn);
  // Locals, so that the stores are not taken to change the arguments.
  const std::uint64_t* const greenPlane = anArgs.Green;
  const std::uint64_t* const redPlane = anArgs.Red;
  std::uint64_t* const nextGreen = anArgs.NextGreen;
  std::uint64_t* const nextRed = anArgs.NextRed;
  const std::uint64_t* const masks = anArgs.Masks;
  const std::size_t period = anArgs.MaskPeriod;
  const std::size_t stride = anArgs.Stride;
  std::size_t phase = aMaskPhase;
  for (std::size_t i = aBegin; i < anEnd; i += Words) {
    const std::uint64_t* mid = greenPlane + i;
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
    Store(nextGreen + i, NextByTree(m, b0, b1, b2, b3, green.Off, green.Flip) & mask);
    if constexpr (UseRed)
      Store(nextRed + i, NextByTree(Load<V>(redPlane + i), b0, b1, b2, b3, red.Off, red.Flip) & mask);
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
