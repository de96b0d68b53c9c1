#pragma once
// The viewport area below the control strip: the 3D cube, the unfolded net,
// or both side by side (cube left, net right, each half the width). The
// chosen view is a setting the window keeps; where no GL context can be had
// the net is shown whatever was chosen, with a line saying why, and the
// choice is kept for a run that has GL.
//
// Hovering a cell in either view outlines it and its neighbours in both;
// the outlines, like the selection and a paste's preview, are drawn over
// the views only, never into the face pictures or the pictures taken here.

#include <QImage>
#include <QWidget>

#include <optional>

#include "engine/geometry/cube_geometry.h"
#include "render/area_marks.h"

namespace tevix {

class TNetView;
class TViewport3D;

enum class TViewKind { Cube = 0, Net = 1, Both = 2 };

// Views by the number settings keep: 0 cube, 1 net, 2 both; any other
// number gives the cube.
[[nodiscard]] TViewKind ViewKindFromNumber(int aNumber);
[[nodiscard]] int ViewKindNumber(TViewKind aKind);

class TViewSwitcher : public QWidget {
  Q_OBJECT

 public:
  // Takes both views as children. aGlAvailable false shows the net only.
  TViewSwitcher(TViewport3D* aCubeView, TNetView* aNetView, bool aGlAvailable, QWidget* aParent = nullptr);

  void SetView(TViewKind aKind);
  // The view chosen; Shown() is what is on screen.
  [[nodiscard]] TViewKind View() const { return FView; }
  [[nodiscard]] TViewKind Shown() const { return FGl ? FView : TViewKind::Net; }
  // Cube, net, both, cube again; nothing without GL.
  void NextView();

  // The net repaints from the cube when it is on screen.
  void CubeChanged();

  // The views as shown, side by side as on screen, without outlines.
  [[nodiscard]] QImage Picture();

  // Outlines aCell and its neighbours in both views; none clears.
  void SetHighlight(const std::optional<TCellAddress>& aCell);
  // The selection and a paste's preview in both views.
  void SetMarks(const TAreaMarks& aMarks);

  [[nodiscard]] static QString NoGlNote();

 private:
  void Arrange();

  TViewport3D* FCubeView;
  TNetView* FNetView;
  bool FGl;
  TViewKind FView = TViewKind::Cube;
};

}  // namespace tevix
