#pragma once
// The status line over the bottom-left of the 3D view: the cube's size when
// it is not the cube of size 4, the generation and the counts of green and
// red cells, then a note of how the cube was filled when there is one and a
// verdict when one is known (the cycle watcher's, for instance); below it a
// line of the rules that run, and below that a note when one is told. With
// colours other than green and red on screen, it names them beside the
// layers. The mouse passes through it to the view.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "app/widgets/overlay.h"
#include "render/palette.h"

namespace tevix {

class TStatusOverlay : public TOverlay {
  Q_OBJECT

 public:
  explicit TStatusOverlay(QWidget* aParent);

  void SetCubeSize(int aSize);
  void SetCounts(std::uint64_t aGeneration, std::int64_t aGreen, std::int64_t aRed);
  // How the cube was filled; an empty text shows none.
  void SetCubeNote(const QString& aNote);
  // An empty text shows no verdict.
  void SetVerdict(const QString& aVerdict);
  // The colours the layers are shown in.
  void SetPalette(TPalette aPalette);
  // The second line: the rules that run.
  void SetRules(const QString& aRules);
  // The last line; an empty text shows none.
  void SetNote(const QString& aNote);

  // "Generation 12 · green 18 · red 3", then " · " and the cube's note and the
  // verdict if any; "Cube size 64 · " first at sizes other than 4; with the
  // colour-blind palette "green 18 (blue) · red 3 (orange)".
  [[nodiscard]] const QString& Text() const { return FText; }
  [[nodiscard]] const QString& RuleText() const { return FRules; }
  [[nodiscard]] const QString& Note() const { return FNote; }

 protected:
  [[nodiscard]] QRect Placement(QSize aParentSize) const override;
  void paintEvent(QPaintEvent* anEvent) override;

 private:
  void UpdateText();
  // The lines shown, from the top.
  [[nodiscard]] QStringList Lines() const;

  int FCubeSize = 4;
  std::uint64_t FGeneration = 0;
  std::int64_t FGreen = 0;
  std::int64_t FRed = 0;
  QString FCubeNote;
  QString FVerdict;
  TPalette FPalette = TPalette::Standard;
  QString FText;
  QString FRules;
  QString FNote;
};

}  // namespace tevix
