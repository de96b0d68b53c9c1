// Life pattern files opened in the window as Life programs open them:
// Ctrl+O takes .rle and .cells files, each as a new cube with the pattern in
// the middle of face 0, at a size that holds it, under its rule (Life's when
// it names none) with the red rule off, in one undoable step; Reset opens
// it again; a file that is no pattern is refused naming its line and
// changes nothing.

#include <gtest/gtest.h>

#include <QPushButton>

#include "app/testing/window_commands_fixture.h"
#include "app/workbench/undo_history.h"
#include "formats/patterns/life_pattern.h"
#include "formats/testing/folder_test.h"

namespace tevix {
namespace {

const char* const GosperGunRle =
    "#N Gosper glider gun\n"
    "x = 36, y = 9, rule = B3/S23\n"
    "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4b\n"
    "obo$10bo5bo7bo$11bo3bo$12b2o!\n";

class PatternFilesTest : public WindowCommandsTest {
 protected:
  void Write(const QString& aName, const QByteArray& aBytes) const {
    QFile file(QDir(FDir.path()).filePath(aName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(aBytes), aBytes.size());
  }
  [[nodiscard]] QString PathOf(const QString& aName) const { return QDir(FDir.path()).filePath(aName); }
  // Ctrl+O, and aName chosen in the dialog.
  void Open(const QString& aName) {
    WithModalDialog([this] { Key(Qt::Key_O, Qt::ControlModifier); },
                    [&](QFileDialog& aDialog) {
                      aDialog.selectFile(PathOf(aName));
                      QMetaObject::invokeMethod(&aDialog, "accept");
                    });
  }
  [[nodiscard]] const TCubeGrid& Grid() const { return P().Model().Grid(); }
  [[nodiscard]] QString Note() const { return P().StatusOverlay().Note(); }
};

TEST_F(PatternFilesTest, CtrlOOpensALifePatternAsANewCubeInOneStep) {
  Write(QStringLiteral("gun.rle"), GosperGunRle);
  const TCubeSnapshot before = P().Model().Snapshot();
  const int steps = P().UndoHistory().Count();
  Open(QStringLiteral("gun.rle"));

  // 36 cells wide: the least cube that holds it, the gun in the middle rows.
  ASSERT_EQ(W().CubeSize(), 36);
  TCubeGrid expected(36);
  (void)PasteLifePattern(expected, ParseLifePattern(GosperGunRle), {0, 13, 0});
  EXPECT_EQ(Grid(), expected);
  EXPECT_EQ(Grid().GreenCount(), 36);
  EXPECT_EQ(W().RuleStrGreen(), QStringLiteral("0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0"));
  EXPECT_TRUE(W().UseCount8());
  EXPECT_FALSE(W().UseRedRule());
  EXPECT_EQ(W().Generations(), 0U);
  EXPECT_EQ(W().windowTitle(), QStringLiteral("Tevix 3D: ") + PathOf(QStringLiteral("gun.rle")));
  EXPECT_EQ(Note(), QStringLiteral("Opened gun.rle: 36 cells in the middle of face 0; its rule B3/S23 is the green "
                                   "rule; count 8 went on for it; the red rule is off"));
  EXPECT_EQ(P().UndoHistory().Count(), steps + 1);
  P().Undo();
  EXPECT_EQ(P().Model().Snapshot(), before);
}

TEST_F(PatternFilesTest, ACellsFileRunsLifeResetOpensItAgainAndAFileThatIsNoPatternIsRefused) {
  Write(QStringLiteral("glider.cells"), "!Name: Glider\n.O.\n..O\nOOO\n");
  P().ChangeRuleString(false, QStringLiteral("B36/S23"));
  Open(QStringLiteral("glider.cells"));
  // It fits the cube of size 4, which it keeps.
  ASSERT_EQ(W().CubeSize(), 4);
  TCubeGrid expected(4);
  for (const TCellAddress& cell : {TCellAddress{0, 0, 1}, TCellAddress{0, 1, 2}, TCellAddress{0, 2, 0},
                                   TCellAddress{0, 2, 1}, TCellAddress{0, 2, 2}})
    expected.SetGreen(cell, true);
  EXPECT_EQ(Grid(), expected);
  EXPECT_EQ(W().RuleStrGreen(), QStringLiteral("0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0"));
  EXPECT_TRUE(Note().contains(QStringLiteral("no rule given, so Life's B3/S23 is the green rule"))) << Note().toStdString();

  P().StepGeneration();
  P().ButtonReset()->click();
  EXPECT_EQ(Grid(), expected);
  EXPECT_EQ(W().Generations(), 0U);

  Write(QStringLiteral("broken.rle"), "x = 3, y = 3\nbo$2bo$3z!");
  const TCubeSnapshot before = P().Model().Snapshot();
  const int steps = P().UndoHistory().Count();
  Open(QStringLiteral("broken.rle"));
  ASSERT_EQ(FErrors.size(), 1);
  EXPECT_TRUE(FErrors.takeFirst().startsWith(QStringLiteral("Cannot open pattern file \"%1\": line 2: \"z\" is no RLE cell")
                                                 .arg(PathOf(QStringLiteral("broken.rle")))));
  EXPECT_EQ(P().Model().Snapshot(), before);
  EXPECT_EQ(P().UndoHistory().Count(), steps);
}

}  // namespace
}  // namespace tevix
