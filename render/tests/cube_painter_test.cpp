#include "render/cube_painter.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace tevix {
namespace {

constexpr QRgb Sentinel = 0xFF123456;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Grey = 0xFF808080;
constexpr QRgb Ring = 0xFF404040;
constexpr std::array<QRgb, 4> DiscByState{0xFF252525, 0xFF00FF00, 0xFFFF0000, 0xFFFFFF00};

// Corner colours of the test background, as loaded: top-left, top-right,
// bottom-left, bottom-right; and where each lands after a clockwise turn.
constexpr std::array<QRgb, 4> Corners{0xFFFF8000, 0xFF0080FF, 0xFF8000FF, 0xFF00C0C0};
constexpr std::array<QRgb, 4> TurnedCorners{Corners[2], Corners[0], Corners[3], Corners[1]};
constexpr std::array<QRgb, 4> OtherCorners{0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};

QImage Canvas(int aWidth, int aHeight) {
  QImage image(aWidth, aHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor::fromRgba(Sentinel));
  return image;
}

// A 4x4 image of four 2x2 quadrants, so that smooth scaling keeps each
// quadrant's colour pure over a quarter of the target less a seam.
void WriteBackground(const QString& aPath, const std::array<QRgb, 4>& aCorners) {
  QImage image(4, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) image.setPixel(x, y, aCorners[static_cast<std::size_t>(x / 2 + 2 * (y / 2))]);
  ASSERT_TRUE(image.save(aPath, "BMP"));
}

void WriteBytes(const QString& aPath, const QByteArray& aBytes) {
  QFile file(aPath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(aBytes);
}

bool NearColour(QRgb aPixel, QRgb aColour, int aTolerance) {
  return std::abs(qRed(aPixel) - qRed(aColour)) <= aTolerance &&
         std::abs(qGreen(aPixel) - qGreen(aColour)) <= aTolerance &&
         std::abs(qBlue(aPixel) - qBlue(aColour)) <= aTolerance;
}

// Pixels close to aColour in the box of half side aRadius around a point.
int CountNear(const QImage& anImage, int aCx, int aCy, int aRadius, QRgb aColour) {
  int count = 0;
  for (int y = aCy - aRadius; y <= aCy + aRadius; ++y)
    for (int x = aCx - aRadius; x <= aCx + aRadius; ++x)
      if (NearColour(anImage.pixel(x, y), aColour, 48)) ++count;
  return count;
}

bool FontIsServed() {
  const QString family = QFontInfo(QFont(QStringLiteral("Arial"))).family();
  return family.contains(QStringLiteral("Liberation")) || family.contains(QStringLiteral("Arial"));
}

// Top-left pixel of the quarter of cell c of panel j on a 512 x 512 face.
QPoint CellOrigin(int aPanel, int aCell) {
  return {256 * (aPanel % 2) + 128 * (aCell % 2), 256 * (aPanel / 2) + 128 * (aCell / 2)};
}

class FacePainting : public ::testing::Test {
 protected:
  void PaintFace(int aFace) { fPainter.PaintFaceOn(aFace, fCanvas, TRect{0, 0, 512, 512}); }
  [[nodiscard]] QRgb At(int anX, int anY) const { return fCanvas.pixel(anX, anY); }

  TCubeLife fCube{2};
  TCubePainter fPainter{fCube};
  QImage fCanvas = Canvas(512, 512);
};

// Disc centres sit on the pixel whose centre is the disc's, 63.5 into the
// quarter; the ring is 4 pixels wide from radius 13.5 out; black around it.
TEST_F(FacePainting, DiscRingAndBackgroundFollowTheLayers) {
  for (int j = 0; j < 4; ++j)
    for (int c = 0; c < 4; ++c) fCube.GetCell(1, j, c)->SetState((j + c) % 4);
  PaintFace(1);
  for (int j = 0; j < 4; ++j)
    for (int c = 0; c < 4; ++c) {
      SCOPED_TRACE(::testing::Message() << "panel " << j << " cell " << c);
      const QPoint o = CellOrigin(j, c);
      EXPECT_EQ(At(o.x() + 63, o.y() + 63), DiscByState[static_cast<std::size_t>((j + c) % 4)]);
      EXPECT_EQ(At(o.x() + 63 + 12, o.y() + 63), DiscByState[static_cast<std::size_t>((j + c) % 4)]);
      EXPECT_EQ(At(o.x() + 63 + 15, o.y() + 63), Ring);
      EXPECT_EQ(At(o.x() + 63, o.y() + 63 - 15), Ring);
      EXPECT_EQ(At(o.x() + 63 + 20, o.y() + 63), Black);
      EXPECT_EQ(At(o.x() + 20, o.y() + 100), Black);
    }
}

// The frame of each cell quarter is the border of its pixels 1 to 127; the
// quarter's first row and column stay black.
TEST_F(FacePainting, GreyFrameOnEveryCellQuarter) {
  struct TPlace {
    int Dx, Dy;
    QRgb Colour;
  };
  constexpr TPlace places[] = {
      {1, 1, Grey},     {1, 64, Grey},    {1, 127, Grey},  {64, 1, Grey},    {127, 1, Grey},
      {127, 64, Grey},  {127, 127, Grey}, {64, 127, Grey}, {0, 0, Black},    {0, 64, Black},
      {64, 0, Black},   {2, 64, Black},   {64, 2, Black},  {126, 64, Black}, {64, 126, Black},
      {126, 126, Black}};
  PaintFace(0);
  for (int j = 0; j < 4; ++j)
    for (int c = 0; c < 4; ++c) {
      const QPoint o = CellOrigin(j, c);
      for (const TPlace& place : places)
        EXPECT_EQ(At(o.x() + place.Dx, o.y() + place.Dy), place.Colour)
            << "panel " << j << " cell " << c << " at +" << place.Dx << ",+" << place.Dy;
    }
}

TEST_F(FacePainting, DigitsOfCellsPanelsAndFaceInTheirColours) {
  if (!FontIsServed()) GTEST_SKIP() << "no Arial or Liberation Sans font";
  struct TPlace {
    int X, Y;
    QRgb Text;
  };
  std::vector<TPlace> places;
  for (int j = 0; j < 4; ++j)
    for (int c = 0; c < 4; ++c) {
      const int state = (j + 2 * c) % 4;
      fCube.GetCell(3, j, c)->SetState(state);
      const QPoint o = CellOrigin(j, c);
      places.push_back({o.x() + 63, o.y() + 63, state % 2 == 1 ? Black : White});
    }
  for (const QPoint at : {QPoint(128, 128), QPoint(384, 128), QPoint(128, 384), QPoint(384, 384), QPoint(256, 256)})
    places.push_back({at.x(), at.y(), White});

  for (const bool numbers : {false, true}) {
    fCube.SetShowNumbers(numbers);
    PaintFace(3);
    for (const TPlace& place : places) {
      const int count = CountNear(fCanvas, place.X, place.Y, 8, place.Text);
      if (numbers)
        EXPECT_GE(count, 5) << "no digit at " << place.X << "," << place.Y;
      else
        EXPECT_EQ(count, 0) << "text at " << place.X << "," << place.Y;
    }
  }
}

TEST_F(FacePainting, OddWidthLeavesLastRowAndColumn) {
  fCanvas = Canvas(513, 513);
  fPainter.PaintFaceOn(0, fCanvas, TRect{0, 0, 513, 513});
  for (int i = 0; i < 513; ++i) {
    ASSERT_EQ(At(512, i), Sentinel) << "row " << i;
    ASSERT_EQ(At(i, 512), Sentinel) << "column " << i;
  }
  EXPECT_EQ(At(511, 511), Grey);
}

TEST_F(FacePainting, OutOfRangeFaceOrNullCanvasPaintNothing) {
  const QImage before = fCanvas;
  PaintFace(6);
  PaintFace(-1);
  EXPECT_EQ(fCanvas, before);
  QImage null;
  fPainter.PaintFaceOn(0, null, TRect{0, 0, 512, 512});
  fPainter.PaintOn(nullptr, TRect{0, 0, 800, 600});
  EXPECT_TRUE(null.isNull());
}

// Net squares compared with faces painted on their own; the rest untouched.
TEST(NetPainting, PlacedFromTheOriginAndNarrowedToFourByThree) {
  constexpr TRect bounds[] = {{0, 0, 800, 600}, {0, 0, 1000, 600}, {0, 0, 800, 800}, {100, 50, 900, 650}};
  TCubeLife cube(2);
  cube.SetShowNumbers(true);
  TCubePainter painter(cube);
  std::array<QImage, 6> faces;
  for (int k = 0; k < 6; ++k) {
    faces[static_cast<std::size_t>(k)] = Canvas(200, 200);
    painter.PaintFaceOn(k, faces[static_cast<std::size_t>(k)], TRect{0, 0, 200, 200});
  }
  const QImage blank = Canvas(200, 200);
  for (const TRect& b : bounds) {
    SCOPED_TRACE(::testing::Message() << b.Left << "," << b.Top << "," << b.Right << "," << b.Bottom);
    QImage net = Canvas(1000, 800);
    painter.PaintOn(&net, b);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 5; ++c) {
        const auto face = std::find_if(NetPositions.begin(), NetPositions.end(),
                                       [&](const TNetPosition& at) { return at.Column == c && at.Row == r; });
        const QImage& expected =
            face == NetPositions.end() ? blank : faces[static_cast<std::size_t>(face - NetPositions.begin())];
        EXPECT_EQ(net.copy(c * 200, r * 200, 200, 200), expected) << "net square " << c << "," << r;
      }
  }
  QImage net = Canvas(1000, 800);
  painter.PaintOn(&net, TRect{0, 0, 0, 600});
  painter.PaintOn(&net, TRect{0, 0, 800, 0});
  EXPECT_EQ(net, Canvas(1000, 800));
}

class BackgroundPainting : public FacePainting {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fFolder.isValid());
    fCube.SetOnGetbackgroundName([this](TCubeLife* aSender) {
      EXPECT_EQ(aSender, &fCube);
      return fPath.toStdString();
    });
  }
  [[nodiscard]] bool AllPanelsHaveBackground(bool aHave) const {
    for (int f = 0; f < 6; ++f)
      for (int p = 0; p < 4; ++p)
        if (fPainter.HasBackground(f, p) != aHave) return false;
    return true;
  }
  void PaintAll() {
    for (int f = 0; f < 6; ++f) PaintFace(f);
  }
  // Near the four corners of each panel, and on cell 0's frame line.
  void ExpectBackground(const std::array<QRgb, 4>& aCorners) const {
    for (int j = 0; j < 4; ++j) {
      const int px = 256 * (j % 2);
      const int py = 256 * (j / 2);
      EXPECT_EQ(At(px + 20, py + 20), aCorners[0]) << "panel " << j;
      EXPECT_EQ(At(px + 235, py + 20), aCorners[1]) << "panel " << j;
      EXPECT_EQ(At(px + 20, py + 235), aCorners[2]) << "panel " << j;
      EXPECT_EQ(At(px + 235, py + 235), aCorners[3]) << "panel " << j;
      EXPECT_EQ(At(px + 1, py + 40), aCorners[0]) << "panel " << j;
    }
  }
  void ExpectBlackCells() const {
    EXPECT_EQ(At(20, 20), Black);
    EXPECT_EQ(At(1, 40), Grey);
  }

  QTemporaryDir fFolder;
  QString fPath = fFolder.filePath(QStringLiteral("back.bmp"));
};

