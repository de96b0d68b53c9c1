// Pattern files.
// Properties: loading a file gives the cells of its first line read as a
// pattern text; saving writes exactly Pattern() and CR LF; loading the saved
// file gives the same cells again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/cube/cube_life.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  using namespace tevix;
  const std::string_view bytes = fuzz::AsText(aData, aSize);
  const std::string given = fuzz::ScratchFile("given.pattern");
  const std::string saved = fuzz::ScratchFile("saved.pattern");
  fuzz::WriteBytes(given, bytes);

  TCubeLife& cube = fuzz::SharedCube(0);
  cube.SetState("3,3,3,3;3,3,3,3;3,3,3,3;3,3,3,3:3,3,3,3;3,3,3,3;3,3,3,3;3,3,3,3:"
                "3,3,3,3;3,3,3,3;3,3,3,3;3,3,3,3:3,3,3,3;3,3,3,3;3,3,3,3;3,3,3,3:"
                "3,3,3,3;3,3,3,3;3,3,3,3;3,3,3,3:3,3,3,3;3,3,3,3;3,3,3,3;3,3,3,3");
  cube.LoadPattern(given);
  const std::string loaded = cube.Pattern();

  std::string_view firstLine = bytes.substr(0, bytes.find('\n'));
  if (!firstLine.empty() && firstLine.back() == '\r') firstLine.remove_suffix(1);
  TCubeLife& fromText = fuzz::SharedCube(1);
  fromText.SetPattern(firstLine);
  TEVIX_CHECK(loaded == fromText.Pattern());
  TEVIX_CHECK(cube.State() == fromText.State());

  cube.SavePattern(saved);
  TEVIX_CHECK(fuzz::ReadBytes(saved) == loaded + "\r\n");

  TCubeLife& again = fuzz::SharedCube(2);
  again.SetPattern("0,0,0");
  again.LoadPattern(saved);
  TEVIX_CHECK(again.State() == cube.State());
  return 0;
}
