#pragma once
// The automaton's state as undo keeps it: both layers of every cell, the
// generation count and what decides the next generations (the rule strings
// as the user wrote them, and the three options). Taken whole before and
// after a change, it is simpler than knowing what each change did, and
// exact. Bytes() lets undo bound what it keeps for large cubes.

#include <QString>

#include <cstddef>
#include <cstdint>

#include "engine/grid/cube_grid.h"

namespace tevix {

struct TCubeSnapshot {
  TCubeGrid Grid;
  std::uint64_t Generations = 0;
  QString RuleStrGreen;
  QString RuleStrRed;
  bool UseRedRule = false;
  bool Use1ForMissing = false;
  bool UseCount8 = false;

  // The cells and the texts held; the rest is small and fixed.
  [[nodiscard]] std::size_t Bytes() const {
    return sizeof(TCubeSnapshot) + Grid.Bytes() +
           static_cast<std::size_t>(RuleStrGreen.size() + RuleStrRed.size()) * sizeof(QChar);
  }

  friend bool operator==(const TCubeSnapshot&, const TCubeSnapshot&) = default;
};

}  // namespace tevix
