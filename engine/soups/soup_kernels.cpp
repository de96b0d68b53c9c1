#include "engine/soups/soup_kernels.h"

// The helpers take and give vectors by value; they are always inlined into
// one kernel, so no value crosses a call of another target.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "engine/geometry/cube_geometry.h"
#include "engine/grid/vector_words.h"

namespace tevix {

TSoupLayerRule SoupLayerRule(const std::uint64_t (&anOff)[9], const std::uint64_t (&anOn)[9]) {
  TSoupLayerRule rule;
  for (int n = 0; n < 8; ++n) {
    if (anOff[n] != 0) rule.Off = static_cast<std::uint8_t>(rule.Off | (1U << n));
    if ((anOn[n] ^ anOff[n]) != 0) rule.Flip = static_cast<std::uint8_t>(rule.Flip | (1U << n));
  }
  rule.Off8 = anOff[8] ^ anOff[0];
  rule.Flip8 = (anOn[8] ^ anOff[8]) ^ (anOn[0] ^ anOff[0]);
  return rule;
}

namespace {

// Cells a row is worked in: the counts of a chunk are kept, then each
// table's tree runs over them.
constexpr std::size_t ChunkCells = 16;

// One table over a chunk: aBits holds the count's bits b0, b1 and b2 of
// each cell, ChunkCells vectors each.
using TTableStep = void (*)(const std::uint64_t* aBits, std::uint64_t* anOut, std::size_t aCount);
using TTableSteps = std::array<TTableStep, 256>;

template <typename V, unsigned Table>
[[gnu::always_inline]] inline void ApplyTable(const std::uint64_t* aBits, std::uint64_t* anOut, std::size_t aCount) {
  constexpr std::size_t Words = sizeof(V) / sizeof(std::uint64_t);
  for (std::size_t i = 0; i < aCount; ++i) {
    const V bits[3] = {Load<V>(aBits + i * Words), Load<V>(aBits + (ChunkCells + i) * Words),
                       Load<V>(aBits + (2 * ChunkCells + i) * Words)};
    Store(anOut + i * Words, TableTree<V, Table, 3>(bits));
  }
}

// Row by row along each face, a chunk at a time: the sum of each column's
// three cells (two bits) is made once and serves the cell to its left, to
// its right and, less the cell itself, its own; the count's bits go to the
// chunk's buffer, the tables' trees run over them, and the next values are
// put together, stored and compared.
template <typename V, bool UseRed, std::size_t Compares, bool Count8>
[[gnu::always_inline]] inline void StepSoups(const TSoupKernelArgs& anArgs, const TTableSteps& aTables) {
  constexpr std::size_t Words = sizeof(V) / sizeof(std::uint64_t);
  constexpr std::size_t Vectors = ChunkCells * Words;
  const TTableStep greenOff = aTables[anArgs.GreenRule.Off];
  const TTableStep greenFlip = aTables[anArgs.GreenRule.Flip];
  const TTableStep redOff = aTables[anArgs.RedRule.Off];
  const TTableStep redFlip = aTables[anArgs.RedRule.Flip];
  const V greenOff8 = Splat<V>(anArgs.GreenRule.Off8), greenFlip8 = Splat<V>(anArgs.GreenRule.Flip8);
  const V redOff8 = Splat<V>(anArgs.RedRule.Off8), redFlip8 = Splat<V>(anArgs.RedRule.Flip8);
  // b0-b2, b3, then Off and Flip of green and of red.
  alignas(64) std::uint64_t buffer[8 * Vectors];
  std::uint64_t* const bits = buffer;
  std::uint64_t* const eight = buffer + 3 * Vectors;
  std::uint64_t* const off = buffer + 4 * Vectors;
  std::uint64_t* const flip = buffer + 5 * Vectors;
  std::uint64_t* const offRed = buffer + 6 * Vectors;
  std::uint64_t* const flipRed = buffer + 7 * Vectors;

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
      const V m = Load<V>(mid + Words);
      t = u ^ d;
      V k = u & d;
      V s = t ^ m, c = k | (t & m);
      for (std::size_t first = 0; first < n; first += ChunkCells) {
        const std::size_t count = std::min(ChunkCells, n - first);
        for (std::size_t i = 0; i < count; ++i) {
          const std::size_t right = (first + i + 2) * Words;
          const V uRight = Load<V>(up + right), dRight = Load<V>(down + right), mRight = Load<V>(mid + right);
          const V tRight = uRight ^ dRight, kRight = uRight & dRight;
          const V sRight = tRight ^ mRight, cRight = kRight | (tRight & mRight);
          // The count: the ones of the left sum, the right sum and the
          // pair, then their twos with the carry.
          const V x = sLeft ^ sRight, ones = (sLeft & sRight) | (x & t);
          const V y = cLeft ^ cRight, z = y ^ k, fours = (cLeft & cRight) | (y & k);
          const V e = z & ones;
          Store(bits + i * Words, x ^ t);
          Store(bits + Vectors + i * Words, z ^ ones);
          Store(bits + 2 * Vectors + i * Words, fours ^ e);
          if constexpr (Count8) Store(eight + i * Words, fours & e);
          sLeft = s;
          cLeft = c;
          s = sRight;
          c = cRight;
          t = tRight;
          k = kRight;
        }
        greenOff(bits, off, count);
        greenFlip(bits, flip, count);
        if constexpr (UseRed) {
          redOff(bits, offRed, count);
          redFlip(bits, flipRed, count);
        }
        for (std::size_t i = 0; i < count; ++i) {
          const std::size_t cell = row + (first + i + 1) * Words;
          const std::size_t at = i * Words;
          const V value = Load<V>(green + cell);
          V nextG = Load<V>(off + at) ^ (value & Load<V>(flip + at));
          if constexpr (Count8) nextG ^= Load<V>(eight + at) & (greenOff8 ^ (value & greenFlip8));
          Store(nextGreen + cell, nextG);
          V nextR{};
          if constexpr (UseRed) {
            const V redValue = Load<V>(red + cell);
            nextR = Load<V>(offRed + at) ^ (redValue & Load<V>(flipRed + at));
            if constexpr (Count8) nextR ^= Load<V>(eight + at) & (redOff8 ^ (redValue & redFlip8));
            Store(nextRed + cell, nextR);
          }
          for (std::size_t j = 0; j < Compares; ++j) {
            differs[j] |= nextG ^ Load<V>(compareGreen[j] + cell);
            if constexpr (UseRed) differs[j] |= nextR ^ Load<V>(compareRed[j] + cell);
          }
        }
      }
    }
  for (std::size_t i = 0; i < Compares; ++i) Store(anArgs.Differs[i], differs[i]);
}

using TPortableWord = std::uint64_t __attribute__((vector_size(16)));
using TAvx2Word = std::uint64_t __attribute__((vector_size(32)));
using TAvx512Word = std::uint64_t __attribute__((vector_size(64)));

constexpr std::size_t ComparisonCases = MostSoupKernelComparisons + 1;
// By index (count8 * 2 + red) * ComparisonCases + comparisons.
using TSoupKernels = std::array<TSoupKernel, 4 * ComparisonCases>;

template <template <bool, std::size_t, bool> typename Step, std::size_t... I>
constexpr TSoupKernels KernelTable(std::index_sequence<I...>) {
  return {Step<(I / ComparisonCases) % 2 != 0, I % ComparisonCases, (I / ComparisonCases) / 2 != 0>::Run...};
}

// The same bodies compiled for each instruction set, each with the vector
// width its registers hold: the 256 tables, then the steps.
#define TEVIX_SOUP_KERNELS(SUFFIX, WORD, TARGET)                                                               \
  template <unsigned Table>                                                                                    \
  TARGET void Table##SUFFIX(const std::uint64_t* aBits, std::uint64_t* anOut, std::size_t aCount) {          \
    ApplyTable<WORD, Table>(aBits, anOut, aCount);                                                            \
  }                                                                                                            \
  template <std::size_t... I>                                                                                  \
  constexpr TTableSteps TablesOf##SUFFIX(std::index_sequence<I...>) {                                         \
    return {Table##SUFFIX<static_cast<unsigned>(I)>...};                                                       \
  }                                                                                                            \
  constexpr TTableSteps Tables##SUFFIX = TablesOf##SUFFIX(std::make_index_sequence<256>{});                   \
  template <bool UseRed, std::size_t Compares, bool Count8>                                                    \
  struct Step##SUFFIX {                                                                                        \
    TARGET static void Run(const TSoupKernelArgs& anArgs) {                                                    \
      StepSoups<WORD, UseRed, Compares, Count8>(anArgs, Tables##SUFFIX);                                       \
    }                                                                                                          \
  };                                                                                                           \
  constexpr TSoupKernels Kernels##SUFFIX = KernelTable<Step##SUFFIX>(std::make_index_sequence<4 * ComparisonCases>{});

