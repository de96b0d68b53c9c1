// Text forms of the cube: the pattern text (living cells), the state texts
// (both layers) and the dumps. The pattern file is read and written with
// the file formats (formats/files/pattern_file.cpp).

#include <algorithm>
#include <array>

#include "engine/cube/cube_life.h"
#include "engine/support/text_utils.h"

namespace tevix {

namespace {

// Every index in the texts is a single digit.
char Digit(int aValue) { return static_cast<char>('0' + aValue); }

}  // namespace

// ---- state texts -----------------------------------------------------------

std::string TCubePanel::State() const {
  std::string text;
  for (const auto& cell : FCells) {
    if (!text.empty()) text += ',';
    text += Digit(cell->State());
  }
  return text;
}

void TCubePanel::SetState(std::string_view aValue) {
  const auto pieces = SplitByDelimiter(Trim(aValue), ",");
  if (pieces.size() != CellsPerPanel) return;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const int value = StrToIntDef(Trim(pieces[i]), -1);
    if (value >= 0 && value <= 3) FCells[i]->SetState(value);
  }
}

std::string TCubeFace::State() const {
  std::string text;
  for (const auto& panel : FPanels) {
    if (!text.empty()) text += ';';
    text += panel->State();
  }
  return text;
}

void TCubeFace::SetState(std::string_view aValue) {
  const auto pieces = SplitByDelimiter(Trim(aValue), ";");
  if (pieces.size() != PanelsPerFace) return;
  for (std::size_t i = 0; i < pieces.size(); ++i) FPanels[i]->SetState(Trim(pieces[i]));
}

std::string TCubeLife::State() const {
  std::string text;
  for (const auto& face : FFaces) {
    if (!text.empty()) text += ':';
    text += face->State();
  }
  return text;
}

void TCubeLife::SetState(std::string_view aValue) {
  const auto pieces = SplitByDelimiter(Trim(aValue), ":");
  if (pieces.size() != FaceCountOfCube) return;
  for (std::size_t i = 0; i < pieces.size(); ++i) FFaces[i]->SetState(Trim(pieces[i]));
}

// ---- pattern text ----------------------------------------------------------

// Composed in a buffer on the stack that fits every cell, then made a string
// in one go. (The generation step writes the same text for the history on
// its own, from the cells it walks anyway.)
std::string TCubeLife::Pattern() const {
  constexpr std::size_t ItemSize = 6;  // ";f,p,c"
  std::array<char, CellCountOfCube * ItemSize> buffer;
  std::size_t length = 0;
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int p = 0; p < PanelsPerFace; ++p) {
      const TCubePanel& panel = *FFaces[static_cast<std::size_t>(f)]->GetPanel(p);
      for (int c = 0; c < CellsPerPanel; ++c) {
        if (!panel.GetCell(c)->Alive()) continue;
        char* item = buffer.data() + length;
        item[0] = ';';
        item[1] = Digit(f);
        item[2] = ',';
        item[3] = Digit(p);
        item[4] = ',';
        item[5] = Digit(c);
        length += ItemSize;
      }
    }
  // Every item came with a leading ";"; the first one's goes.
  return length == 0 ? std::string() : std::string(buffer.data() + 1, length - 1);
}

void TCubeLife::SetPattern(std::string_view aValue) {
  Clear();
  for (const auto piece : SplitByDelimiter(Trim(aValue), ";")) {
    const auto parts = SplitByDelimiter(Trim(piece), ",");
    if (parts.size() != 3) continue;
    const int f = StrToIntDef(Trim(parts[0]), -1);
    const int p = StrToIntDef(Trim(parts[1]), -1);
    const int c = StrToIntDef(Trim(parts[2]), -1);
    if (f >= 0 && f < FaceCountOfCube && p >= 0 && p < PanelsPerFace && c >= 0 && c < CellsPerPanel)
      GetCell(f, p, c)->SetAlive(true);
  }
}

// ---- dumps -----------------------------------------------------------------

std::string TCubePanel::Dump() const {
  std::string text;
  for (const auto& cell : FCells) text += cell->Dump() + '\r';
  return text;
}

std::string TCubeFace::Dump() const {
  std::string text;
  for (const auto& panel : FPanels) text += panel->Dump() + '\r';
  return text;
}

std::string TCubeLife::Dump() const {
  std::string text;
  for (const auto& face : FFaces) text += face->Dump() + '\r';
  return text;
}

}  // namespace tevix
