#pragma once
// The population graph over the top right of the view area: the green and
// red populations of the last generations run (population_history.h),
// scaled to fit, with the cycle's start marked once it is known. The mouse
// passes through it to the view. Paint draws it into any picture too, so a
// saved picture can show it where the screen does.

#include <QRect>
#include <cstdint>
#include <optional>

#include "app/widgets/overlay.h"
#include "render/palette.h"
#include "app/workbench/population_history.h"

class QPainter;

namespace tevix {

class TPopulationGraph : public TOverlay {
  Q_OBJECT

 public:
  explicit TPopulationGraph(QWidget* aParent);

  [[nodiscard]] TPopulationHistory& History() { return FHistory; }
  [[nodiscard]] const TPopulationHistory& History() const { return FHistory; }
  // The cycle's first generation, or with anOrEarlier a generation the
  // cycle had begun by. Repaints after the history or the cycle changed.
  void SetCycleStart(std::optional<std::uint64_t> aGeneration, bool anOrEarlier = false);
  [[nodiscard]] std::optional<std::uint64_t> CycleStart() const { return FCycleStart; }
  void Changed();
  // The layers' colours.
  void SetPalette(TPalette aPalette);

  // Where the graph goes over an area of aSize.
  [[nodiscard]] static QRect GraphRect(QSize aSize);
  // The graph into aBox.
  void Paint(QPainter& aPainter, const QRect& aBox) const;

 protected:
  [[nodiscard]] QRect Placement(QSize aParentSize) const override { return GraphRect(aParentSize); }
  void paintEvent(QPaintEvent* anEvent) override;

 private:
  TPopulationHistory FHistory;
  std::optional<std::uint64_t> FCycleStart;
  bool FOrEarlier = false;
  TPalette FPalette = TPalette::Standard;
};

}  // namespace tevix
