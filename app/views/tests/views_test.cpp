// The window's views without a display (no GL here): the net stands in for
// the cube with a note, clicks on the net flip and undo like presses on the
// cube, hovering outlines a cell and its neighbours in both views but never
// in the pictures, the view and the palette are kept in the INI file, K
// repaints every picture in the other colours, P and G save what is shown.

#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>

#include <set>
#include <string>

#include "engine/cube/cube_state.h"
#include "formats/testing/folder_test.h"
#include "render/testing/gif_reading.h"
#include "app/workbench/gif_recorder.h"
#include "app/window/main_window.h"
#include "app/testing/window_probe.h"
#include "engine/testing/neighbour_table.h"
#include "app/views/scene_math.h"
#include "app/views/net_view.h"
#include "engine/testing/test_support.h"
#include "app/views/viewport3d.h"

namespace tevix {
namespace {

using testing::AddressOf;

class ViewsTest : public TFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FWindow = std::make_unique<TForm3DMain>(Path(QStringLiteral("tevix3d")));
    FWindow->OnReportError = [this](const QString& aMessage) { FErrors << aMessage; };
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
  }
  void TearDown() override { EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString(); }

  [[nodiscard]] TForm3DMain& W() const { return *FWindow; }
  [[nodiscard]] TNetView& Net() const { return Probe(*FWindow).NetView(); }
  [[nodiscard]] TCubeCell& Cell(std::string_view anAddress) const {
    return *testing::CellAt(*Probe(*FWindow).Cube(), anAddress);
  }
  [[nodiscard]] QPoint NetCentreOf(std::string_view anAddress) const {
    const TCubeCell& cell = Cell(anAddress);
    return Net().NetGeometry().CellRect(cell.Face(), cell.Panel(), cell.Cell()).center();
  }

  static void Mouse(QWidget* aView, QEvent::Type aType, QPointF aPoint, Qt::MouseButton aButton = Qt::LeftButton,
                    Qt::KeyboardModifiers aModifiers = Qt::NoModifier) {
    const Qt::MouseButtons held = aType == QEvent::MouseButtonPress ? Qt::MouseButtons(aButton) : Qt::NoButton;
    QMouseEvent event(aType, aPoint, aView->mapToGlobal(aPoint), aType == QEvent::MouseMove ? Qt::NoButton : aButton,
                      held, aModifiers);
    QCoreApplication::sendEvent(aView, &event);
  }
  void ClickNet(QPoint aPress, QPoint aRelease, Qt::MouseButton aButton = Qt::LeftButton,
                Qt::KeyboardModifiers aModifiers = Qt::NoModifier) {
    Mouse(&Net(), QEvent::MouseButtonPress, aPress, aButton, aModifiers);
    Mouse(&Net(), QEvent::MouseButtonRelease, aRelease, aButton, aModifiers);
  }

  // The cells outlined on the 3D view, found back through the face picking.
  [[nodiscard]] std::set<std::string> OutlinedOnCube(std::string* aCentre) const {
    std::set<std::string> cells;
    constexpr int side = FacePictureSize;
    for (const TFaceOutline& outline : Probe(W()).Viewport3D()->Outlines()) {
      const QPoint at = outline.Rect.center();
      const TCubeCell* cell = Probe(W()).Cube()->MouseToFaceCell(outline.Face, at.x(), at.y(), TRect{0, 0, side, side});
      EXPECT_NE(cell, nullptr);
      if (cell == nullptr) continue;
      cells.insert(AddressOf(*cell));
      if (outline.Centre) *aCentre = AddressOf(*cell);
    }
    return cells;
  }

  std::unique_ptr<TForm3DMain> FWindow;
  QStringList FErrors;
};

// The cell tree's address "f,p,c" of a cell of the cube of size 4.
std::string TreeAddress(const TCellAddress& aCell) {
  return std::to_string(aCell.Face) + ',' + std::to_string(PanelOf(4, aCell.Row, aCell.Column)) + ',' +
         std::to_string(CellInPanel(4, aCell.Row, aCell.Column));
}

