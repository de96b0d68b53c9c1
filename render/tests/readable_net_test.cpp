// The readable net, the colour-blind palette and the neighbour outlines on
// face pictures.

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>

#include "render/cube_painter.h"
#include "render/neighbour_outline.h"
#include "render/readable_net.h"
#include "engine/cube/start_up.h"

namespace tevix {
namespace {

void RandomState(TCubeLife& aCube, unsigned aSeed) {
  std::mt19937 random(aSeed);
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c) aCube.GetCell(f, p, c)->SetState(static_cast<int>(random() % 4));
}

int ChannelDifference(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                   std::abs(qAlpha(a) - qAlpha(b))});
}

// The readable net below 512 must be the net painter's picture at faces of
// 512 (a 2048 x 1536 net) scaled down smoothly. Scaling each face alone
// rather than the whole net changes only destination pixels whose source
// area reaches over a face's edge, within one pixel of it; every other
// pixel is the same average of the same source pixels, up to the rounding
// of the premultiplied arithmetic (1 per channel).
TEST(ReadableNetTest, MatchesTheFullSizeNetScaledDown) {
  for (const int a : {200, 100, 32}) {
    SCOPED_TRACE(a);
    TCubeLife cube(1);
    RandomState(cube, static_cast<unsigned>(a));
    cube.SetShowNumbers(true);
    TCubePainter painter(cube);
    TReadableNet net(painter);
    const QImage readable = net.Picture(a);

    QImage full(4 * ReadableFaceSide, 3 * ReadableFaceSide, QImage::Format_ARGB32_Premultiplied);
    full.fill(Qt::transparent);
    painter.PaintOn(&full, TRect{0, 0, full.width(), full.height()});
    const QImage scaled = full.scaled(4 * a, 3 * a, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    ASSERT_EQ(readable.size(), scaled.size());
    int worst = 0;
    for (int y = 0; y < readable.height(); ++y)
      for (int x = 0; x < readable.width(); ++x) {
        const int dx = x % a;
        const int dy = y % a;
        if (dx == 0 || dx == a - 1 || dy == 0 || dy == a - 1) continue;
        worst = std::max(worst, ChannelDifference(readable.pixel(x, y), scaled.pixel(x, y)));
      }
    EXPECT_LE(worst, 1);
  }
}

// What makes the net readable: every cell's disc colour shows at its
// centre, also at the smallest cells.
TEST(ReadableNetTest, ShowsEveryCellsStateAtSmallSizes) {
  for (const int a : {32, 64, 200}) {
    SCOPED_TRACE(a);
    TCubeLife cube(1);
    RandomState(cube, 7);
    TCubePainter painter(cube);
    TReadableNet net(painter);
    const QImage picture = net.Picture(a);
    const TNetGeometry geometry{{0, 0}, a};
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int p = 0; p < PanelsPerFace; ++p)
        for (int c = 0; c < CellsPerPanel; ++c) {
          const QRect rect = geometry.CellRect(f, p, c);
          const QRgb disc = DiscColoursOf(TPalette::Standard, cube.GetCell(f, p, c)->State()).Disc;
          // The disc centre lies 63.5 / 128 of the way across the cell.
          const QPointF centre = QPointF(rect.topLeft()) + QPointF(rect.width(), rect.height()) * (63.5 / 128.0);
          const QRgb seen = picture.pixel(centre.toPoint());
          // Brighter in the disc's own channels than the black around it.
          using TChannel = int (*)(QRgb);
          for (const TChannel channel : {TChannel{qRed}, TChannel{qGreen}, TChannel{qBlue}}) {
            if (channel(disc) == 0xFF) {
              EXPECT_GT(channel(seen), 0x50) << f << ',' << p << ',' << c;
            }
          }
        }
  }
}

