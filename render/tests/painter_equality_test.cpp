// TCubePainter paints faces from rendered sprites and redraws only what
// changed on a canvas that still holds its picture. Whatever happens between
// paints, its pictures must be those of the baseline painter, which composes
// every face afresh, within 2 per channel.

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "bench/baseline/baseline_painter.h"
#include "render/cube_painter.h"
#include "engine/cube/start_up.h"

namespace tevix {
namespace {

constexpr int Tolerance = 2;
constexpr QRgb Unpainted = 0xFF123456;

QImage FormatCanvas(int aWidth, int aHeight, QImage::Format aFormat = QImage::Format_ARGB32_Premultiplied) {
  QImage image(aWidth, aHeight, aFormat);
  image.fill(QColor::fromRgba(Unpainted));
  return image;
}

// Empty when the pictures agree within the tolerance, else where and how.
std::string Difference(const QImage& aProduction, const QImage& aBaseline) {
  if (aProduction.size() != aBaseline.size()) return "sizes differ";
  int count = 0;
  std::string first;
  for (int y = 0; y < aBaseline.height(); ++y)
    for (int x = 0; x < aBaseline.width(); ++x) {
      const QRgb a = aProduction.pixel(x, y);
      const QRgb b = aBaseline.pixel(x, y);
      const int worst = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
      if (worst <= Tolerance) continue;
      if (count++ == 0)
        first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " + QString::number(a, 16).toStdString() +
                " against " + QString::number(b, 16).toStdString();
    }
  return count == 0 ? std::string() : std::to_string(count) + " pixels differ, first " + first;
}

// A background with colour everywhere; with anAlpha below 255, seen through.
void WriteBackground(const QString& aPath, int anAlpha = 255) {
  QImage image(64, 48, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgba(4 * x, 5 * y, 255 - 3 * x, anAlpha));
  ASSERT_TRUE(image.save(aPath, anAlpha == 255 ? "BMP" : "PNG"));
}

enum class TNumbers { Off, On, Mixed };

// The cube at one step of a run of paints; each step changes some cells and,
// with mixed numbers, which faces, panels and cells show theirs.
void SetStep(TCubeLife& aCube, int aStep, TNumbers aNumbers) {
  std::uint32_t seed = 2654435761U * static_cast<std::uint32_t>(aStep + 1);
  const auto next = [&seed] { return (seed = seed * 1664525U + 1013904223U) >> 16; };
  switch (aStep % 5) {
    case 0:
      aCube.SetPattern(StartUpPattern);
      break;
    case 1:
    case 2:  // a few cells more than the step before
      for (int k = 0; k < (aStep % 5 == 1 ? CellCountOfCube : 5); ++k)
        aCube.GetCell(static_cast<int>(next() % 6), static_cast<int>(next() % 4), static_cast<int>(next() % 4))
            ->SetState(static_cast<int>(next() % 4));
      break;
    case 3:
      for (int f = 0; f < FaceCountOfCube; ++f)
        for (int p = 0; p < PanelsPerFace; ++p)
          for (int c = 0; c < CellsPerPanel; ++c) aCube.GetCell(f, p, c)->SetState(3);
      break;
    default:
      aCube.Clear();
  }
  for (int f = 0; f < FaceCountOfCube; ++f) {
    TCubeFace& face = *aCube.GetFace(f);
    face.SetShowNumbers(aNumbers == TNumbers::On || (aNumbers == TNumbers::Mixed && (f + aStep) % 2 == 0));
    if (aNumbers != TNumbers::Mixed) continue;
    for (int p = 0; p < PanelsPerFace; ++p) {
      if (next() % 3 == 0) face.GetPanel(p)->SetShowNumbers(next() % 2 == 0);
      for (int c = 0; c < CellsPerPanel; ++c)
        if (next() % 4 == 0) face.GetCell(p, c)->SetShowNumbers(next() % 2 == 0);
    }
  }
}

// One cube painted by both painters into canvases of their own.
class PainterPair {
 public:
  PainterPair() {
    fCube.SetOnGetbackgroundName([this](TCubeLife*) { return fBackground.toStdString(); });
  }

  [[nodiscard]] std::string PaintFace(int aFace, QImage& aProduction, QImage& aBaseline, const TRect& aBounds) {
    fProduction.PaintFaceOn(aFace, aProduction, aBounds);
    fBaseline.PaintFaceOn(aFace, aBaseline, aBounds);
    return Difference(aProduction, aBaseline);
  }

