// "use numbers" above size 4: each label names the cell it is written in, in
// the net and the 3D view alike, and only once the cells are wide enough.

#include <gtest/gtest.h>

#include <QApplication>

#include "app/views/cell_labels.h"

namespace tevix {
namespace {

TEST(CellLabels, EachLabelNamesTheCellItIsWrittenIn) {
  const QFont font = QApplication::font();
  const int size = 64;
  const int needed = NeededCellSide(size, font);
  EXPECT_GT(needed, NeededCellSide(8, font)) << "longer labels need wider cells";

  // The net, zoomed until the cells are just wide enough, and a step less.
  TNetGeometry net{QPoint(-1000, -700), needed * size, size};
  const QRect view(0, 0, 700, 500);
  const std::vector<TCellLabel> labels = CellLabels(net, view, needed);
  EXPECT_GE(labels.size(), std::size_t{100});
  for (const TCellLabel& label : labels) {
    const auto cell = net.CellAt(label.Centre.toPoint());
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(label.Text, CellLabelText(*cell));
    EXPECT_TRUE(view.contains(label.Centre.toPoint(), false) || view.intersects(net.CellRect(*cell)));
  }
  net.FaceSide = (needed - 1) * size;
  EXPECT_TRUE(CellLabels(net, view, needed).empty());

  // The 3D view, as near as the wheel comes.
  const TCubeView cube;
  const QSize viewport(700, 500);
  const float near = NearestCameraDistanceFor(size);
  const std::vector<TCellLabel> near3D = CellLabels(cube, size, viewport, near, needed);
  ASSERT_FALSE(near3D.empty());
  for (const TCellLabel& label : near3D) {
    const auto hit = PickFace(cube, label.Centre, viewport, near);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(CellAtSurface(size, hit->Face, hit->X, hit->Y), label.Cell);
    EXPECT_GE(label.Side, needed);
  }
  EXPECT_TRUE(CellLabels(cube, size, viewport, CameraDistance, needed).empty()) << "too small from afar";
}

TEST(CellLabels, TheTooltipSaysWhyNothingShows) {
  const double far = LargestCellSide(TCubeView(), 256, QSize(700, 500), CameraDistance);
  EXPECT_GT(far, 0.5);
  EXPECT_LT(far, 10.0);
  const QString tip = CellNumbersTip(256, far, 30);
  EXPECT_TRUE(tip.contains(QStringLiteral("30 pixels"))) << tip.toStdString();
  EXPECT_TRUE(tip.contains(QStringLiteral("Nothing shows now"))) << tip.toStdString();
  EXPECT_FALSE(CellNumbersTip(256, 40.0, 30).contains(QStringLiteral("Nothing shows")));
  EXPECT_NE(CellNumbersTip(4, std::nullopt, 30), CellNumbersTip(8, std::nullopt, 30)) << "size 4 numbers its panels";
}

}  // namespace
}  // namespace tevix
