#pragma once
// A Life pattern written as RLE, the form Life programs share patterns in
// and read back (life_pattern.h): the header "x = W, y = H, rule = R" (no
// rule item for a pattern without one), then the rows as runs of "b" (dead)
// and "o" (live) cells, each row ended by "$" (a run of empty rows by its
// count before one "$"), dead cells at a row's end left out, lines of at
// most 70 characters, and "!" at the end.

#include <string>

#include "formats/patterns/life_pattern.h"

namespace tevix {

inline constexpr std::size_t RleLineLength = 70;

[[nodiscard]] std::string RleText(const TLifePattern& aPattern);

}  // namespace tevix
