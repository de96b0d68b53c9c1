// The net view without a display: clicks pick the cell under them on every
// face, drags click nothing, and hovering outlines the cell and exactly its
// neighbours, over the view only.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "render/cube_painter.h"
#include "engine/testing/neighbour_table.h"
#include "app/views/net_view.h"
#include "render/palette.h"

namespace tevix {
namespace {

std::string Address(int aFace, int aPanel, int aCell) {
  return std::to_string(aFace) + ',' + std::to_string(aPanel) + ',' + std::to_string(aCell);
}

// The cell tree's address "f,p,c" of a cell of the cube of size 4.
std::string Address(const TCellAddress& aCell) {
  return Address(aCell.Face, PanelOf(4, aCell.Row, aCell.Column), CellInPanel(4, aCell.Row, aCell.Column));
}

class NetViewTest : public ::testing::Test {
 protected:
  NetViewTest() : FPainter(FCube), FView(FPainter, Qt::darkBlue) {
    FView.resize(1000, 700);  // wider and taller than 4:3 with faces of 200
    FView.Refresh();
    QObject::connect(&FView, &TNetView::CellClicked, [this](const TCellAddress& aCell, Qt::KeyboardModifiers m) {
      FClicks.emplace_back(Address(aCell), m);
    });
    QObject::connect(&FView, &TNetView::CellHovered, [this](const TCellAddress& aCell) { FHovers.push_back(Address(aCell)); });
    QObject::connect(&FView, &TNetView::HoverCleared, [this] { FHovers.emplace_back("none"); });
  }

  void Mouse(QEvent::Type aType, QPoint anAt, Qt::KeyboardModifiers aModifiers = Qt::NoModifier) {
    const Qt::MouseButton button = aType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = aType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(aType, QPointF(anAt), QPointF(FView.mapToGlobal(anAt)), button, buttons, aModifiers);
    QApplication::sendEvent(&FView, &event);
  }
  void Click(QPoint aPress, QPoint aRelease, Qt::KeyboardModifiers aModifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, aPress, aModifiers);
    Mouse(QEvent::MouseButtonRelease, aRelease, aModifiers);
  }

  TCubeLife FCube{1};
  TCubePainter FPainter;
  TNetView FView;
  std::vector<std::pair<std::string, Qt::KeyboardModifiers>> FClicks;
  std::vector<std::string> FHovers;
};

TEST_F(NetViewTest, AClickOnEachFacesCellsReportsThatCell) {
  const TNetGeometry geometry = FView.NetGeometry();
  ASSERT_EQ(geometry.FaceSide, 232);
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c) {
        const QRect rect = geometry.CellRect(f, p, c);
        FClicks.clear();
        // A press and a release close together, inside the same cell.
        Click(rect.center(), rect.center() + QPoint(1, 1), Qt::ControlModifier);
        ASSERT_EQ(FClicks.size(), 1U);
        EXPECT_EQ(FClicks[0].first, Address(f, p, c));
        EXPECT_EQ(FClicks[0].second, Qt::ControlModifier);
      }
}

TEST_F(NetViewTest, DragsAndPointsOutsideTheNetClickNothing) {
  const TNetGeometry geometry = FView.NetGeometry();
  const QPoint centre = geometry.CellRect(2, 0, 0).center();
  // The 3D view's rule: a drag from the drag distance on.
  const int far = QApplication::startDragDistance();
  Click(centre, centre + QPoint(far, 0));                                 // a drag
  Click(geometry.Origin + QPoint(10, 10), geometry.Origin + QPoint(10, 10));  // empty square of the net
  Click(QPoint(2, 2), QPoint(2, 2));                                      // margin beside the net
  EXPECT_TRUE(FClicks.empty());
  Click(centre, centre + QPoint(far - 1, 0));
  EXPECT_EQ(FClicks.size(), 1U);
}

TEST_F(NetViewTest, HoverOutlinesTheCellAndItsNeighboursOnly) {
  const TNetGeometry geometry = FView.NetGeometry();
  // A corner with 7 neighbours over three faces, an edge cell with 8 over
  // two, and a cell inside a face.
  for (const auto& row : {testing::NeighbourTable[5], testing::NeighbourTable[2], testing::NeighbourTable[35]}) {
    SCOPED_TRACE(std::string(row.Cell));
    std::set<std::string> outlined{std::string(row.Cell)};
    std::istringstream neighbours{std::string(row.Neighbours)};
    for (std::string cell; neighbours >> cell;) outlined.insert(cell);

    int f = 0, p = 0, c = 0;
    char comma = 0;
    std::istringstream(std::string(row.Cell)) >> f >> comma >> p >> comma >> c;
    Mouse(QEvent::MouseMove, geometry.CellRect(f, p, c).center());
    ASSERT_FALSE(FHovers.empty());
    EXPECT_EQ(FHovers.back(), std::string(row.Cell));

    const QImage shown = FView.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int ff = 0; ff < FaceCountOfCube; ++ff)
      for (int pp = 0; pp < PanelsPerFace; ++pp)
        for (int cc = 0; cc < CellsPerPanel; ++cc) {
          const QRect rect = geometry.CellRect(ff, pp, cc);
          bool hasOutline = false;
          for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) hasOutline |= shown.pixel(x, y) == OutlineColour;
          EXPECT_EQ(hasOutline, outlined.count(Address(ff, pp, cc)) == 1) << Address(ff, pp, cc);
        }
  }
  // The pictures for saving never show it.
  const QImage picture = FView.Picture().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) ASSERT_NE(picture.pixel(x, y), OutlineColour);

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&FView, &leave);
  EXPECT_EQ(FHovers.back(), "none");
  EXPECT_FALSE(FView.Highlight());
}

TEST_F(NetViewTest, PictureIsTheReadableNetCentredOnTheBackground) {
  TCubePainter painter(FCube);
  TReadableNet net(painter);
  const QImage expected = net.Picture(232);
  const QImage picture = FView.Picture();
  ASSERT_EQ(picture.size(), QSize(1000, 700));
  EXPECT_EQ(picture.copy(QRect(FView.NetGeometry().CellRect(2, 0, 0).topLeft(), QSize(232, 232))),
            expected.copy(232, 232, 232, 232));
  EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::darkBlue));
}

}  // namespace
}  // namespace tevix
