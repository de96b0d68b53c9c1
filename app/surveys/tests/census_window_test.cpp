// The census window without a display: its table sorted and filtered, a
// chosen line loaded into the cube as one step undo takes back, and files
// or lines that cannot be read or loaded reported with their line.

#include "app/surveys/census_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "app/surveys/census_model.h"
#include "app/surveys/census_object_model.h"
#include "formats/testing/folder_test.h"
#include "app/window/main_window.h"
#include "engine/rules/rule_number.h"
#include "engine/cube/start_up.h"
#include "app/widgets/status_overlay.h"
#include "app/testing/window_probe.h"

namespace tevix {
namespace {

// Two rules: one with a mover at size 4 and oscillators at size 8, the
// other with no cycle.
TCensusSetup SmallCensus(int aSize) {
  TCensusSetup setup;
  setup.Size = aSize;
  setup.FirstRule = RuleNumberFromBirthSurvival("B3/S238")->Number;
  setup.LastRule = setup.FirstRule + 1;
  setup.OtherRule = RuleNumberOfString(StartUpRuleRed);
  setup.Soups = 6;
  setup.Seed = 5;
  setup.MaxGenerations = 1000;
  return setup;
}

class CensusWindowTest : public TFolderTest {
 protected:
  QString WriteCensus(const QString& aName, const TCensusSetup& aSetup) {
    FEntries = ComputeCensus(aSetup, {});
    WriteCensusFile(Path(aName).toStdString(), aSetup, FEntries);
    return Path(aName);
  }
  // The file with the last field of line aLine (counted from 1) replaced.
  QString WithLastField(const QString& aName, int aLine, const QByteArray& aField) {
    QList<QByteArray> lines = ReadBytes(aName).split('\n');
    QByteArray& line = lines[aLine - 1];
    line = line.left(line.lastIndexOf(',') + 1) + aField;
    const QString name = QStringLiteral("changed-") + aName;
    WriteBytes(name, lines.join('\n'));
    return Path(name);
  }

