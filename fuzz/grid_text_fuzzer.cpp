// Grid texts, as the runner reads grid files: at the size their first line
// gives, and at size 4.
// Properties: the reader refuses or accepts, the same each time; a refusal
// names a line of the text and a column within it or just past its end; a
// text that reads is the text written for its grid, but for a byte-order
// mark, CR LF line ends and empty lines at the end; what is written reads
// back as the same grid; the heap stays within a small multiple of the text
// and the grid.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "formats/patterns/grid_text.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tevix;

// The lines as the reader sees them: after a byte-order mark, without their
// LF or CR LF.
std::vector<std::string_view> LinesOf(std::string_view aText) {
  if (aText.starts_with("\xEF\xBB\xBF")) aText.remove_prefix(3);
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(aText.find('\n', start), aText.size());
    std::string_view line = aText.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == aText.size()) return lines;
    start = end + 1;
  }
}

// The lines joined by LF, without the empty ones at the end.
std::string Normalised(std::string_view aText) {
  std::string text;
  for (const std::string_view line : LinesOf(aText)) (text += line) += '\n';
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

struct TOutcome {
  std::optional<TCubeGrid> Grid;
  std::string Error;
  int Line = 0;
  int Column = 0;
};

TOutcome Read(std::string_view aText, int aSize) {
  try {
    return {GridFromText(aText, aSize), {}, 0, 0};
  } catch (const TGridTextError& error) {
    return {std::nullopt, error.what(), error.Line(), error.Column()};
  }
}

void Check(std::string_view aText, int aSize) {
  // The reader fills a grid of the size asked for, refused or not.
  const std::size_t gridBytes = TCubeGrid(aSize).Bytes();
  const fuzz::TPeakMemory peak;
  const TOutcome outcome = Read(aText, aSize);
  fuzz::CheckPeak(peak, 2, aText.size(), gridBytes);

  const TOutcome again = Read(aText, aSize);
  TEVIX_CHECK(again.Grid == outcome.Grid && again.Error == outcome.Error);
  if (!outcome.Grid) {
    TEVIX_CHECK(outcome.Error.starts_with("line " + std::to_string(outcome.Line) + ", column " +
                                          std::to_string(outcome.Column) + ": "));
    fuzz::CheckLineExists(static_cast<std::uint64_t>(outcome.Line), aText, outcome.Error);
    const std::vector<std::string_view> lines = LinesOf(aText);
    const std::size_t length =
        static_cast<std::size_t>(outcome.Line) <= lines.size() ? lines[static_cast<std::size_t>(outcome.Line) - 1].size() : 0;
    TEVIX_CHECK(outcome.Column >= 1 && static_cast<std::size_t>(outcome.Column) <= length + 1);
    return;
  }
  const std::string written = GridText(*outcome.Grid);
  TEVIX_CHECK(Normalised(aText) == Normalised(written));
  TEVIX_CHECK(GridFromText(written, aSize) == *outcome.Grid);
  TEVIX_CHECK(GridTextSize(written) == aSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::string_view text = fuzz::AsText(aData, aSize);
  std::set<int> sizes{DefaultCubeSize};
  if (const std::optional<int> size = GridTextSize(text)) sizes.insert(*size);
  for (const int size : sizes) Check(text, size);
  return 0;
}
