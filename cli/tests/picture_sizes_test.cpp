// paint, pick and gif at cube sizes other than 4, run in this process: the
// cells' colours where the net places them, picking against the painted
// picture and the net's placement, and the frames of a run.

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "engine/grid/cube_world.h"
#include "render/testing/gif_reading.h"
#include "render/grid_painter.h"
#include "engine/grid/grid_encoding.h"
#include "render/readable_net.h"
#include "engine/testing/test_support.h"

namespace tevix::cli {
namespace {

// Runs a command here; its standard output.
std::string OutputOf(const TCommand& aCommand, const std::vector<std::string>& anArgs) {
  const std::vector<std::string_view> views(anArgs.begin(), anArgs.end());
  std::ostringstream out;
  EXPECT_EQ(aCommand.Run(views, out), 0) << anArgs.front();
  return out.str();
}

class PictureSizesTest : public ::testing::Test {
 protected:
  std::string File(const char* aName) const { return FDir.filePath(QString::fromLatin1(aName)).toStdString(); }
  QImage Png(const char* aName) const {
    return QImage(QString::fromStdString(File(aName))).convertToFormat(QImage::Format_ARGB32);
  }
  QTemporaryDir FDir;
};

// Sampled pixels are sparser under the sanitizers: each pick is a run of the command.
constexpr int Sparser = testing::UnderSanitizers ? 3 : 1;

int StateOf(const TCubeGrid& aGrid, const TCellAddress& aCell) {
  return (aGrid.Green(aCell) ? 1 : 0) + (aGrid.Red(aCell) ? 2 : 0);
}

// Each cell's colour lies at the centre of the rectangle the net places it
// in: whole cells, cells under a pixel, both palettes.
TEST_F(PictureSizesTest, PaintShowsEachCellsColourWhereTheNetPlacesIt) {
  struct TCase {
    const char* Name;
    int Size;
    std::vector<std::string> Picture;
    TNetGeometry Geometry;
    TPalette Palette;
  } const cases[] = {
      {"cells of 10", 16, {"--net-cell-size", "10"}, {{0, 0}, 160, 16}, TPalette::Standard},
      {"centred", 16, {"--net", "700x500"}, TNetGeometry::Centred({700, 500}, 16), TPalette::ColourBlind},
      {"a pixel a cell", 64, {"--net-cell-size", "1"}, {{0, 0}, 64, 64}, TPalette::Standard},
      {"under a pixel", 64, {"--net", "200x150"}, TNetGeometry::Centred({200, 150}, 64), TPalette::Standard},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args{"--cube-size", std::to_string(c.Size), "--random", "0.4", "--seed", "2",
                                  "--png",       File("net.png")};
    args.insert(args.end(), c.Picture.begin(), c.Picture.end());
    if (c.Palette == TPalette::ColourBlind) args.emplace_back("--colour-blind");
    (void)OutputOf(PaintCommand, args);
    const QImage picture = Png("net.png");
    const TCubeGrid grid = RandomSoup(c.Size, 2, 0, 0.4);
    int seen = 0;
    for (std::int64_t k = 0; k < grid.CellCount(); k += 7) {
      const TCellAddress cell = AddressOf(c.Size, k);
      const QRect rect = c.Geometry.CellRect(cell);
      if (rect.isEmpty()) continue;
      ++seen;
      ASSERT_EQ(picture.pixel(rect.center()), DiscColoursOf(c.Palette, StateOf(grid, cell)).Disc)
          << cell.Face << ',' << cell.Row << ',' << cell.Column;
    }
    EXPECT_GT(seen, 0);
  }
}

// Picking names the cell painted at the pixel, as the net places it, in
// both address forms; the picture's pixels beside every cell pick none.
TEST_F(PictureSizesTest, PickFindsTheCellPaintedAtThePixel) {
  struct TCase {
    const char* Name;
    int Size;
    std::vector<std::string> Picture;
  } const cases[] = {
      {"net", 6, {"--net", "500x400"}},
      {"net of cells under a pixel", 64, {"--net", "250x190"}},
      {"net of cells 3", 16, {"--net-cell-size", "3"}},
      {"face with pixels left over", 6, {"--face", "5", "--size", "100"}},
  };
  TGridPainter painter;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> paint{"--cube-size", std::to_string(c.Size), "--random", "0.5", "--png", File("p.png")};
    paint.insert(paint.end(), c.Picture.begin(), c.Picture.end());
    (void)OutputOf(PaintCommand, paint);
    const QImage picture = Png("p.png");
    const TCubeGrid grid = RandomSoup(c.Size, 1, 0, 0.5);
    for (int y = 0; y < picture.height(); y += 7 * Sparser)
      for (int x = 0; x < picture.width(); x += 5 * Sparser) {
        std::vector<std::string> pick{"--cube-size", std::to_string(c.Size), "--x", std::to_string(x),
                                      "--y",         std::to_string(y)};
        pick.insert(pick.end(), c.Picture.begin(), c.Picture.end());
        const std::string panel = OutputOf(PickCommand, pick);
        pick.insert(pick.end(), {"--address", "grid"});
        const std::string address = OutputOf(PickCommand, pick);
        if (address == "none\n") {
          ASSERT_EQ(panel, address);
          ASSERT_EQ(qAlpha(picture.pixel(x, y)), 0) << x << ',' << y;
          continue;
        }
        TCellAddress cell;
        char comma = 0;
        std::istringstream(address) >> cell.Face >> comma >> cell.Row >> comma >> cell.Column;
        ASSERT_TRUE(IsInCube(c.Size, cell)) << address;
        ASSERT_EQ(panel, std::to_string(cell.Face) + ',' + std::to_string(PanelOf(c.Size, cell.Row, cell.Column)) +
                             ',' + std::to_string(CellInPanel(c.Size, cell.Row, cell.Column)) + '\n');
        // The picked cell's own picture, at the pixel's place in it.
        const int faceSide = c.Picture[0] == "--face" ? 100
                             : c.Picture[0] == "--net" ? TNetGeometry::Centred({picture.width(), picture.height()},
                                                                               c.Size).FaceSide
                                                       : c.Size * 3;
        QPoint faceAt;
        if (c.Picture[0] != "--face") {
          const TNetGeometry net = c.Picture[0] == "--net"
                                       ? TNetGeometry::Centred({picture.width(), picture.height()}, c.Size)
                                       : TNetGeometry{{0, 0}, faceSide, c.Size};
          ASSERT_EQ(net.CellAt({x, y}), cell);
          const TNetPosition at = NetPositions[static_cast<std::size_t>(cell.Face)];
          faceAt = net.Origin + QPoint(at.Column, at.Row) * faceSide;
        }
        const TPixelRect rect = CellPixels(c.Size, faceSide, cell.Row, cell.Column);
        const QImage& look = painter.CellPicture(CellSide(c.Size, faceSide), StateOf(grid, cell));
        ASSERT_EQ(picture.pixel(x, y), look.pixel(QPoint(x, y) - faceAt - QPoint(rect.Left, rect.Top)))
            << x << ',' << y << ": " << address;
      }
  }
}

// At size 4 the grid address is the one of the cell tree's cell picked.
TEST_F(PictureSizesTest, PickAtSizeFourGivesBothAddressesOfTheTreesCell) {
  for (const std::vector<std::string>& picture :
       {std::vector<std::string>{"--net", "800x600"}, {"--face", "3", "--size", "256"}, {"--net-cell-size", "9"}})
    for (int y = 1; y < 600; y += 53 * Sparser)
      for (int x = 2; x < 800; x += 97 * Sparser) {
        std::vector<std::string> pick{"--x", std::to_string(x), "--y", std::to_string(y)};
        pick.insert(pick.end(), picture.begin(), picture.end());
        const std::string panel = OutputOf(PickCommand, pick);
        pick.insert(pick.end(), {"--address", "grid"});
        const std::string grid = OutputOf(PickCommand, pick);
        if (panel == "none\n") {
          ASSERT_EQ(grid, panel);
          continue;
        }
        int f = 0, p = 0, c = 0;
        char comma = 0;
        std::istringstream(panel) >> f >> comma >> p >> comma >> c;
        const TCellAddress cell = AddressOfCell(f, p, c);
        ASSERT_EQ(grid, std::to_string(f) + ',' + std::to_string(cell.Row) + ',' + std::to_string(cell.Column) + '\n')
            << picture[0] << ' ' << x << ',' << y;
      }
}

// A run at size 8: a frame for the start and one after each step and undo,
// the first the painted picture of the start, the last the world's.
TEST_F(PictureSizesTest, GifFramesFollowTheRun) {
  const std::vector<std::string> start{"--cube-size", "8", "--random", "0.4", "--no-red", "--green",
                                       "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0"};
  std::vector<std::string> gif = start;
  gif.insert(gif.end(), {"--net-cell-size", "4", "--generations", "3", "--undo", "1", "--out", File("run.gif")});
  (void)OutputOf(GifCommand, gif);
  std::vector<std::string> paint = start;
  paint.insert(paint.end(), {"--net-cell-size", "4", "--png", File("start.png")});
  (void)OutputOf(PaintCommand, paint);
  paint.insert(paint.end(), {"--generations", "2", "--png", File("end.png")});
  (void)OutputOf(PaintCommand, paint);

  const auto frames = testing::ReadGif(QString::fromStdString(File("run.gif")));
  ASSERT_EQ(frames.size(), 5U);
  for (const auto& frame : frames) EXPECT_EQ(frame.Image.size(), QSize(4 * 8 * 4, 3 * 8 * 4));
  EXPECT_EQ(frames[0].Image, Png("start.png"));
  EXPECT_EQ(frames[4].Image, Png("end.png")) << "the undo goes back to generation 2";
  EXPECT_NE(frames[1].Image, frames[0].Image);
}

}  // namespace
}  // namespace tevix::cli