  std::vector<TCensusEntry> FEntries;
};

TEST_F(CensusWindowTest, TheTableIsSortedByCountAndFilteredByRuleAndClass) {
  const TCensusSetup setup = SmallCensus(4);
  TCensusWindow window(WriteCensus(QStringLiteral("census.csv"), setup));
  const TCensusModel& model = window.Model();
  const TCensusFilter& filter = window.Filter();
  ASSERT_EQ(filter.rowCount(), static_cast<int>(FEntries.size()));
  const auto entryAt = [&](int aRow) -> const TCensusEntry& {
    return model.Entry(filter.mapToSource(filter.index(aRow, 0)).row());
  };
  for (int row = 1; row < filter.rowCount(); ++row) EXPECT_GE(entryAt(row - 1).Count, entryAt(row).Count);

  const std::string lifeLike = BirthSurvivalText(setup.FirstRule);
  struct TCase {
    QString RuleText;
    int Class;  // -1: every class
    std::function<bool(const TCensusEntry&)> Shown;
  };
  const TCase cases[] = {
      {QString(), static_cast<int>(TCensusClass::Turned),
       [](const TCensusEntry& e) { return e.Attractor.Class == TCensusClass::Turned; }},
      {QString::fromStdString(lifeLike).toLower(), -1, [&](const TCensusEntry& e) { return e.Rule == setup.FirstRule; }},
      {QString::number(setup.LastRule), -1, [&](const TCensusEntry& e) { return e.Rule == setup.LastRule; }},
      {QStringLiteral(" 1,1,0; 1,4,0 "), static_cast<int>(TCensusClass::Empty),
       [](const TCensusEntry& e) { return e.Attractor.Class == TCensusClass::Empty; }},
      {QStringLiteral("B9"), -1, [](const TCensusEntry&) { return false; }},
  };
  for (const TCase& c : cases) {
    window.RuleField()->setText(c.RuleText);
    window.ClassBox()->setCurrentIndex(window.ClassBox()->findData(c.Class));
    const auto expected = std::count_if(FEntries.begin(), FEntries.end(), c.Shown);
    EXPECT_EQ(filter.rowCount(), expected) << c.RuleText.toStdString() << ' ' << c.Class;
    for (int row = 0; row < filter.rowCount(); ++row) EXPECT_TRUE(c.Shown(entryAt(row))) << c.RuleText.toStdString();
  }
  EXPECT_GT(std::count_if(FEntries.begin(), FEntries.end(), cases[0].Shown), 0);

  // A net for each line with a cycle, none for soups without one.
  for (int row = 0; row < model.rowCount(); ++row) {
    const QVariant net = model.data(model.index(row, TCensusModel::ColumnNet), Qt::DecorationRole);
    EXPECT_EQ(net.isValid(), model.Entry(row).Attractor.Class != TCensusClass::None);
    if (net.isValid()) {
      EXPECT_EQ(net.value<QImage>().size(), TCensusModel::NetSize);
    }
  }
}

TEST_F(CensusWindowTest, AChosenLineLoadsItsRulesAndAStateOfItsCycleAsOneStep) {
  for (const int size : {4, 8}) {
    const TCensusSetup setup = SmallCensus(size);
    const QString file = WriteCensus(QStringLiteral("census%1.csv").arg(size), setup);
    TForm3DMain w(Path(QStringLiteral("tevix3d")));
    QStringList errors;
    w.OnReportError = [&](const QString& aMessage) { errors << aMessage; };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.SetUse1ForMissing(true);  // the census's options replace the window's
    Probe(w).OpenCensusFile(file);
    auto* census = w.findChild<TCensusWindow*>();
    ASSERT_NE(census, nullptr);
    QStringList censusErrors;
    census->OnReportError = [&](const QString& aMessage) { censusErrors << aMessage; };

    const TCensusModel& model = census->Model();
    int loaded = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
      const TCensusEntry& entry = model.Entry(row);
      const TCubeSnapshot before = Probe(w).Model().Snapshot();
      census->Choose(census->Filter().mapFromSource(model.index(row, 0)));
      if (entry.Attractor.Class == TCensusClass::None) {
        ASSERT_EQ(censusErrors.size(), 1);
        EXPECT_TRUE(censusErrors.takeFirst().startsWith(QStringLiteral("\"%1\" line %2: ").arg(file).arg(model.Line(row))));
        EXPECT_EQ(Probe(w).Model().Snapshot(), before);
        continue;
      }
      ++loaded;
      const TCubeRules& rules = Probe(w).Model().Rules();
      EXPECT_EQ(rules, CensusRules(setup, entry.Rule));
      EXPECT_EQ(w.RuleStrGreen(), QString::fromStdString(CanonicalRuleString(entry.Rule)));
      EXPECT_FALSE(w.Use1ForMissing());
      const TCubeGrid& grid = Probe(w).Model().Grid();
      ASSERT_EQ(grid.Size(), size);
      EXPECT_EQ(ClassifyState(rules, grid, 1000), entry.Attractor) << "row " << row;
      EXPECT_TRUE(Probe(w).StatusOverlay().Note().contains(
          QStringLiteral("soup %1 of seed 5: generation %2,").arg(entry.FirstSoup).arg(w.Generations())))
          << Probe(w).StatusOverlay().Note().toStdString();
      Probe(w).Undo();
      EXPECT_EQ(Probe(w).Model().Snapshot(), before);
      Probe(w).Redo();
    }
    EXPECT_GT(loaded, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  }
}

TEST_F(CensusWindowTest, FilesAndLinesThatDoNotReadOrLoadAreToldWithTheirLine) {
  const QString file = WriteCensus(QStringLiteral("census.csv"), SmallCensus(4));
  TForm3DMain w(Path(QStringLiteral("tevix3d")));
  QStringList errors;
  w.OnReportError = [&](const QString& aMessage) { errors << aMessage; };
  const QString bad = WithLastField(QStringLiteral("census.csv"), 4, "soup");
  Probe(w).OpenCensusFile(bad);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(bad + QStringLiteral("\" line 4"))) << errors[0].toStdString();
  EXPECT_EQ(w.findChild<TCensusWindow*>(), nullptr);

