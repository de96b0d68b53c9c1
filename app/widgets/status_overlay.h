#pragma once
// The status line over the bottom-left of the 3D view: the cube's size when
// it is not the cube of size 4, the generation and the counts of green and
// red cells, then a note of how the cube was filled when there is one and a
// verdict when one is known (the cycle watcher's, for instance); below it,
// while there is something to say, how fast the pattern runs and the cell
// under the pointer; then a line of the rules that run, and below that a
// note when one is told. With colours other than green and red on screen,
// it names them beside the layers. The mouse passes through it to the view.
//
// Nothing is ever cut short: a line too long for the view wraps, between
// its parts (" · ") where it can, else between words, never between an
// option such as "--seed" and its value; the box grows to hold the rows.

#include <QFontMetrics>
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
  // How fast the pattern runs, and the cell under the pointer ("cell
  // 0,12,3"); empty texts show none.
  void SetPace(const QString& aPace);
  void SetPointer(const QString& aPointer);

  // "Generation 12 · green 18 · red 3", then " · " and the cube's note and the
  // verdict if any; "Cube size 64 · " first at sizes other than 4; with the
  // colour-blind palette "green 18 (blue) · red 3 (orange)".
  [[nodiscard]] const QString& Text() const { return FText; }
  [[nodiscard]] const QString& RuleText() const { return FRules; }
  [[nodiscard]] const QString& Note() const { return FNote; }
  // The line of the pace and the pointer; empty while neither is shown.
  [[nodiscard]] QString ActivityText() const;
  // The rows as drawn at the overlay's width: every line, wrapped.
  [[nodiscard]] QStringList Rows() const;
  // aLine in rows no wider than aWidth pixels in aMetrics where it can be.
  [[nodiscard]] static QStringList Wrapped(const QString& aLine, const QFontMetrics& aMetrics, int aWidth);

 protected:
  [[nodiscard]] QRect Placement(QSize aParentSize) const override;
  void paintEvent(QPaintEvent* anEvent) override;

 private:
  void UpdateText();
  // The lines shown, from the top.
  [[nodiscard]] QStringList Lines() const;
  // The rows of the lines for a text width of aWidth pixels.
  [[nodiscard]] QStringList RowsFor(int aWidth) const;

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
  QString FPace;
  QString FPointer;
};

}  // namespace tevix