TEST(ReadableNetTest, CentredGeometryKeepsWholeCellsAndPicksLikeThePicture) {
  struct TCase {
    QSize View;
    int FaceSide;
    QPoint Origin;
  } const cases[] = {
      {{800, 600}, 200, {0, 0}},
      {{1000, 600}, 200, {100, 0}},  // wider: centred across
      {{803, 700}, 200, {1, 50}},    // taller: centred down
      {{130, 97}, 32, {1, 0}},       // side rounded down to a multiple of 4
      {{3, 3}, 0, {0, 0}},
  };
  for (const TCase& c : cases) {
    const TNetGeometry geometry = TNetGeometry::Centred(c.View);
    EXPECT_EQ(geometry.FaceSide, c.FaceSide) << c.View.width() << 'x' << c.View.height();
    if (c.FaceSide > 0) {
      EXPECT_EQ(geometry.Origin, c.Origin) << c.View.width() << 'x' << c.View.height();
    }
  }
  // Each cell's rectangle is where picking finds that cell, and the picking
  // is the cell tree's net picking, point for point.
  const TCubeLife cube(1);
  const TNetGeometry geometry = TNetGeometry::Centred({1000, 700});
  const auto treeCell = [&](QPoint aPoint) -> const TCubeCell* {
    const auto cell = geometry.CellAt(aPoint);
    if (!cell) return nullptr;
    return cube.GetCell(cell->Face, PanelOf(4, cell->Row, cell->Column), CellInPanel(4, cell->Row, cell->Column));
  };
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c) {
        const QRect rect = geometry.CellRect(f, p, c);
        for (const QPoint corner : {rect.topLeft(), rect.bottomRight()})
          EXPECT_EQ(treeCell(corner), cube.GetCell(f, p, c));
        EXPECT_NE(treeCell(rect.bottomRight() + QPoint(1, 1)), cube.GetCell(f, p, c));
      }
  for (int y = -2; y < 700; y += 3)
    for (int x = -2; x < 1000; x += 7) {
      const QPoint point(x, y);
      EXPECT_EQ(treeCell(point), cube.MouseToCell(x - geometry.Origin.x(), y - geometry.Origin.y(),
                                                  geometry.PictureBounds()))
          << x << ", " << y;
    }
}

// At any size the centred net has whole-pixel cells where a pixel a cell
// fits, and each cell's rectangle holds exactly the view's points that pick
// it.
TEST(ReadableNetTest, CentredNetOfAnySizePicksItsCellRectangles) {
  struct TCase {
    QSize View;
    int CubeSize;
    int FaceSide;
    QPoint Origin;
  } const cases[] = {
      {{1000, 700}, 6, 228, {44, 8}},   // 232 rounded down to a multiple of 6
      {{1000, 700}, 64, 192, {116, 62}},
      {{300, 250}, 16, 64, {22, 29}},
      {{300, 250}, 256, 74, {2, 14}},   // cells under a pixel: the even side
      {{61, 40}, 64, 12, {6, 2}},
      {{15, 20}, 64, 0, {0, 0}},        // not even 4 pixels a face
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.View.width() << 'x' << c.View.height() << " size " << c.CubeSize);
    const TNetGeometry geometry = TNetGeometry::Centred(c.View, c.CubeSize);
    EXPECT_EQ(geometry.FaceSide, c.FaceSide);
    if (c.FaceSide == 0) continue;
    EXPECT_EQ(geometry.Origin, c.Origin);
    EXPECT_EQ(geometry.CubeSize, c.CubeSize);
    long long picked = 0;
    for (int y = -1; y <= c.View.height(); ++y)
      for (int x = -1; x <= c.View.width(); ++x) {
        const auto cell = geometry.CellAt({x, y});
        if (!cell) continue;
        ++picked;
        ASSERT_TRUE(geometry.CellRect(*cell).contains(x, y)) << x << ',' << y;
      }
    long long area = 0;
    for (std::int64_t k = 0; k < CellCount(c.CubeSize); ++k) {
      const QRect rect = geometry.CellRect(AddressOf(c.CubeSize, k));
      area += static_cast<long long>(rect.width()) * rect.height();
    }
    EXPECT_EQ(area, picked);
  }
}

