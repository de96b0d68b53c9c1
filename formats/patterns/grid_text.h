#pragma once
// The text forms of a cube of any size that files hold:
// - the grid text, for people and files: six blocks, faces 0 to 5, each N
//   lines of N characters (row 0 first, column 0 first): "." neither layer,
//   "G" green only, "R" red only, "Y" both; an empty line after each block;
// - the compact text of settings files: the encoding (grid_encoding.h) in
//   base64, runs of a character written as the character and the count in
//   braces ("A{40}").

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/grid/cube_grid.h"

namespace tevix {

// ---- the grid text ---------------------------------------------------------

[[nodiscard]] std::string GridText(const TCubeGrid& aGrid);

// An error in a grid text at a line and column (both from 1): what() is
// "line 3, column 7: <reason>"; the reader of a file puts its name in front.
class TGridTextError : public std::runtime_error {
 public:
  TGridTextError(int aLine, int aColumn, const std::string& aReason);
  [[nodiscard]] int Line() const { return FLine; }
  [[nodiscard]] int Column() const { return FColumn; }

 private:
  int FLine;
  int FColumn;
};

// Reads a grid text of a cube of size aSize; it may start with a UTF-8
// byte-order mark, lines may end in CR LF, and the empty line after the
// last block may be missing. Anything else (a wrong count of rows or
// columns, another character, text after the sixth block) throws
// TGridTextError.
[[nodiscard]] TCubeGrid GridFromText(std::string_view aText, int aSize);
// The size a grid text is written for: the length of its first line, when
// that is a cube size.
[[nodiscard]] std::optional<int> GridTextSize(std::string_view aText);

// ---- the compact text ------------------------------------------------------

[[nodiscard]] std::string CompactGridText(const TCubeGrid& aGrid);
// Throws std::invalid_argument, with a message for the user, for a text
// that is not a compact text or holds the cells of another size.
[[nodiscard]] TCubeGrid GridFromCompactText(std::string_view aText, int aSize);

}  // namespace tevix
