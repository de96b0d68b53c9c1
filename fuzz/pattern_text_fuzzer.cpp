// Pattern texts, as read from settings files and the history.
// Properties: assigning any text clears the red layer; what Pattern() writes
// is canonical (items in ascending address order, each once) and assigning it
// again gives the same cells; adding the written items to the text in front
// changes nothing; every item of a text the runner's check passes names a
// cell.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/cube/cube_life.h"
#include "engine/cube/cube_text_check.h"
#include "engine/support/text_utils.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tevix;

constexpr std::string_view kAllBothLayers =
    "3,3,3,3;3,3,3,3;3,3,3,3;3,3,3,3:3,3,3,3;3,3,3,3;3,3,3,3;3,3,3,3:"
    "3,3,3,3;3,3,3,3;3,3,3,3;3,3,3,3:3,3,3,3;3,3,3,3;3,3,3,3;3,3,3,3:"
    "3,3,3,3;3,3,3,3;3,3,3,3;3,3,3,3:3,3,3,3;3,3,3,3;3,3,3,3;3,3,3,3";

// The pattern text of the living cells, built from the cells themselves.
std::string ExpectedPattern(const TCubeLife& aCube) {
  std::string text;
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c)
        if (aCube.Cell(f, p, c)->Alive())
          text += (text.empty() ? "" : ";") + std::to_string(f) + ',' + std::to_string(p) + ',' +
                  std::to_string(c);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::string_view text = fuzz::AsText(aData, aSize);
  TCubeLife& cube = fuzz::SharedCube();

  cube.SetState(kAllBothLayers);
  cube.SetPattern(text);
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c) TEVIX_CHECK(!cube.Cell(f, p, c)->Red());
  const std::string written = cube.Pattern();
  TEVIX_CHECK(written == ExpectedPattern(cube));

  cube.SetState(kAllBothLayers);
  cube.SetPattern(written);
  TEVIX_CHECK(cube.Pattern() == written);

  cube.SetPattern(written + ";" + std::string(text));
  TEVIX_CHECK(cube.Pattern() == written);

  // What is written always passes the runner's check, and every item of a
  // text that passes names a cell.
  TEVIX_CHECK(PatternTextError(written).empty());
  if (PatternTextError(text).empty()) {
    cube.SetPattern(text);
    for (const std::string_view piece : SplitByDelimiter(Trim(text), ";")) {
      const auto parts = SplitByDelimiter(Trim(piece), ",");
      if (Trim(piece).empty()) continue;
      TEVIX_CHECK(parts.size() == 3);
      TEVIX_CHECK(cube.Cell(StrToIntDef(Trim(parts[0]), -1), StrToIntDef(Trim(parts[1]), -1),
                            StrToIntDef(Trim(parts[2]), -1)) != nullptr);
    }
  }
  return 0;
}