TEST_F(BackgroundPainting, ShowsTheImageTurnedOnFacesTwoAndFour) {
  WriteBackground(fPath, Corners);
  for (int f = 0; f < 6; ++f) {
    SCOPED_TRACE(::testing::Message() << "face " << f);
    fCube.GetCell(f, 0, 0)->SetAlive(true);
    PaintFace(f);
    ExpectBackground(f == 2 || f == 4 ? TurnedCorners : Corners);
    EXPECT_EQ(At(63, 63), DiscByState[1]);
    EXPECT_EQ(At(63 + 15, 63), Ring);
  }
  EXPECT_TRUE(AllPanelsHaveBackground(true));
}

TEST_F(BackgroundPainting, ReleasedWhenTheFileGoesAndLoadedWhenItComesBack) {
  WriteBackground(fPath, Corners);
  PaintAll();
  ExpectBackground(Corners);
  EXPECT_TRUE(AllPanelsHaveBackground(true));

  // A loaded background is not read again.
  WriteBackground(fPath, OtherCorners);
  PaintFace(0);
  ExpectBackground(Corners);

  ASSERT_TRUE(QFile::remove(fPath));
  PaintAll();
  EXPECT_TRUE(AllPanelsHaveBackground(false));
  ExpectBlackCells();

  WriteBackground(fPath, OtherCorners);
  PaintFace(0);
  ExpectBackground(OtherCorners);
  EXPECT_TRUE(fPainter.HasBackground(0, 3));
  EXPECT_FALSE(fPainter.HasBackground(1, 0));
}