  TCubeLife fCube{2};
  QString fBackground;
  TCubePainter fProduction{fCube};
  TBaselinePainter fBaseline{fCube};
};

struct TLookCase {
  const char* Name;
  int Width;
  int Height;
  TRect Bounds;
  bool Background;
  TNumbers Numbers;
};

void PrintTo(const TLookCase& aCase, std::ostream* anOut) { *anOut << aCase.Name; }

class PainterEquality : public ::testing::TestWithParam<TLookCase> {};

// Faces 0 and 2 (the background plain and turned) over a run of steps into
// the same canvases, so that later paints redraw only what changed.
TEST_P(PainterEquality, FacesOverARunOfSteps) {
  const TLookCase& look = GetParam();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  PainterPair pair;
  if (look.Background) {
    pair.fBackground = folder.filePath(QStringLiteral("back.bmp"));
    WriteBackground(pair.fBackground);
  }
  std::array<QImage, 2> production{FormatCanvas(look.Width, look.Height), FormatCanvas(look.Width, look.Height)};
  std::array<QImage, 2> baseline = production;
  for (int step = 0; step < 10; ++step) {
    SetStep(pair.fCube, step, look.Numbers);
    for (int k = 0; k < 2; ++k) {
      const auto at = static_cast<std::size_t>(k);
      EXPECT_EQ(pair.PaintFace(2 * k, production[at], baseline[at], look.Bounds), "")
          << "face " << 2 * k << ", step " << step;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndLooks, PainterEquality,
    ::testing::Values(
        TLookCase{"Window", 512, 512, {0, 0, 512, 512}, false, TNumbers::Off},
        TLookCase{"WindowNumbers", 512, 512, {0, 0, 512, 512}, false, TNumbers::On},
        TLookCase{"WindowMixedNumbers", 512, 512, {0, 0, 512, 512}, false, TNumbers::Mixed},
        TLookCase{"WindowBackground", 512, 512, {0, 0, 512, 512}, true, TNumbers::Mixed},
        // The last row and column stay as they were.
        TLookCase{"OddWidth", 513, 513, {0, 0, 513, 513}, true, TNumbers::Mixed},
        // Odd panels: a row and a column between the cells stay as they were.
        TLookCase{"OddPanels", 514, 514, {0, 0, 514, 514}, false, TNumbers::Mixed},
        // The face digit lands on that column again at every paint.
        TLookCase{"OddPanelsNumbers", 514, 514, {0, 0, 514, 514}, false, TNumbers::On},
        TLookCase{"OddPanelsBackground", 514, 514, {0, 0, 514, 514}, true, TNumbers::Mixed},
        // Discs of a few pixels under digits that reach past them.
        TLookCase{"TinyDiscs", 420, 420, {0, 0, 420, 420}, true, TNumbers::Mixed},
        TLookCase{"NoDiscs", 150, 150, {0, 0, 150, 150}, true, TNumbers::Mixed},
        // Digits wider than the cells.
        TLookCase{"Tiny", 37, 37, {0, 0, 37, 37}, false, TNumbers::Mixed},
        // Bounds larger than the canvas, and the face digit off centre.
        TLookCase{"BoundsPastTheCanvas", 300, 280, {0, 0, 512, 512}, true, TNumbers::On},
        TLookCase{"TallBounds", 512, 700, {0, 0, 512, 700}, false, TNumbers::On}),
    [](const ::testing::TestParamInfo<TLookCase>& anInfo) { return std::string(anInfo.param.Name); });

class PainterPairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fFolder.isValid());
    fPair.fBackground = fFolder.filePath(QStringLiteral("back.bmp"));
    fPair.fCube.SetPattern(StartUpPattern);
    fPair.fCube.SetShowNumbers(true);
  }
  std::string PaintFace(int aFace) { return fPair.PaintFace(aFace, fProduction, fBaseline, Bounds); }