TEVIX_SOUP_KERNELS(Portable, TPortableWord, )
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TEVIX_SOUP_X86 1
TEVIX_SOUP_KERNELS(Avx2, TAvx2Word, __attribute__((target("avx2"))))
TEVIX_SOUP_KERNELS(Avx512, TAvx512Word, __attribute__((target("avx512f"))))
#endif
#undef TEVIX_SOUP_KERNELS

}  // namespace

TSoupKernel SoupKernel(TLaneKernel aKernel, bool aUseRedRule, int aComparisons, bool aCount8) {
  if (aComparisons < 0 || aComparisons > MostSoupKernelComparisons)
    throw std::invalid_argument("at most four comparisons");
  const auto index = (static_cast<std::size_t>(aCount8 ? 2 : 0) + (aUseRedRule ? 1 : 0)) * ComparisonCases +
                     static_cast<std::size_t>(aComparisons);
#ifdef TEVIX_SOUP_X86
  if (aKernel == TLaneKernel::Avx2) return KernelsAvx2[index];
  if (aKernel == TLaneKernel::Avx512) return KernelsAvx512[index];
#endif
  if (aKernel != TLaneKernel::Portable) throw std::invalid_argument("soup kernel not built");
  return KernelsPortable[index];
}

}  // namespace tevix
