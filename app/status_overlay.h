#pragma once
// The status line over the bottom-left of the 3D view: the generation and
// the counts of green and red cells, then a verdict when one is known (the
// cycle watcher's, for instance); below it a line of the rules that run,
// and below that a note when one is told. With colours other than green and
// red on screen, it names them beside the layers. The mouse passes through it to
// the view.

#include <QString>
#include <QStringList>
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
  // The second line: the rules that run.
  void SetRules(const QString& aRules);
  // The last line; an empty text shows none.
  void SetNote(const QString& aNote);

  // "Generation 12 · green 18 · red 3", then " · " and the verdict if any;
  // with the colour-blind palette "green 18 (blue) · red 3 (orange)".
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

  std::uint64_t FGeneration = 0;
  std::int64_t FGreen = 0;
  std::int64_t FRed = 0;
  QString FVerdict;
  TPalette FPalette = TPalette::Standard;
  QString FText;
  QString FRules;
  QString FNote;
};

}  // namespace tevix