std::set<std::string> Words(std::string_view aText) {
  std::set<std::string> words;
  std::size_t start = 0;
  while (start < aText.size()) {
    const std::size_t end = std::min(aText.find(' ', start), aText.size());
    words.emplace(aText.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::set<std::string> NeighbourhoodOf(std::string_view anAddress) {
  for (const auto& row : testing::NeighbourTable)
    if (row.Cell == anAddress) {
      std::set<std::string> cells = Words(row.Neighbours);
      cells.emplace(anAddress);
      return cells;
    }
  return {};
}

bool HasColour(const QImage& anImage, QRgb aColour) {
  const QImage image = anImage.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == aColour) return true;
  return false;
}

TEST_F(ViewsTest, WithoutGlTheNetShowsWithItsNoteAndVChangesNothing) {
  ASSERT_FALSE(TViewport3D::OpenGLAvailable());
  EXPECT_TRUE(Net().isVisible());
  EXPECT_FALSE(Probe(W()).Viewport3D()->isVisible());
  EXPECT_EQ(Net().Note(), TViewSwitcher::NoGlNote());
  EXPECT_GT(Net().NetGeometry().FaceSide, 0);
  Probe(W()).ViewActions().NextView->trigger();
  EXPECT_EQ(W().View(), TViewKind::Cube);  // the choice stays for a run with GL
  EXPECT_EQ(Probe(W()).Views().Shown(), TViewKind::Net);
  // A view chosen here shows the net all the same.
  W().SetView(TViewKind::Both);
  EXPECT_TRUE(Net().isVisible());
  EXPECT_FALSE(Probe(W()).Viewport3D()->isVisible());
}

TEST_F(ViewsTest, ViewAndPaletteAreReadFromTheIniFile) {
  struct TCase {
    const char* Lines;
    TViewKind View;
    TPalette Palette;
  };
  const TCase cases[] = {
      {"", TViewKind::Cube, TPalette::Standard},  // a file from before: as before
      {"View=2\r\nPalette=1\r\n", TViewKind::Both, TPalette::ColourBlind},
      {"View=1\r\nPalette=0\r\n", TViewKind::Net, TPalette::Standard},
      {"View=7\r\nPalette=5\r\n", TViewKind::Cube, TPalette::Standard},  // unknown numbers
      {"View=net\r\nPalette=\r\n", TViewKind::Cube, TPalette::Standard},  // not numbers: the current values
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Lines);
    W().SetView(TViewKind::Cube);
    W().SetPalette(TPalette::Standard);
    WriteBytes(QStringLiteral("tevix3d.ini"), QByteArray("[settings]\r\nSpeed=2\r\n") + c.Lines + "\r\n");
    W().LoadIni();
    EXPECT_EQ(W().View(), c.View);
    EXPECT_EQ(W().Palette(), c.Palette);
    EXPECT_EQ(W().Speed(), 2.0F);  // the other keys read as before
  }
}

TEST_F(ViewsTest, ViewAndPaletteFollowTheFourteenKeysAndComeBack) {
  W().SetView(TViewKind::Both);
  W().SetPalette(TPalette::ColourBlind);
  W().SaveIni();
  const QByteArray text = ReadBytes(QStringLiteral("tevix3d.ini"));
  const qsizetype height = text.indexOf("\r\nHeight=");
  ASSERT_GE(height, 0);
  const qsizetype end = text.indexOf("\r\n", height + 2);
  EXPECT_EQ(text.mid(end), QByteArray("\r\nView=2\r\nPalette=1\r\n\r\n"));

  TForm3DMain again(Path(QStringLiteral("tevix3d")));
  again.LoadIni();
  EXPECT_EQ(again.View(), TViewKind::Both);
  EXPECT_EQ(again.Palette(), TPalette::ColourBlind);
}

TEST_F(ViewsTest, ANetClickFlipsLikeACubePressAndCanBeUndone) {
  W().ClearCube();
  struct TCase {
    const char* Cell;
    Qt::MouseButton Button;
    Qt::KeyboardModifiers Modifiers;
  };
  // One cell on every face; Ctrl at a corner (7 neighbours) and inside a face (8).
  const TCase cases[] = {
      {"0,0,0", Qt::LeftButton, Qt::NoModifier},   {"1,3,2", Qt::LeftButton, Qt::NoModifier},
      {"2,1,3", Qt::MiddleButton, Qt::AltModifier},  {"3,2,1", Qt::LeftButton, Qt::ShiftModifier},
      {"4,0,3", Qt::MiddleButton, Qt::NoModifier}, {"5,3,3", Qt::LeftButton, Qt::NoModifier},
      {"0,0,0", Qt::LeftButton, Qt::ControlModifier}, {"2,0,3", Qt::LeftButton, Qt::ControlModifier},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Cell);
    const TCubeState before = StateOf(*Probe(W()).Cube());
    const QPoint at = NetCentreOf(c.Cell);
    ClickNet(at, at + QPoint(1, 0), c.Button, c.Modifiers);
    std::set<std::string> flipped;
    testing::ForEachCell(*Probe(W()).Cube(), [&](const TCubeCell& aCell) {
      if (aCell.Alive()) flipped.insert(AddressOf(aCell));
    });
    std::set<std::string> expected{c.Cell};
    if (c.Modifiers.testFlag(Qt::ControlModifier)) {
      expected = NeighbourhoodOf(c.Cell);
      expected.erase(c.Cell);
    }
    EXPECT_EQ(flipped, expected);
    EXPECT_EQ(StateOf(*Probe(W()).Cube()).RedCount(), 0);
    Probe(W()).Undo();
    EXPECT_EQ(StateOf(*Probe(W()).Cube()), before);
  }
  // A drag flips nothing.
  const QPoint at = NetCentreOf("2,0,0");
  ClickNet(at, at + QPoint(QApplication::startDragDistance() + 2, 0));
  EXPECT_EQ(StateOf(*Probe(W()).Cube()).GreenCount(), 0);
}

