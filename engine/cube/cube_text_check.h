#pragma once
// Checking a pattern text or a cube state text before it is used, as the
// runner's --pattern and --state read them. Assigning such a text skips
// what does not fit without a word (TCubeLife::SetPattern, SetState); this
// says, in one line naming the bad part, why a text does not mean what it
// says, so that a mistyped address is refused rather than lost.
//
// A pattern text is fine when every item is three whole numbers (as
// StrToIntDef reads them) naming a cell of the cube: face 0-5, panel 0-3,
// cell 0-3. Blank items and the empty text (no living cell) are fine. A
// cube state text is fine when it names every cell (StateFromText).

#include <string>
#include <string_view>

namespace tevix {

// Empty when the text is fine, else e.g.
// `item 2, "9,9,9": face 9 is not 0 to 5`.
[[nodiscard]] std::string PatternTextError(std::string_view aText);

// Empty when the text is fine, else e.g.
// `face 3, panel 1, "1,0,9,0": "9" is not a value from 0 to 3`.
[[nodiscard]] std::string StateTextError(std::string_view aText);

}  // namespace tevix
