#include "soup_kernels.h"

// The helpers take and give vectors by value; they are always inlined into
// one kernel, so no value crosses a call of another target.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <array>
#include <stdexcept>

#include "cube_geometry.h"
#include "vector_words.h"

namespace tevix {

namespace {

// Row by row along each face: the sum of each column's three cells (two
// bits) is made once and serves the cell to its left, to its right and,
// less the cell itself, its own.
template <typename V, bool UseRed, std::size_t Compares>
[[gnu::always_inline]] inline void StepSoups(const TSoupKernelArgs& anArgs) {
  constexpr std::size_t Words = sizeof(V) / sizeof(std::uint64_t);
  const TTreeLeaves<V> greenLeaves = TreeLeaves<V>(anArgs.Leaves->GreenOff, anArgs.Leaves->GreenOn);
  const TTreeLeaves<V> redLeaves = TreeLeaves<V>(anArgs.Leaves->RedOff, anArgs.Leaves->RedOn);
  // Locals, so that the stores are not taken to change the arguments.
  const std::uint64_t* const green = anArgs.Green;
  const std::uint64_t* const red = anArgs.Red;
  std::uint64_t* const nextGreen = anArgs.NextGreen;
  std::uint64_t* const nextRed = anArgs.NextRed;
  std::array<const std::uint64_t*, Compares> compareGreen{};
  std::array<const std::uint64_t*, Compares> compareRed{};
  std::array<V, Compares> differs{};
  for (std::size_t i = 0; i < Compares; ++i) {
    compareGreen[i] = anArgs.CompareGreen[i];
    compareRed[i] = anArgs.CompareRed[i];
  }
  const auto n = static_cast<std::size_t>(anArgs.Size);
  const std::size_t rowWords = (n + 2) * Words;
  for (std::size_t f = 0; f < FaceCountOfCube; ++f)
    for (std::size_t r = 0; r < n; ++r) {
      // Column -1 of row r, and of the rows above and below.
      const std::size_t row = (f * (n + 2) + r + 1) * rowWords;
      const std::uint64_t* const up = green + row - rowWords;
      const std::uint64_t* const mid = green + row;
      const std::uint64_t* const down = green + row + rowWords;
      // Column sums as a sum bit s and a carry c; the two cells above and
      // below alone as t and k.
      V u = Load<V>(up), d = Load<V>(down);
      V t = u ^ d;
      V sLeft = t ^ Load<V>(mid), cLeft = (u & d) | (t & Load<V>(mid));
      u = Load<V>(up + Words);
      d = Load<V>(down + Words);
      V m = Load<V>(mid + Words);
      t = u ^ d;
      V k = u & d;
      V s = t ^ m, c = k | (t & m);
      for (std::size_t column = 0; column < n; ++column) {
        const std::size_t right = (column + 2) * Words;
        const V uRight = Load<V>(up + right), dRight = Load<V>(down + right), mRight = Load<V>(mid + right);
        const V tRight = uRight ^ dRight, kRight = uRight & dRight;
        const V sRight = tRight ^ mRight, cRight = kRight | (tRight & mRight);
        // The count: the ones of the left sum, the right sum and the pair,
        // then their twos with the carry.
        const V x = sLeft ^ sRight, b0 = x ^ t, ones = (sLeft & sRight) | (x & t);
        const V y = cLeft ^ cRight, z = y ^ k, fours = (cLeft & cRight) | (y & k);
        const V b1 = z ^ ones, e = z & ones;
        const V b2 = fours ^ e, b3 = fours & e;

        const std::size_t cell = row + (column + 1) * Words;
        const V nextG = NextByTree(m, b0, b1, b2, b3, greenLeaves.Off, greenLeaves.Flip);
        Store(nextGreen + cell, nextG);
        V nextR{};
        if constexpr (UseRed) {
          nextR = NextByTree(Load<V>(red + cell), b0, b1, b2, b3, redLeaves.Off, redLeaves.Flip);
          Store(nextRed + cell, nextR);
        }
        for (std::size_t i = 0; i < Compares; ++i) {
          differs[i] |= nextG ^ Load<V>(compareGreen[i] + cell);
          if constexpr (UseRed) differs[i] |= nextR ^ Load<V>(compareRed[i] + cell);
        }
        sLeft = s;
        cLeft = c;
        s = sRight;
        c = cRight;
        t = tRight;
        k = kRight;
        m = mRight;
      }
    }
  for (std::size_t i = 0; i < Compares; ++i) Store(anArgs.Differs[i], differs[i]);
}

using TPortableWord = std::uint64_t __attribute__((vector_size(16)));
using TAvx2Word = std::uint64_t __attribute__((vector_size(32)));
using TAvx512Word = std::uint64_t __attribute__((vector_size(64)));

// By index red * (MostSoupKernelComparisons + 1) + comparisons.
using TSoupKernels = std::array<TSoupKernel, 2 * (MostSoupKernelComparisons + 1)>;

// The same body compiled for each instruction set, each with the vector
// width its registers hold.
#define TEVIX_SOUP_KERNELS(SUFFIX, WORD, TARGET)                                                        \
  template <bool UseRed, std::size_t Compares>                                                               \
  TARGET void Step##SUFFIX(const TSoupKernelArgs& anArgs) {                                             \
    StepSoups<WORD, UseRed, Compares>(anArgs);                                                          \
  }                                                                                                     \
  constexpr TSoupKernels Kernels##SUFFIX{Step##SUFFIX<false, 0>, Step##SUFFIX<false, 1>,                \
                                         Step##SUFFIX<false, 2>, Step##SUFFIX<false, 3>,                \
                                         Step##SUFFIX<false, 4>, Step##SUFFIX<true, 0>,                 \
                                         Step##SUFFIX<true, 1>,  Step##SUFFIX<true, 2>,                 \
                                         Step##SUFFIX<true, 3>,  Step##SUFFIX<true, 4>};

TEVIX_SOUP_KERNELS(Portable, TPortableWord, )
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TEVIX_SOUP_X86 1
TEVIX_SOUP_KERNELS(Avx2, TAvx2Word, __attribute__((target("avx2"))))
TEVIX_SOUP_KERNELS(Avx512, TAvx512Word, __attribute__((target("avx512f"))))
#endif
#undef TEVIX_SOUP_KERNELS

static_assert(MostSoupKernelComparisons == 4, "the tables above list 0 to 4 comparisons");

}  // namespace

TSoupKernel SoupKernel(TLaneKernel aKernel, bool aUseRedRule, int aComparisons) {
  if (aComparisons < 0 || aComparisons > MostSoupKernelComparisons)
    throw std::invalid_argument("at most four comparisons");
  const auto index = static_cast<std::size_t>((aUseRedRule ? MostSoupKernelComparisons + 1 : 0) + aComparisons);
#ifdef TEVIX_SOUP_X86
  if (aKernel == TLaneKernel::Avx2) return KernelsAvx2[index];
  if (aKernel == TLaneKernel::Avx512) return KernelsAvx512[index];
#endif
  if (aKernel != TLaneKernel::Portable) throw std::invalid_argument("soup kernel not built");
  return KernelsPortable[index];
}

}  // namespace tevix
