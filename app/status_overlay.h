#pragma once
// The status line over the bottom-left of the 3D view: the generation and
// the counts of green and red cells, then a verdict when one is known (the
// cycle watcher's, for instance). With colours other than green and red on
// screen, it names them beside the layers. The mouse passes through it to
// the view.

#include <QString>
#include <cstdint>

#include "overlay.h"
#include "palette.h"

namespace tevix {

class TStatusOverlay : public TOverlay {
  Q_OBJECT

 public:
  explicit TStatusOverlay(QWidget* aParent);

  void SetCounts(std::uint64_t aGeneration, std::int64_t aGreen, std::int64_t aRed);
  // An empty text shows no verdict.
  void SetVerdict(const QString& aVerdict);
  // The colours the layers are shown in.
  void SetPalette(TPalette aPalette);

  // "Generation 12 · green 18 · red 3", then " · " and the verdict if any;
  // with the colour-blind palette "green 18 (blue) · red 3 (orange)".
  [[nodiscard]] const QString& Text() const { return FText; }

 protected:
  [[nodiscard]] QRect Placement(QSize aParentSize) const override;
  void paintEvent(QPaintEvent* anEvent) override;

 private:
  void UpdateText();

  std::uint64_t FGeneration = 0;
  std::int64_t FGreen = 0;
  std::int64_t FRed = 0;
  QString FVerdict;
  TPalette FPalette = TPalette::Standard;
  QString FText;
};

}  // namespace tevix