TEST(PaletteTest, PaintsTheLayersInThePalettesColours) {
  struct TCase {
    TPalette Palette;
    int State;
    QRgb Disc;
  } const cases[] = {
      {TPalette::Standard, 1, 0xFF00FF00},    {TPalette::Standard, 2, 0xFFFF0000},
      {TPalette::Standard, 3, 0xFFFFFF00},    {TPalette::Standard, 0, 0xFF252525},
      {TPalette::ColourBlind, 1, 0xFF0072B2}, {TPalette::ColourBlind, 2, 0xFFE69F00},
      {TPalette::ColourBlind, 3, 0xFFFFFFFF}, {TPalette::ColourBlind, 0, 0xFF252525},
  };
  for (const TCase& c : cases) {
    TCubeLife cube(1);
    cube.GetCell(0, 0, 0)->SetState(c.State);
    TCubePainter painter(cube);
    // A face painted in the other palette first: changing the palette must
    // not leave the pictures rendered for it on the canvas.
    QImage face(512, 512, QImage::Format_ARGB32_Premultiplied);
    painter.SetPalette(c.Palette == TPalette::Standard ? TPalette::ColourBlind : TPalette::Standard);
    painter.PaintFaceOn(0, face, TRect{0, 0, 512, 512});
    painter.SetPalette(c.Palette);
    painter.PaintFaceOn(0, face, TRect{0, 0, 512, 512});
    EXPECT_EQ(face.pixel(63, 63), c.Disc) << static_cast<int>(c.Palette) << ' ' << c.State;
    EXPECT_EQ(DiscColoursOf(c.Palette, c.State).Disc, c.Disc);
    EXPECT_NE(OutlineColour, c.Disc);
  }
}

TEST(NeighbourOutlineTest, FaceOutlinesAreTheCellAndItsNeighbourList) {
  const TCubeLife cube(1);
  for (const int side : {512, 100}) {
    for (const auto& [f, p, c] : {std::array{0, 1, 1} /* a corner: 7 neighbours on three faces */,
                                  std::array{2, 3, 0} /* 8 on one face */}) {
      SCOPED_TRACE(::testing::Message() << side << ": " << f << ',' << p << ',' << c);
      const TCubeCell& cell = *cube.GetCell(f, p, c);
      const auto outlines = NeighbourFaceOutlines(4, AddressOfCell(f, p, c), side);
      ASSERT_EQ(outlines.size(), static_cast<std::size_t>(cell.NeighbourCount()) + 1);
      std::set<const TCubeCell*> expected;
      for (int i = 0; i < cell.NeighbourCount(); ++i) expected.insert(cell.Neighbour(i));
      std::set<const TCubeCell*> found;
      for (std::size_t i = 0; i < outlines.size(); ++i) {
        EXPECT_EQ(outlines[i].Centre, i == 0);
        // The rectangle is where face picking finds the cell: the cell
        // first, then each of its neighbours once.
        const QPoint centre = outlines[i].Rect.center();
        const TCubeCell* picked =
            cube.MouseToFaceCell(outlines[i].Face, centre.x(), centre.y(), TRect{0, 0, side, side});
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(outlines[i].Rect.size(), QSize(side / 4, side / 4));
        if (i == 0)
          EXPECT_EQ(picked, &cell);
        else
          found.insert(picked);
      }
      EXPECT_EQ(found, expected);
    }
  }
}

// On a face's overlay the outlines of that face's cells appear, and no other.
TEST(NeighbourOutlineTest, FaceOverlayShowsOnlyThatFacesOutlines) {
  const TCubeLife cube(1);
  const TCubeCell& cell = *cube.GetCell(0, 1, 1);
  const auto outlines = NeighbourFaceOutlines(4, AddressOfCell(0, 1, 1), 512);
  for (int face = 0; face < FaceCountOfCube; ++face) {
    QImage overlay(512, 512, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::transparent);
    QPainter painter(&overlay);
    PaintFaceOutlines(painter, face, outlines);
    painter.end();
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c) {
        const TCubeCell* here = cube.GetCell(face, p, c);
        const bool expected = here == &cell || [&] {
          for (int i = 0; i < cell.NeighbourCount(); ++i)
            if (cell.Neighbour(i) == here) return true;
          return false;
        }();
        const QRect square(128 * (2 * (p % 2) + c % 2), 128 * (2 * (p / 2) + c / 2), 128, 128);
        bool drawn = false;
        for (int y = square.top(); y <= square.bottom(); ++y)
          for (int x = square.left(); x <= square.right(); ++x) drawn |= overlay.pixel(x, y) == OutlineColour;
        EXPECT_EQ(drawn, expected) << face << ',' << p << ',' << c;
      }
  }
}

}  // namespace
}  // namespace tevix
