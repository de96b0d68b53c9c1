#pragma once
// A Life pattern turned a quarter or mirrored before it is pasted, as Life
// programs turn the pattern they are about to paste: the box keeps its
// top-left corner, a quarter turn swaps its width and height. Cells that
// land beyond the MaxCubeSize rows and columns a face can hold are counted
// in CellsBeyond, as when the pattern was read.

#include "formats/patterns/life_pattern.h"

namespace tevix {

enum class TPatternTurn { Clockwise, Anticlockwise, FlipLeftRight, FlipTopBottom };

[[nodiscard]] TLifePattern TurnedPattern(const TLifePattern& aPattern, TPatternTurn aTurn);

}  // namespace tevix
