#pragma once
// The selection: a rectangle of cells on one face, dragged out in either
// view with Ctrl+Shift, which Ctrl+C copies as RLE and Delete clears. It
// belongs to the cube's size: a change of size takes it away, as Esc does;
// generations and edits leave it where it is, as Life programs leave theirs.
// The views draw it; the window runs what is done to its cells.

#include <QObject>

#include <optional>

#include "engine/geometry/face_area.h"

namespace tevix {

class TCubeModel;

class TCellSelection : public QObject {
  Q_OBJECT

 public:
  // aModel must outlive this piece.
  explicit TCellSelection(const TCubeModel& aModel, QObject* aParent = nullptr);

  [[nodiscard]] const std::optional<TFaceArea>& Area() const { return FArea; }
  // anArea cut to the cube; an area with no cell on it selects nothing.
  void Select(const TFaceArea& anArea);
  void Clear();

 signals:
  void Changed();

 private:
  void Set(const std::optional<TFaceArea>& anArea);

  const TCubeModel& FModel;
  std::optional<TFaceArea> FArea;
};

}  // namespace tevix
