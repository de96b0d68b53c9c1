#pragma once
// A census file (census_csv.h) as a table for the census window: a row per
// line, commonest first, with a small picture of the net of the state each
// code names, and a filter by rule and class over it.
//
// The pictures are drawn when a view first asks for them and kept in a
// QCache, so a census of many thousand lines costs only the rows shown.
// Above the sizes whose codes are hex, a code names no state without a run
// of its soup, and the rows have no picture.

#include <QAbstractTableModel>
#include <QCache>
#include <QImage>
#include <QSortFilterProxyModel>
#include <QString>
#include <cstddef>
#include <optional>

#include "formats/surveys/census_csv.h"
#include "render/grid_painter.h"

namespace tevix {

class TCensusModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { ColumnNet, ColumnRule, ColumnRuleString, ColumnClass, ColumnPeriod,
                 ColumnGreen, ColumnRed, ColumnCount, ColumnFirstSoup, ColumnTotal };
  // Numbers where a column holds them, for sorting.
  static constexpr int SortRole = Qt::UserRole;
  static constexpr QSize NetSize{96, 72};

  // Reads the file whole (ReadCensusFile: a std::runtime_error naming the
  // file and the line when it does not read as a census).
  explicit TCensusModel(const QString& aFileName, QObject* aParent = nullptr);

  [[nodiscard]] const QString& FileName() const { return FFileName; }
  [[nodiscard]] const TCensusSetup& Setup() const { return FFile.Setup; }
  [[nodiscard]] const TCensusFile& File() const { return FFile; }
  [[nodiscard]] const TCensusEntry& Entry(int aRow) const;
  // The entry's line in the file.
  [[nodiscard]] std::uint64_t Line(int aRow) const;
  // "B3/S2358": the notation of what runs under the census's count 8.
  [[nodiscard]] QString Notation(TRuleNumber aRule) const;

  [[nodiscard]] int rowCount(const QModelIndex& aParent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& aParent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& anIndex, int aRole) const override;
  [[nodiscard]] QVariant headerData(int aSection, Qt::Orientation anOrientation, int aRole) const override;

 private:
  [[nodiscard]] QImage Net(int aRow) const;

  QString FFileName;
  TCensusFile FFile;
  std::vector<std::size_t> FOrder;  // rows to entries: commonest first
  mutable TGridPainter FPainter;
  mutable QCache<int, QImage> FNets{4096};
};

// Rows of a class, and of rules whose number, notation or rule string holds
// a text (case aside).
class TCensusFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit TCensusFilter(QObject* aParent = nullptr);

  void SetRuleText(const QString& aText);
  void SetClass(std::optional<TCensusClass> aClass);

 protected:
  [[nodiscard]] bool filterAcceptsRow(int aSourceRow, const QModelIndex& aSourceParent) const override;

 private:
  QString FRuleText;
  std::optional<TCensusClass> FClass;
};

}  // namespace tevix
