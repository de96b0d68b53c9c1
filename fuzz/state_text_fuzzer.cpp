// State texts of a panel, a face and the whole cube.
// Properties, at each level: a written state assigned back restores both
// layers of every cell it covers; assigning any text touches no cell outside
// its panel, face or cube; what is then written has the fixed form and reads
// back to itself. The check of a whole state passes exactly those that name
// every cell.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/cube/cube_life.h"
#include "engine/cube/cube_state.h"
#include "engine/cube/cube_text_check.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tevix;

using TStates = std::array<int, CellCountOfCube>;

int Index(int aFace, int aPanel, int aCell) {
  return (aFace * PanelsPerFace + aPanel) * CellsPerPanel + aCell;
}

TStates StatesOf(const TCubeLife& aCube) {
  TStates states{};
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c)
        states[static_cast<std::size_t>(Index(f, p, c))] = aCube.Cell(f, p, c)->State();
  return states;
}

void SetStates(TCubeLife& aCube, const TStates& aStates) {
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c)
        aCube.Cell(f, p, c)->SetState(aStates[static_cast<std::size_t>(Index(f, p, c))]);
}

TStates RandomStates(std::mt19937& aRandom) {
  TStates states{};
  for (int& state : states) state = static_cast<int>(aRandom() % 4);
  return states;
}

// One level of the tree: which cells its state covers, and its State accessors.
struct TLevel {
  std::size_t Length;  // of the written state text
  std::function<bool(int aFace, int aPanel)> Covers;
  std::function<std::string()> State;
  std::function<void(std::string_view)> SetState;
};

// State values in address order: "," between the cells of a panel, ";"
// between panels, ":" between faces.
bool IsStateText(const std::string& aText, std::size_t aLength) {
  if (aText.size() != aLength) return false;
  for (std::size_t i = 0; i < aText.size(); ++i) {
    const char c = aText[i];
    if (i % 2 == 0) {
      if (c < '0' || c > '3') return false;
      continue;
    }
    const std::size_t cellsBefore = (i + 1) / 2;
    const char separator = cellsBefore % (PanelsPerFace * CellsPerPanel) == 0 ? ':'
                           : cellsBefore % CellsPerPanel == 0               ? ';'
                                                                             : ',';
    if (c != separator) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::string_view text = fuzz::AsText(aData, aSize);

  // The starting cells and the panel and face under test come from the text,
  // so every input replays the same way.
  std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string_view>{}(text)));
  const int face = static_cast<int>(random() % FaceCountOfCube);
  const int panel = static_cast<int>(random() % PanelsPerFace);

  TCubeLife& cube = fuzz::SharedCube();
  const std::array<TLevel, 3> levels{{
      {7, [&](int f, int p) { return f == face && p == panel; },
       [&] { return cube.Panel(face, panel)->State(); },
       [&](std::string_view t) { cube.Panel(face, panel)->SetState(t); }},
      {31, [&](int f, int) { return f == face; }, [&] { return cube.Face(face)->State(); },
       [&](std::string_view t) { cube.Face(face)->SetState(t); }},
      {191, [](int, int) { return true; }, [&] { return cube.State(); },
       [&](std::string_view t) { cube.SetState(t); }},
  }};

  for (const TLevel& level : levels) {
    const TStates before = RandomStates(random);
    const TStates other = RandomStates(random);

    SetStates(cube, before);
    const std::string written = level.State();
    TEVIX_CHECK(IsStateText(written, level.Length));
    SetStates(cube, other);
    level.SetState(written);
    const TStates restored = StatesOf(cube);
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int p = 0; p < PanelsPerFace; ++p)
        for (int c = 0; c < CellsPerPanel; ++c) {
          const auto i = static_cast<std::size_t>(Index(f, p, c));
          TEVIX_CHECK(restored[i] == (level.Covers(f, p) ? before[i] : other[i]));
        }

    SetStates(cube, before);
    level.SetState(text);
    const TStates assigned = StatesOf(cube);
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int p = 0; p < PanelsPerFace; ++p)
        for (int c = 0; c < CellsPerPanel; ++c) {
          const auto i = static_cast<std::size_t>(Index(f, p, c));
          if (!level.Covers(f, p)) TEVIX_CHECK(assigned[i] == before[i]);
        }
    const std::string rewritten = level.State();
    TEVIX_CHECK(IsStateText(rewritten, level.Length));
    SetStates(cube, other);
    level.SetState(rewritten);
    TEVIX_CHECK(level.State() == rewritten);
  }
  // The runner's check of a whole state passes exactly the texts that name
  // every cell.
  TEVIX_CHECK(StateTextError(text).empty() == StateFromText(text).has_value());
  return 0;
}
