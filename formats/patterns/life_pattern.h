#pragma once
// Life patterns in the two forms Life programs share them, for pasting onto
// a face of the cube:
// - RLE: an optional header line "x = W, y = H, rule = R", then runs of a
//   count (1 when left out) and a tag: "b" dead cells, "o" live cells, "$"
//   the end of a row, "!" the end of the pattern. Lines starting with "#"
//   are comments ("#r R" names the rule in older files); blanks between
//   runs do not count;
// - plaintext (".cells"): lines starting with "!" are comments, every other
//   line a row of "." (dead) and "O" (live).
// Which form a text is, the text itself tells. A pattern is one layer: its
// live cells become green where it is pasted, the other cells stay as they
// were (as Life programs paste by default). Its rule is kept for the user
// to see, never applied.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry/cube_geometry.h"
#include "engine/geometry/face_area.h"
#include "engine/grid/cube_grid.h"

namespace tevix {

enum class TLifePatternFormat { Rle, Plaintext };

struct TLifePattern {
  TLifePatternFormat Format = TLifePatternFormat::Rle;
  // The pattern's box, from its header or its cells, whichever is larger.
  std::int64_t Width = 0;
  std::int64_t Height = 0;
  // The live cells within the first MaxCubeSize rows and columns (no face
  // is wider), row by row; those further out are only counted, as no paste
  // can place them.
  std::vector<TFaceCell> Cells;
  std::int64_t CellsBeyond = 0;
  // The rule as the pattern gives it, or empty.
  std::string Rule;

  [[nodiscard]] std::int64_t LiveCount() const { return static_cast<std::int64_t>(Cells.size()) + CellsBeyond; }
};

// A text that is no pattern: what() is "line 3: <reason>" (lines from 1).
class TLifePatternError : public std::runtime_error {
 public:
  TLifePatternError(int aLine, const std::string& aReason);
  [[nodiscard]] int Line() const { return FLine; }

 private:
  int FLine;
};

// Reads an RLE or plaintext pattern; lines may end in LF, CR LF or CR. Throws
// TLifePatternError for a character that has no place in the form, a
// header that does not read, a count of 0 or too large or left without its tag,
// and a text without a single row.
[[nodiscard]] TLifePattern ParseLifePattern(std::string_view aText);

struct TPasteOutcome {
  std::int64_t Placed = 0;   // live cells that landed on the face
  std::int64_t Clipped = 0;  // live cells beyond the face's edge, left out
};

// Sets green every live cell of aPattern, its top-left cell on aTopLeft,
// that lands on aTopLeft's face; the pattern never runs across an edge
// onto another face.
TPasteOutcome PasteLifePattern(TCubeGrid& aGrid, const TLifePattern& aPattern, const TCellAddress& aTopLeft);

// The other way round: the green cells of anArea (cut to its face) as a
// pattern of the area's size with aRule, what copying a selection gives.
[[nodiscard]] TLifePattern LifePatternOfArea(const TCubeGrid& aGrid, const TFaceArea& anArea, std::string aRule);

// A pattern's rule in the form a rule field reads: the older "S/B" form of
// Life files ("23/3", survivals first) turned into "B3/S23"; any other text
// as it is, trimmed.
[[nodiscard]] std::string BirthSurvivalForm(std::string_view aRule);

}  // namespace tevix
