#pragma once
// The status line over the bottom-left of the 3D view: the cube's size when
// it is not the cube of size 4, the generation and the counts of green and
// red cells, then a note when there is one (how the cube was filled, say)
// and a verdict when one is known (the cycle watcher's, for instance). The
// mouse passes through it to the view.

#include <QString>
#include <cstdint>

#include "overlay.h"

namespace tevix {

class TStatusOverlay : public TOverlay {
  Q_OBJECT

 public:
  explicit TStatusOverlay(QWidget* aParent);

  void SetCubeSize(int aSize);
  void SetCounts(std::uint64_t aGeneration, std::int64_t aGreen, std::int64_t aRed);
  // An empty text shows no note.
  void SetNote(const QString& aNote);
  // An empty text shows no verdict.
  void SetVerdict(const QString& aVerdict);

  // "Generation 12 · green 18 · red 3", then " · " and the note and the
  // verdict if any; "Cube size 64 · " first at sizes other than 4.
  [[nodiscard]] const QString& Text() const { return FText; }

 protected:
  [[nodiscard]] QRect Placement(QSize aParentSize) const override;
  void paintEvent(QPaintEvent* anEvent) override;

 private:
  void UpdateText();

  int FCubeSize = 4;
  std::uint64_t FGeneration = 0;
  std::int64_t FGreen = 0;
  std::int64_t FRed = 0;
  QString FNote;
  QString FVerdict;
  QString FText;
};

}  // namespace tevix