TEST_F(BackgroundPainting, NoFileNoFolderNoName) {
  const QString names[] = {QString(), fFolder.filePath(QStringLiteral("missing.bmp")), fFolder.path()};
  for (const QString& name : names) {
    fPath = name;
    PaintFace(0);
    ExpectBlackCells();
    EXPECT_FALSE(fPainter.HasBackground(0, 0)) << name.toStdString();
  }
}

TEST_F(BackgroundPainting, FollowsLinks) {
  const QString target = fFolder.filePath(QStringLiteral("real.bmp"));
  WriteBackground(target, Corners);
  ASSERT_TRUE(QFile::link(target, fPath));
  PaintFace(0);
  ExpectBackground(Corners);
  ASSERT_TRUE(QFile::remove(target));
  PaintFace(0);
  ExpectBlackCells();
}

// An undecodable file throws once; painting then goes on without it until
// the file changes or disappears.
TEST_F(BackgroundPainting, UndecodableFileThrowsOnceThenPaintsWithout) {
  const std::string message = "Loading bitmap failed (" + fPath.toStdString() + ").";
  const auto expectThrow = [&] {
    try {
      PaintFace(0);
      ADD_FAILURE() << "no error";
    } catch (const EBitmapLoadError& error) {
      EXPECT_EQ(std::string(error.what()), message);
      EXPECT_EQ(error.FileName(), fPath.toStdString());
    }
  };
  WriteBytes(fPath, "not a picture");
  expectThrow();
  EXPECT_TRUE(AllPanelsHaveBackground(false));
  for (int i = 0; i < 2; ++i) {
    EXPECT_NO_THROW(PaintAll());
    ExpectBlackCells();
  }

  WriteBytes(fPath, "still not a picture");
  expectThrow();
  EXPECT_NO_THROW(PaintFace(0));

  ASSERT_TRUE(QFile::remove(fPath));
  PaintFace(0);
  WriteBytes(fPath, "still not a picture");
  expectThrow();

  WriteBackground(fPath, Corners);
  PaintFace(0);
  ExpectBackground(Corners);
}

}  // namespace
}  // namespace tevix
