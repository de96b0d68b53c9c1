#include "engine/cube/cube_state.h"

#include <bit>

#include "engine/cube/cube_life.h"
#include "engine/support/text_utils.h"

namespace tevix {

namespace {

bool Bit(std::uint64_t aLow, std::uint32_t aHigh, int aCell) {
  return aCell < 64 ? ((aLow >> aCell) & 1U) != 0 : ((aHigh >> (aCell - 64)) & 1U) != 0;
}

void SetBit(std::uint64_t& aLow, std::uint32_t& aHigh, int aCell, bool aValue) {
  if (aCell < 64) {
    const std::uint64_t mask = std::uint64_t{1} << aCell;
    aLow = aValue ? aLow | mask : aLow & ~mask;
  } else {
    const std::uint32_t mask = std::uint32_t{1} << (aCell - 64);
    aHigh = aValue ? aHigh | mask : aHigh & ~mask;
  }
}

}  // namespace

bool TCubeState::Green(int aCell) const { return Bit(GreenLow, GreenHigh, aCell); }
bool TCubeState::Red(int aCell) const { return Bit(RedLow, RedHigh, aCell); }
void TCubeState::SetGreen(int aCell, bool aValue) { SetBit(GreenLow, GreenHigh, aCell, aValue); }
void TCubeState::SetRed(int aCell, bool aValue) { SetBit(RedLow, RedHigh, aCell, aValue); }
int TCubeState::GreenCount() const { return std::popcount(GreenLow) + std::popcount(GreenHigh); }
int TCubeState::RedCount() const { return std::popcount(RedLow) + std::popcount(RedHigh); }

std::size_t TCubeStateHash::operator()(const TCubeState& aState) const {
  // Multiply-xorshift mixing of the three words.
  std::uint64_t h = aState.GreenLow * 0x9E3779B97F4A7C15ULL;
  h ^= (aState.RedLow + (h << 6) + (h >> 2)) * 0xC2B2AE3D27D4EB4FULL;
  h ^= ((std::uint64_t{aState.GreenHigh} << 32 | aState.RedHigh) + (h << 6) + (h >> 2)) * 0x165667B19E3779F9ULL;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

TCubeState StateOf(const TCubeLife& aCube) {
  TCubeState state;
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c) {
        const TCubeCell& cell = *aCube.GetCell(f, p, c);
        state.SetGreen(CellIndex(f, p, c), cell.Alive());
        state.SetRed(CellIndex(f, p, c), cell.Red());
      }
  return state;
}

void ApplyState(TCubeLife& aCube, const TCubeState& aState) {
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c) {
        TCubeCell& cell = *aCube.GetCell(f, p, c);
        cell.SetAlive(aState.Green(CellIndex(f, p, c)));
        cell.SetRed(aState.Red(CellIndex(f, p, c)));
      }
}

std::optional<TCubeState> StateFromText(std::string_view aText) {
  const auto faces = SplitByDelimiter(Trim(aText), ":");
  if (faces.size() != FaceCountOfCube) return std::nullopt;
  TCubeState state;
  for (int f = 0; f < FaceCountOfCube; ++f) {
    const auto panels = SplitByDelimiter(Trim(faces[static_cast<std::size_t>(f)]), ";");
    if (panels.size() != PanelsPerFace) return std::nullopt;
    for (int p = 0; p < PanelsPerFace; ++p) {
      const auto cells = SplitByDelimiter(Trim(panels[static_cast<std::size_t>(p)]), ",");
      if (cells.size() != CellsPerPanel) return std::nullopt;
      for (int c = 0; c < CellsPerPanel; ++c) {
        const int value = StrToIntDef(Trim(cells[static_cast<std::size_t>(c)]), -1);
        if (value < 0 || value > 3) return std::nullopt;
        state.SetGreen(CellIndex(f, p, c), (value & 1) != 0);
        state.SetRed(CellIndex(f, p, c), (value & 2) != 0);
      }
    }
  }
  return state;
}

}  // namespace tevix
