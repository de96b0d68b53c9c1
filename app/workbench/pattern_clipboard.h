#pragma once
// The window's clipboard. Ctrl+V takes a Life pattern (RLE or plaintext, as
// Life programs share them; life_pattern.h reads both) from the clipboard
// and holds it under the pointer, previewed in both views, as Life
// programs' paste mode does: it can be turned and mirrored there, and a
// click (or Ctrl+V again) lays it down, its top-left cell on the cell under
// the pointer, clipped at the face's edge; Esc drops it. Ctrl+C copies the
// selection as RLE, or with nothing selected the whole cube as grid text,
// the runner's "--print grid". The piece follows the pointer through the
// views' hover signals and works out what a paste gives; the window runs
// it as one undoable step and shows the note in the status line.

#include <QImage>
#include <QObject>
#include <QString>

#include <optional>
#include <string>

#include "engine/geometry/cube_geometry.h"
#include "engine/geometry/face_area.h"
#include "engine/grid/cube_grid.h"
#include "formats/patterns/life_pattern.h"
#include "formats/patterns/pattern_turns.h"
#include "render/area_marks.h"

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
  void PointAt(const TCellAddress& aCell);
  void PointAtNothing();
  [[nodiscard]] const std::optional<TCellAddress>& Pointer() const { return FPointer; }

  // aPattern laid on the model's cells with its top-left cell on aTopLeft.
  [[nodiscard]] TPastePlan PlanAt(const TLifePattern& aPattern, const TCellAddress& aTopLeft) const;

  // ---- holding a pattern before it is laid down -------------------------------
  // Takes the system clipboard's pattern and holds it; the note says what
  // is held and how to place it, or why nothing is.
  QString Hold();
  [[nodiscard]] bool Holding() const { return FHeld.has_value(); }
  [[nodiscard]] const std::optional<TLifePattern>& Held() const { return FHeld; }
  // Turns or mirrors the pattern held; returns the note.
  QString Turn(TPatternTurn aTurn);
  // The pattern held laid at aTopLeft; it is no longer held once it is (a
  // plan without a grid keeps it, as nothing was laid down).
  [[nodiscard]] TPastePlan PlaceHeld(const TCellAddress& aTopLeft);
  void Drop();
  // The pattern held at the pointer, for the views; none without either.
  [[nodiscard]] std::optional<TPastePreview> Preview() const;

  // Puts the model's cells on the system clipboard as grid text; returns
  // the status line's note.
  QString CopyGrid() const;
  // Puts the green cells of anArea on the system clipboard as RLE with the
  // green rule that runs; returns the status line's note.
  QString CopyArea(const TFaceArea& anArea) const;

 signals:
  // What Preview() gives changed.
  void PreviewChanged();
  void HoldingChanged(bool aHolding);

 private:
  void SetHeld(std::optional<TLifePattern> aPattern);

  const TCubeModel& FModel;
  std::optional<TCellAddress> FPointer;
  std::optional<TLifePattern> FHeld;
  QImage FHeldCells;  // the pattern held, one pixel a cell
};

}  // namespace tevix
