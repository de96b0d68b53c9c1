// Ctrl+V and Ctrl+C in the window: a Life pattern from the clipboard laid
// cell by cell at the cell under the pointer, clipped at the face's edge,
// one undoable step; what is refused leaves the cube and the history alone;
// the cells copied as the grid text.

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
  // Ctrl+V with aText on the clipboard and the pointer over aCell, if any.
  void Paste(const QString& aText, const std::optional<TCellAddress>& aCell) const {
    QGuiApplication::clipboard()->setText(aText);
    if (aCell)
      emit P().NetView().CellHovered(*aCell);
    else
      emit P().Viewport3D()->HoverCleared();
    Key(Qt::Key_V, Qt::ControlModifier);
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
    const TCubeGrid before = P().Model().Grid();
    const int steps = P().UndoHistory().Count();
    Paste(GliderRle, c.At);
    TCubeGrid expected = before;
    for (const TCellAddress& cell : c.Cells) expected.SetGreen(cell, true);
    EXPECT_EQ(GridText(P().Model().Grid()), GridText(expected));
    EXPECT_EQ(Note(), c.Note + QStringLiteral("; its rule B3/S23 is not applied (the green rule runs); press U to "
                                              "run it in Life mode"));
    EXPECT_EQ(P().UndoHistory().Count(), steps + 1);
    P().Undo();
    EXPECT_EQ(P().Model().Grid(), before);
    P().Redo();
    EXPECT_EQ(P().Model().Grid(), expected);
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
    const TCubeGrid before = P().Model().Grid();
    const int steps = P().UndoHistory().Count();
    Paste(c.Text, c.At);
    EXPECT_EQ(P().Model().Grid(), before);
    EXPECT_EQ(P().UndoHistory().Count(), steps);
    EXPECT_EQ(Note(), c.Note);
  }
  // At the limit the text is still read.
  Paste(GliderRle + QString(TPatternClipboard::MaxTextSize - GliderRle.size(), u'\n'), TCellAddress{1, 0, 0});
  EXPECT_TRUE(Note().startsWith(QStringLiteral("Pasted 5 cells"))) << Note().toStdString();
}

TEST_F(PatternPasteTest, CopiesTheCellsAsGridText) {
  Paste(GliderRle, TCellAddress{3, 0, 0});
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), GridText(P().Model().Grid()));
  EXPECT_EQ(Note(), QStringLiteral("Copied the cube's cells as grid text (4 lines a face)"));
}

}  // namespace
}  // namespace tevix
