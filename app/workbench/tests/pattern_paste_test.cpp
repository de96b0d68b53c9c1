// Ctrl+V, Ctrl+C and the selection in the window: a Life pattern from the
// clipboard held under the pointer, turned and mirrored there, and laid
// down cell by cell where a click (or Ctrl+V again) puts it, clipped at the
// face's edge, in one undoable step; what is refused leaves the cube and
// the history alone; a selection dragged out with Ctrl+Shift copied as RLE
// and cleared by Delete; without one, the cells copied as the grid text.

#include <gtest/gtest.h>

#include <QClipboard>

#include "formats/patterns/grid_text.h"
#include "app/workbench/pattern_clipboard.h"
#include "app/views/net_view.h"
#include "app/widgets/status_overlay.h"
#include "app/workbench/undo_history.h"
#include "app/views/viewport3d.h"
#include "app/testing/window_fixture.h"

namespace tevix {
namespace {

const QString GliderRle = QStringLiteral("#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");

class PatternPasteTest : public TWindowTest {
 protected:
  [[nodiscard]] QString Note() const { return P().StatusOverlay().Note(); }
  [[nodiscard]] TNetView& Net() const { return P().NetView(); }
  [[nodiscard]] const TCubeGrid& Grid() const { return P().Model().Grid(); }
  // The pointer over aCell, if any, or over no cell.
  void PointAt(const std::optional<TCellAddress>& aCell) const {
    if (aCell)
      emit Net().CellHovered(*aCell);
    else
      emit P().Viewport3D()->HoverCleared();
  }
  // Ctrl+V with aText on the clipboard and the pointer over aCell, then
  // Ctrl+V again to lay the pattern down there.
  void Paste(const QString& aText, const std::optional<TCellAddress>& aCell) const {
    QGuiApplication::clipboard()->setText(aText);
    PointAt(aCell);
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
  }
  [[nodiscard]] QPoint NetCentreOf(const TCellAddress& aCell) const {
    return Net().NetGeometry().CellRect(aCell).center();
  }
  void NetMouse(QEvent::Type aType, QPoint aPoint, Qt::KeyboardModifiers aModifiers) const {
    const Qt::MouseButtons held = aType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(aType, aPoint, Net().mapToGlobal(aPoint), aType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, aModifiers);
    QCoreApplication::sendEvent(&Net(), &event);
  }
};

TEST_F(PatternPasteTest, PastesAtThePointerCellByCellAsOneStep) {
  struct TCase {
    const char* Name;
    TCellAddress At;
    std::vector<TCellAddress> Cells;  // green after the paste, beside those before
    QString Note;
  };
  const TCase cases[] = {
      {"whole", {2, 1, 1}, {{2, 1, 2}, {2, 2, 3}, {2, 3, 1}, {2, 3, 2}, {2, 3, 3}},
       QStringLiteral("Pasted 5 cells at face 2, row 1, column 1")},
      {"clipped", {4, 2, 2}, {{4, 2, 3}},
       QStringLiteral("Pasted 1 cell at face 4, row 2, column 2; 4 cells beyond the face's edge left out")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TCubeGrid before = Grid();
    const int steps = P().UndoHistory().Count();
    Paste(GliderRle, c.At);
    TCubeGrid expected = before;
    for (const TCellAddress& cell : c.Cells) expected.SetGreen(cell, true);
    EXPECT_EQ(GridText(Grid()), GridText(expected));
    EXPECT_EQ(Note(), c.Note + QStringLiteral("; its rule B3/S23 is not applied (the green rule runs); press U to "
                                              "run it in Life mode"));
    EXPECT_EQ(P().UndoHistory().Count(), steps + 1);
    P().Undo();
    EXPECT_EQ(Grid(), before);
    P().Redo();
    EXPECT_EQ(Grid(), expected);
  }
  // Under the pattern's own rule the note says so, and offers Life mode
  // while the red rule runs too.
  P().ChangeRuleString(false, QStringLiteral("B3/S23"));
  Paste(QStringLiteral("!Blinker\nOOO\n"), TCellAddress{0, 0, 0});
  EXPECT_EQ(Note(), QStringLiteral("Pasted 3 cells at face 0, row 0, column 0"));
  Paste(GliderRle, TCellAddress{0, 0, 0});
  EXPECT_TRUE(Note().endsWith(QStringLiteral("; its rule B3/S23 is the green rule; press U to run it in Life mode")))
      << Note().toStdString();
}

TEST_F(PatternPasteTest, WhatIsRefusedChangesNothing) {
  struct TCase {
    const char* Name;
    QString Text;
    std::optional<TCellAddress> At;
    QString Note;
  };
  const TCase cases[] = {
      {"malformed RLE", QStringLiteral("x = 3, y = 3\nbo$2bo$3z!"), TCellAddress{1, 0, 0},
       QStringLiteral("Nothing pasted: the clipboard holds no RLE or plaintext pattern (line 2: \"z\" is no RLE "
                      "cell (\"b\" dead, \"o\" live, \"$\" a row's end, \"!\" the pattern's end))")},
      {"no cell under the pointer", GliderRle, std::nullopt,
       QStringLiteral("Nothing pasted: point at the cell for the pattern's top-left corner, then paste")},
      {"no text", QString(), TCellAddress{1, 0, 0}, QStringLiteral("Nothing pasted: the clipboard holds no text")},
      {"text over the limit", GliderRle + QString(TPatternClipboard::MaxTextSize - GliderRle.size() + 1, u'\n'),
       TCellAddress{1, 0, 0}, QStringLiteral("Nothing pasted: the clipboard holds more than 4 MB of text, too much for a pattern")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TCubeGrid before = Grid();
    const int steps = P().UndoHistory().Count();
    Paste(c.Text, c.At);
    EXPECT_EQ(Grid(), before);
    EXPECT_EQ(P().UndoHistory().Count(), steps);
    EXPECT_EQ(Note(), c.Note);
    Key(Qt::Key_Escape);  // drops a pattern still held
    EXPECT_FALSE(Net().Marks().Preview);
  }
  // At the limit the text is still read.
  Paste(GliderRle + QString(TPatternClipboard::MaxTextSize - GliderRle.size(), u'\n'), TCellAddress{1, 0, 0});
  EXPECT_TRUE(Note().startsWith(QStringLiteral("Pasted 5 cells"))) << Note().toStdString();
}

TEST_F(PatternPasteTest, AHeldPatternFollowsThePointerTurnsAndIsLaidDownByAClick) {
  QGuiApplication::clipboard()->setText(GliderRle);
  PointAt(TCellAddress{2, 0, 0});
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(Note().startsWith(QStringLiteral("Pasting 5 cells, 3 \u00D7 3: click the cell"))) << Note().toStdString();
  const TCubeGrid before = Grid();
  const int steps = P().UndoHistory().Count();
  // Previewed in both views, and nothing on the cube yet.
  ASSERT_TRUE(Net().Marks().Preview);
  EXPECT_EQ(Net().Marks().Preview->TopLeft, (TCellAddress{2, 0, 0}));
  ASSERT_TRUE(P().Viewport3D()->Marks().Preview);
  PointAt(TCellAddress{2, 1, 0});
  EXPECT_EQ(Net().Marks().Preview->TopLeft, (TCellAddress{2, 1, 0}));
  EXPECT_EQ(Grid(), before);

  // Turned clockwise (O.. / O.O / OO.), then mirrored (..O / O.O / .OO).
  Key(Qt::Key_Greater);
  EXPECT_TRUE(Note().startsWith(QStringLiteral("Turned clockwise: 3 \u00D7 3"))) << Note().toStdString();
  Key(Qt::Key_X);
  EXPECT_TRUE(Note().startsWith(QStringLiteral("Flipped left to right"))) << Note().toStdString();
  const QPoint at = NetCentreOf({4, 1, 0});
  QTest::mouseClick(&Net(), Qt::LeftButton, Qt::NoModifier, at);
  TCubeGrid expected = before;
  for (const TCellAddress& cell :
       {TCellAddress{4, 1, 2}, TCellAddress{4, 2, 0}, TCellAddress{4, 2, 2}, TCellAddress{4, 3, 1},
        TCellAddress{4, 3, 2}})
    expected.SetGreen(cell, true);
  EXPECT_EQ(GridText(Grid()), GridText(expected));
  EXPECT_EQ(P().UndoHistory().Count(), steps + 1);
  EXPECT_FALSE(Net().Marks().Preview) << "laid down once";

  // Esc drops a pattern held; the cube stays as it is.
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(Net().Marks().Preview);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Net().Marks().Preview);
  EXPECT_EQ(Note(), QStringLiteral("Paste cancelled"));
  EXPECT_EQ(Grid(), expected);
  P().Undo();
  EXPECT_EQ(Grid(), before);
}

TEST_F(PatternPasteTest, ASelectionIsCopiedAsRleClearedByDeleteAndRemovedByEsc) {
  FWindow->SetCubeSize(16);
  FWindow->ClearCube();
  P().ChangeRuleString(false, QStringLiteral("B3/S23"));
  Paste(GliderRle, TCellAddress{2, 5, 5});
  Paste(QStringLiteral("O"), TCellAddress{2, 0, 0});  // beside the selection
  const TCubeGrid outside = Grid();

  // Ctrl+Shift dragged from a cell of face 2 on into face 3: the area stops
  // at face 2's edge.
  NetMouse(QEvent::MouseButtonPress, NetCentreOf({2, 4, 4}), Qt::ControlModifier | Qt::ShiftModifier);
  NetMouse(QEvent::MouseMove, NetCentreOf({3, 8, 3}), Qt::ControlModifier | Qt::ShiftModifier);
  NetMouse(QEvent::MouseButtonRelease, NetCentreOf({3, 8, 3}), Qt::ControlModifier | Qt::ShiftModifier);
  const TFaceArea area{2, 4, 4, 5, 12};
  EXPECT_EQ(Net().Marks().Selection, area);
  EXPECT_EQ(P().Viewport3D()->Marks().Selection, area);
  EXPECT_EQ(Grid(), outside) << "a selection changes no cell";

  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("x = 12, y = 5, rule = B3/S23\n$2bo$3bo$b3o!\n"));
  EXPECT_EQ(Note(), QStringLiteral("Copied the selection as RLE: 5 cells, 12 \u00D7 5 from face 2"));

  const int steps = P().UndoHistory().Count();
  Key(Qt::Key_Delete);
  EXPECT_EQ(Grid().GreenCount(), 1);
  EXPECT_TRUE(Grid().Green({2, 0, 0}));
  EXPECT_EQ(P().UndoHistory().Count(), steps + 1);
  P().Undo();
  EXPECT_EQ(Grid(), outside);

  Key(Qt::Key_Escape);
  EXPECT_FALSE(Net().Marks().Selection);
  EXPECT_FALSE(P().Viewport3D()->Marks().Selection);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), GridText(Grid()));
  EXPECT_EQ(Note(), QStringLiteral("Copied the cube's cells as grid text (16 lines a face)"));
}

}  // namespace
}  // namespace tevix