TEST_F(ViewsTest, HoveringTheNetOutlinesTheCellAndItsNeighboursOnTheCube) {
  for (const char* address : {"0,0,0", "0,0,3", "2,1,1", "5,3,3", "4,2,2"}) {
    SCOPED_TRACE(address);
    Mouse(&Net(), QEvent::MouseMove, NetCentreOf(address), Qt::NoButton);
    ASSERT_TRUE(Net().Highlight());
    EXPECT_EQ(TreeAddress(*Net().Highlight()), address);
    std::string centre;
    EXPECT_EQ(OutlinedOnCube(&centre), NeighbourhoodOf(address));
    EXPECT_EQ(centre, address);
  }
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&Net(), &leave);
  EXPECT_FALSE(Net().Highlight());
  EXPECT_TRUE(Probe(W()).Viewport3D()->Outlines().empty());
}

TEST_F(ViewsTest, HoveringTheCubeOutlinesInTheNet) {
  TViewport3D& cube = *Probe(W()).Viewport3D();
  cube.resize(400, 300);
  const QPointF point(150, 120);
  const auto hit = PickFace(cube.CubeView(), point, cube.size(), cube.CameraDistance());
  ASSERT_TRUE(hit);
  Mouse(&cube, QEvent::MouseMove, point, Qt::NoButton);
  // The cell tree's face picking at the pixel of the hit finds the same cell.
  const TCubeCell* cell = Probe(W()).Cube()->MouseToFaceCell(hit->Face, SurfaceToPixel(hit->X), SurfaceToPixel(hit->Y),
                                                            TRect{0, 0, FacePictureSize, FacePictureSize});
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(Net().Highlight());
  EXPECT_EQ(TreeAddress(*Net().Highlight()), AddressOf(*cell));
  std::string centre;
  EXPECT_EQ(OutlinedOnCube(&centre), NeighbourhoodOf(AddressOf(*cell)));
  Mouse(&cube, QEvent::MouseMove, QPointF(2, 2), Qt::NoButton);  // the background
  EXPECT_FALSE(Net().Highlight());
  EXPECT_TRUE(cube.Outlines().empty());
}

TEST_F(ViewsTest, APictureIsTheViewAsShownWithoutOutlines) {
  Mouse(&Net(), QEvent::MouseMove, NetCentreOf("2,0,0"), Qt::NoButton);
  ASSERT_TRUE(Net().Highlight());
  const QString file = Path(QStringLiteral("view.png"));
  Probe(W()).Capture().SavePicture(file);
  const QImage picture(file);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), Net().size());
  EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), Net().Picture().convertToFormat(QImage::Format_RGB32));
  EXPECT_FALSE(HasColour(picture, OutlineColour));
  EXPECT_TRUE(HasColour(Net().grab().toImage(), OutlineColour));  // the screen shows them
  for (int face = 0; face < FaceCountOfCube; ++face) EXPECT_FALSE(HasColour(Probe(W()).FaceBitmap(face), OutlineColour));
}

TEST_F(ViewsTest, KSwitchesTheColoursOfTheFacesAndTheNet) {
  // Cell 2,0,0 is alive in the start-up pattern; its disc is at the centre
  // of its square, a quarter of a panel from the face's corner.
  ASSERT_TRUE(Cell("2,0,0").Alive());
  ASSERT_FALSE(Cell("2,0,0").Red());
  const auto faceDisc = [this] { return Probe(W()).FaceBitmap(2).pixel(64, 64) | 0xFF000000; };
  const auto netDisc = [this] {
    const QPoint at = NetCentreOf("2,0,0");
    return Net().Picture().pixel(at) | 0xFF000000;
  };
  for (const TPalette palette : {TPalette::ColourBlind, TPalette::Standard}) {
    Probe(W()).ViewActions().Palette->trigger();
    EXPECT_EQ(W().Palette(), palette);
    EXPECT_EQ(faceDisc(), DiscColoursOf(palette, 1).Disc);
    EXPECT_EQ(netDisc(), DiscColoursOf(palette, 1).Disc);
  }
}

TEST_F(ViewsTest, AnAnimationRecordsTheGenerationsOfTheView) {
  const QString file = Path(QStringLiteral("run.gif"));
  QSignalSpy finished(&Probe(W()).Recorder(), &TGifRecorder::Finished);
  Probe(W()).Capture().RecordAnimation(file, 3);
  ASSERT_TRUE(finished.wait(20000));
  EXPECT_EQ(W().Generations(), 3U);
  const auto frames = testing::ReadGif(file);
  ASSERT_EQ(frames.size(), 4U);
  EXPECT_EQ(frames.front().Image.size(), Net().size());
  for (const auto& frame : frames) EXPECT_EQ(frame.Delay, 10);  // a tenth of a second, in hundredths
  EXPECT_TRUE(Probe(W()).TimerAnimation().isActive());

  // Cancelled: no file, and the timer runs again.
  const QString cancelled = Path(QStringLiteral("cancelled.gif"));
  Probe(W()).Capture().RecordAnimation(cancelled, 50);
  Probe(W()).Recorder().Cancel();
  EXPECT_FALSE(QFile::exists(cancelled));
  EXPECT_TRUE(Probe(W()).TimerAnimation().isActive());
}

}  // namespace
}  // namespace tevix
