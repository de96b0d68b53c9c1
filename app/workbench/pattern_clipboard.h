#pragma once
// The window's clipboard: Ctrl+V lays a Life pattern (RLE or plaintext, as
// Life programs share them; life_pattern.h reads both) onto the face under
// the pointer, its top-left cell on the cell under the pointer, clipped at
// the face's edge; Ctrl+C copies the cube as grid text, the runner's
// "--print grid". The piece follows the pointer through the views' hover
// signals and works out what a paste gives; the window runs it as one
// undoable step and shows the note in the status line.

#include <QObject>
#include <QString>

#include <optional>
#include <string>

#include "engine/geometry/cube_geometry.h"
#include "engine/grid/cube_grid.h"

namespace tevix {

class TCubeModel;

// What a paste of a text gives: the cells to show (none when nothing is
// pasted) and the status line's note, which says why when nothing is.
struct TPastePlan {
  std::optional<TCubeGrid> Grid;
  QString Note;
  std::string Rule;  // the pattern's rule as its file writes it; empty for none
};

class TPatternClipboard : public QObject {
  Q_OBJECT

 public:
  // Clipboard text longer than this (in characters) is refused unread: no
  // pattern a face can take comes near it (one of 1024 rows of 1024 cells
  // in plaintext is 1 MB), and parsing far more would hold the window.
  static constexpr qsizetype MaxTextSize = 4 << 20;

  // aModel must outlive this piece.
  explicit TPatternClipboard(const TCubeModel& aModel, QObject* aParent = nullptr);

  // The cell under the pointer in either view; none while the pointer is on
  // no cell.
  void PointAt(const TCellAddress& aCell) { FPointer = aCell; }
  void PointAtNothing() { FPointer.reset(); }
  [[nodiscard]] const std::optional<TCellAddress>& Pointer() const { return FPointer; }

  // aText as a pattern laid on the model's cells at the pointer.
  [[nodiscard]] TPastePlan Plan(const QString& aText) const;
  // The system clipboard's text, planned.
  [[nodiscard]] TPastePlan PlanFromClipboard() const;
  // Puts the model's cells on the system clipboard as grid text; returns
  // the status line's note.
  QString CopyGrid() const;

 private:
  const TCubeModel& FModel;
  std::optional<TCellAddress> FPointer;
};

}  // namespace tevix
