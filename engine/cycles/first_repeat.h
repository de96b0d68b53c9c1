#pragma once
// The first repeat of a sequence x_0 = aStart, x_(n+1) = aStep(x_n) of
// states of any kind: the least j at most aLimit with x_j == x_i for some
// i < j, as start i and period j - i. The states seen are kept in a table
// up to aTableSize of them; past that, Brent's algorithm finds the period
// holding two states, and a second walk from x_0 the start. What the cycle
// finders of cubes of every size share.
//
// aStep(x) moves x on one generation in place, so that a large state can
// be stepped where it lies rather than copied in and out at every
// generation. States are copied only when the tortoise catches up with
// the hare and when the second walk begins.
//
// aReached, if given, is called before every step with the furthest state
// the walk has reached and its generation, so that a caller can stop a long
// search and keep where it got to (by throwing out of it).
//
// TTable holds states with the generation each was added at: Find(x)
// gives that generation if x is held, Add(x) adds x at the next one,
// Size() and Clear().

#include <cstdint>
#include <optional>

namespace tevix {

struct TRepeat {
  std::uint64_t Start;
  std::uint64_t Period;
};

struct TNothingReached {
  template <typename TState>
  void operator()(const TState& /*aState*/, std::uint64_t /*aGeneration*/) const {}
};

// anAtStart, when given, receives x_i, the state that repeats: a caller
// that goes on from the cycle's start need not walk there again.
template <typename TState, typename TStepFunction, typename TTable, typename TReached = TNothingReached>
std::optional<TRepeat> FirstRepeat(const TState& aStart, const TStepFunction& aStep, std::uint64_t aLimit,
                                   TTable& aTable, std::size_t aTableSize, TState* anAtStart = nullptr,
                                   const TReached& aReached = {}) {
  TState x = aStart;
  std::uint64_t g = 0;
  for (; g <= aLimit; ++g, aStep(x)) {
    if (const auto i = aTable.Find(x)) {
      if (anAtStart != nullptr) *anAtStart = x;
      return TRepeat{*i, g - *i};
    }
    if (aTable.Size() >= aTableSize) break;
    aTable.Add(x);
    aReached(x, g);
  }
  if (g > aLimit) return std::nullopt;
  aTable.Clear();

  // Brent's algorithm from generation g on: rounds of doubling length, the
  // tortoise waiting at the start of each. Once a round starts on the cycle
  // and is at least a period long, it meets the hare within it. A cycle
  // that repeats within the limit has start and period below it, so a round
  // that starts at the limit or later and is at least that long settles it.
  std::uint64_t power = 1;
  std::uint64_t period = 1;
  std::uint64_t tortoiseAt = g;
  TState tortoise = x;
  TState& hare = x;
  aReached(hare, g);
  aStep(hare);
  while (!(tortoise == hare)) {
    if (period == power) {
      if (tortoiseAt >= aLimit && power >= aLimit) return std::nullopt;
      tortoise = hare;
      tortoiseAt += power;
      power *= 2;
      period = 0;
    }
    aReached(hare, tortoiseAt + period);
    aStep(hare);
    ++period;
  }

  // The start: the first generation that equals the one a period later.
  // The early walker reuses the room of the tortoise; the hare stays the
  // furthest state reached.
  const std::uint64_t hareAt = tortoiseAt + period;
  TState& early = tortoise;
  early = aStart;
  TState late = aStart;
  for (std::uint64_t i = 0; i < period; ++i) {
    aReached(hare, hareAt);
    aStep(late);
  }
  std::uint64_t start = 0;
  for (; !(early == late); ++start) {
    if (start + period >= aLimit) return std::nullopt;
    aReached(hare, hareAt);
    aStep(early);
    aStep(late);
  }
  if (start + period > aLimit) return std::nullopt;
  if (anAtStart != nullptr) *anAtStart = early;
  return TRepeat{start, period};
}

}  // namespace tevix