  static constexpr TRect Bounds{0, 0, 512, 512};
  QTemporaryDir fFolder;
  PainterPair fPair;
  QImage fProduction = FormatCanvas(512, 512);
  QImage fBaseline = FormatCanvas(512, 512);
};

// Whatever touches the canvas between paints, the next paint sees it.
TEST_F(PainterPairTest, CanvasChangedBetweenPaints) {
  WriteBackground(fPair.fBackground);
  ASSERT_EQ(PaintFace(0), "");
  for (QImage* canvas : {&fProduction, &fBaseline}) {
    QPainter painter(canvas);
    painter.fillRect(100, 100, 300, 40, Qt::magenta);
  }
  EXPECT_EQ(PaintFace(0), "") << "drawn over";

  fProduction.setPixel(60, 60, 0xFF00FFFF);
  fBaseline.setPixel(60, 60, 0xFF00FFFF);
  EXPECT_EQ(PaintFace(0), "") << "one pixel set";

  EXPECT_EQ(PaintFace(1), "") << "another face into the same canvas";
  EXPECT_EQ(PaintFace(0), "") << "and back";

  QImage other = FormatCanvas(512, 512);
  fPair.fProduction.PaintFaceOn(0, other, Bounds);
  fPair.fCube.GetCell(0, 1, 1)->SetState(2);
  EXPECT_EQ(PaintFace(0), "") << "face painted into another canvas in between";

  ASSERT_TRUE(QFile::remove(fPair.fBackground));
  EXPECT_EQ(PaintFace(0), "") << "background gone";
  WriteBackground(fPair.fBackground);
  EXPECT_EQ(PaintFace(0), "") << "background back";
}

// Drawing through a painter that was open on the canvas before a paint
// leaves the canvas's cacheKey alone; the next paint must see it all the
// same, whether that painter has ended by then or is still open. The baseline
// gets the same drawing through a painter of its own.
TEST_F(PainterPairTest, CanvasDrawnThroughAPainterOpenBeforeThePaint) {
  for (const bool endedBeforeTheNextPaint : {true, false}) {
    SCOPED_TRACE(endedBeforeTheNextPaint ? "ended before the next paint" : "still open at the next paint");
    auto open = std::make_unique<QPainter>(&fProduction);
    ASSERT_EQ(PaintFace(0), "");
    open->fillRect(100, 100, 300, 40, Qt::magenta);
    QPainter(&fBaseline).fillRect(100, 100, 300, 40, Qt::magenta);
    if (endedBeforeTheNextPaint) open.reset();
    EXPECT_EQ(PaintFace(0), "") << "nothing else changed";
    fPair.fCube.GetCell(0, 1, 1)->SetState(3);
    EXPECT_EQ(PaintFace(0), "") << "a cell changed";
  }
}

// A copy kept of the canvas, as the window keeps one for the 3D view, keeps
// the old picture; a repaint with nothing changed leaves the canvas alone,
// shared with the copy.
TEST_F(PainterPairTest, CopiesKeepTheirPicture) {
  ASSERT_EQ(PaintFace(3), "");
  const QImage kept = fProduction;
  const QImage keptPixels = kept.copy();
  ASSERT_EQ(PaintFace(3), "");
  EXPECT_EQ(fProduction.cacheKey(), kept.cacheKey()) << "an unchanged face was painted again";

  fPair.fCube.GetCell(3, 2, 0)->SetState(3);
  fPair.fCube.GetFace(3)->GetPanel(1)->SetShowNumbers(false);
  EXPECT_EQ(PaintFace(3), "");
  EXPECT_EQ(kept, keptPixels);
  EXPECT_NE(fProduction, kept);
}

// The plain composition, for what sprites cannot show: canvases of another
// format, and a background with transparent parts (the panel painted before
// shows through it).
TEST_F(PainterPairTest, PlainWayForOtherCanvasesAndSeeThroughBackgrounds) {
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
    fProduction = FormatCanvas(512, 512, format);
    fBaseline = FormatCanvas(512, 512, format);
    EXPECT_EQ(PaintFace(1), "") << "format " << format;
  }
  fProduction = FormatCanvas(512, 512);
  fBaseline = FormatCanvas(512, 512);
  fPair.fBackground = fFolder.filePath(QStringLiteral("back.png"));
  WriteBackground(fPair.fBackground, 128);
  for (int step = 0; step < 3; ++step) {
    SetStep(fPair.fCube, step, TNumbers::Mixed);
    EXPECT_EQ(PaintFace(2), "") << "step " << step;
  }
}

// A name chain that names the file for panels 0 and 1 only: with odd
// panels the background before shows in a panel without one.
TEST_F(PainterPairTest, BackgroundOnSomePanelsOnly) {
  WriteBackground(fPair.fBackground);
  int asked = 0;
  fPair.fCube.SetOnGetbackgroundName(
      [&](TCubeLife*) { return asked++ % 4 < 2 ? fPair.fBackground.toStdString() : std::string(); });
  for (const int side : {512, 514}) {
    fProduction = FormatCanvas(side, side);
    fBaseline = FormatCanvas(side, side);
    for (int step = 0; step < 3; ++step) {
      SetStep(fPair.fCube, step, TNumbers::Mixed);
      EXPECT_EQ(fPair.PaintFace(4, fProduction, fBaseline, TRect{0, 0, side, side}), "")
          << "side " << side << ", step " << step;
    }
  }
}

TEST(NetEquality, NetsOfSeveralSizes) {
  constexpr TRect bounds[] = {{0, 0, 800, 600}, {0, 0, 1001, 751}, {0, 0, 430, 300}, {100, 50, 900, 650}};
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  PainterPair pair;
  pair.fBackground = folder.filePath(QStringLiteral("back.bmp"));
  WriteBackground(pair.fBackground);
  for (const TRect& b : bounds)
    for (int step = 0; step < 2; ++step) {
      SetStep(pair.fCube, step, TNumbers::Mixed);
      QImage production = FormatCanvas(1010, 760);
      QImage baseline = production;
      pair.fProduction.PaintOn(&production, b);
      pair.fBaseline.PaintOn(&baseline, b);
      EXPECT_EQ(Difference(production, baseline), "")
          << b.Left << "," << b.Top << "," << b.Right << "," << b.Bottom << ", step " << step;
    }
}

}  // namespace
}  // namespace tevix