  // A first soup that settles elsewhere reads, but does not load.
  const auto other = std::find_if(FEntries.begin() + 1, FEntries.end(), [&](const TCensusEntry& e) {
    return e.Rule == FEntries[0].Rule && e.FirstSoup != FEntries[0].FirstSoup;
  });
  ASSERT_NE(other, FEntries.end());
  TCensusWindow census(WithLastField(QStringLiteral("census.csv"), 3, QByteArray::number(other->FirstSoup)));
  QStringList censusErrors;
  census.OnReportError = [&](const QString& aMessage) { censusErrors << aMessage; };
  int row = 0;
  while (census.Model().Line(row) != 3) ++row;
  census.Choose(census.Filter().mapFromSource(census.Model().index(row, 0)));
  ASSERT_EQ(censusErrors.size(), 1);
  EXPECT_TRUE(censusErrors[0].contains(QStringLiteral("\" line 3: soup %1 ").arg(other->FirstSoup)))
      << censusErrors[0].toStdString();
}


// A census with objects lists them, commonest first, with a picture, code,
// class, share and filters; choosing one loads it alone under its rule as
// one step; Esc closes the window, and the census command brings an open
// one forward rather than asking for a file.
TEST_F(CensusWindowTest, ObjectsAreListedAndOneLoadsAloneAsOneStep) {
  TCensusSetup setup;
  setup.Size = 16;
  setup.UseCount8 = true;
  setup.UseRedRule = false;
  setup.FirstRule = RuleNumberFromBirthSurvival("B3/S23")->Number;
  setup.LastRule = setup.FirstRule + 1;
  setup.Soups = 6;
  setup.MaxGenerations = 3000;
  setup.CountObjects = true;
  const TRuleCensus census = ComputeCensusWithObjects(setup, {});
  WriteCensusFile(Path(QStringLiteral("objects.csv")).toStdString(), setup, census.Entries, census.Objects);

  TForm3DMain w(Path(QStringLiteral("tevix3d")));
  QStringList errors;
  w.OnReportError = [&](const QString& aMessage) { errors << aMessage; };
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  Probe(w).OpenCensusFile(Path(QStringLiteral("objects.csv")));
  auto* window = w.findChild<TCensusWindow*>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Tabs()->currentWidget(), window->ObjectView());
  const TCensusObjectModel& model = window->ObjectModel();
  const TCensusObjectFilter& filter = window->ObjectFilter();
  ASSERT_EQ(model.rowCount(), static_cast<int>(census.Objects.size()));
  const auto at = [&](int aRow) -> const TObjectEntry& {
    return model.Object(filter.mapToSource(filter.index(aRow, 0)).row());
  };
  for (int row = 1; row < filter.rowCount(); ++row) EXPECT_GE(at(row - 1).Count, at(row).Count);
  // The block's row: its picture, its code, its class and its share.
  int block = 0;
  while (block < model.rowCount() && !(model.Object(block).Code == "xs4_33" && model.Object(block).Rule == setup.FirstRule))
    ++block;
  ASSERT_LT(block, model.rowCount());
  const QVariant picture = model.data(model.index(block, TCensusObjectModel::ColumnPicture), Qt::DecorationRole);
  ASSERT_TRUE(picture.isValid());
  EXPECT_EQ(picture.value<QImage>().size(), TCensusObjectModel::PictureSize);
  EXPECT_EQ(model.data(model.index(block, TCensusObjectModel::ColumnClass), Qt::DisplayRole).toString(), "still");
  std::uint64_t named = 0;
  for (const TObjectEntry& e : census.Objects) named += e.Rule == setup.FirstRule && !e.Code.empty() ? e.Count : 0;
  EXPECT_DOUBLE_EQ(model.Share(block), static_cast<double>(model.Object(block).Count) / static_cast<double>(named));

  // Filters: the rule, and the class.
  window->RuleField()->setText(QString::number(setup.LastRule));
  window->ObjectClassBox()->setCurrentIndex(window->ObjectClassBox()->findData(static_cast<int>(TObjectClass::Oscillator)));
  const auto shown = std::count_if(census.Objects.begin(), census.Objects.end(), [&](const TObjectEntry& e) {
    return e.Rule == setup.LastRule && e.Class == TObjectClass::Oscillator;
  });
  EXPECT_EQ(filter.rowCount(), shown);
  window->RuleField()->clear();
  window->ObjectClassBox()->setCurrentIndex(0);

  // The block loads alone in the middle of face 0, under its rule, undoably.
  const TCubeSnapshot before = Probe(w).Model().Snapshot();
  window->ChooseObject(filter.mapFromSource(model.index(block, 0)));
  const TCubeGrid& grid = Probe(w).Model().Grid();
  ASSERT_EQ(grid.Size(), 16);
  EXPECT_EQ(grid.GreenCount(), 4);
  for (const int row : {7, 8})
    for (const int column : {7, 8}) EXPECT_TRUE(grid.Green(TCellAddress{0, row, column}));
  EXPECT_EQ(Probe(w).Model().Rules(), CensusRules(setup, setup.FirstRule));
  EXPECT_TRUE(Probe(w).StatusOverlay().Note().contains(QStringLiteral("still xs4_33 alone")))
      << Probe(w).StatusOverlay().Note().toStdString();
  Probe(w).Undo();
  EXPECT_EQ(Probe(w).Model().Snapshot(), before);

  // The census command brings the open window forward; Esc closes it.
  EXPECT_EQ(RaiseOpenCensus(&w), window);
  window->activateWindow();
  QTest::keyClick(window->ObjectView(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(RaiseOpenCensus(&w), nullptr);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace
}  // namespace tevix
