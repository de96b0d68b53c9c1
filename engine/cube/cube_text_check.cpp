#include "engine/cube/cube_text_check.h"

#include <array>

#include "engine/geometry/cube_geometry.h"
#include "engine/support/text_utils.h"

namespace tevix {

namespace {

std::string Quoted(std::string_view aText) { return '"' + std::string(aText) + '"'; }

// A whole number as the texts' readers take it; StrToIntDef gives its
// default for anything else, so two defaults tell a number from none.
bool IsNumber(std::string_view aText) { return StrToIntDef(aText, -1) == StrToIntDef(aText, 0); }

std::string Count(std::size_t aCount, std::string_view aWhat) {
  return std::to_string(aCount) + ' ' + std::string(aWhat) + (aCount == 1 ? "" : "s");
}

}  // namespace

std::string PatternTextError(std::string_view aText) {
  struct TPart {
    std::string_view Name;
    int Count;
  };
  constexpr std::array<TPart, 3> parts{{{"face", FaceCountOfCube}, {"panel", PanelsPerFace}, {"cell", CellsPerPanel}}};
  int number = 0;
  for (const std::string_view piece : SplitByDelimiter(Trim(aText), ";")) {
    const std::string_view item = Trim(piece);
    if (item.empty()) continue;
    const std::string where = "item " + std::to_string(++number) + ", " + Quoted(item) + ": ";
    const auto fields = SplitByDelimiter(item, ",");
    if (fields.size() != parts.size()) return where + "not three whole numbers face,panel,cell";
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const std::string_view field = Trim(fields[i]);
      if (!IsNumber(field)) return where + Quoted(field) + " is not a whole number";
      const int value = StrToIntDef(field, 0);
      if (value < 0 || value >= parts[i].Count)
        return where + std::string(parts[i].Name) + ' ' + std::to_string(value) + " is not 0 to " +
               std::to_string(parts[i].Count - 1);
    }
  }
  return {};
}

std::string StateTextError(std::string_view aText) {
  const auto faces = SplitByDelimiter(Trim(aText), ":");
  if (faces.size() != FaceCountOfCube)
    return "the state has " + Count(faces.size(), "face") + ", not " + std::to_string(FaceCountOfCube) +
           " (faces are joined by \":\")";
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const std::string face = "face " + std::to_string(f);
    const auto panels = SplitByDelimiter(Trim(faces[f]), ";");
    if (panels.size() != PanelsPerFace)
      return face + ", " + Quoted(Trim(faces[f])) + ": " + Count(panels.size(), "panel") + ", not " +
             std::to_string(PanelsPerFace) + " (panels are joined by \";\")";
    for (std::size_t p = 0; p < panels.size(); ++p) {
      const std::string_view panel = Trim(panels[p]);
      const std::string where = face + ", panel " + std::to_string(p) + ", " + Quoted(panel) + ": ";
      const auto values = SplitByDelimiter(panel, ",");
      if (values.size() != CellsPerPanel)
        return where + Count(values.size(), "value") + ", not " + std::to_string(CellsPerPanel);
      for (const std::string_view piece : values) {
        const std::string_view value = Trim(piece);
        const int state = StrToIntDef(value, -1);
        if (state < 0 || state > 3) return where + Quoted(value) + " is not a value from 0 to 3";
      }
    }
  }
  return {};
}

}  // namespace tevix
