#pragma once
// A census's object lines (census_object_rows.h) as a table for the census
// window: a row per object line, commonest first, with a picture of the
// object's phase its code names (the plane's picture for plane and edge
// codes, the three faces from the corner for corner codes, the net for
// whole-cube codes), its code, class, period, rule, count and share of its
// rule's objects; and a filter by rule and class over it. Pictures are drawn
// when first asked for and kept.

#include <QAbstractTableModel>
#include <QCache>
#include <QImage>
#include <QSortFilterProxyModel>
#include <optional>
#include <vector>

#include "formats/surveys/census_csv.h"
#include "render/grid_painter.h"

namespace tevix {

class TCensusObjectModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { ColumnPicture, ColumnCode, ColumnClass, ColumnPeriod, ColumnRule,
                 ColumnCount, ColumnShare, ColumnFirstSoup, ColumnTotal };
  static constexpr int SortRole = Qt::UserRole;
  static constexpr QSize PictureSize{96, 72};

  explicit TCensusObjectModel(const TCensusFile& aFile, QObject* aParent = nullptr);

  [[nodiscard]] const TObjectEntry& Object(int aRow) const;
  [[nodiscard]] std::uint64_t Line(int aRow) const;
  // Its count over all named objects of its rule.
  [[nodiscard]] double Share(int aRow) const;

  [[nodiscard]] int rowCount(const QModelIndex& aParent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& aParent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& anIndex, int aRole) const override;
  [[nodiscard]] QVariant headerData(int aSection, Qt::Orientation anOrientation, int aRole) const override;

 private:
  [[nodiscard]] QImage Picture(int aRow) const;

  const TCensusFile& FFile;
  std::vector<std::size_t> FOrder;  // rows to object lines: commonest first
  std::vector<double> FShares;      // by object line
  mutable TGridPainter FPainter;
  mutable QCache<int, QImage> FPictures{4096};
};

// Rows of an object class, and of rules whose number, notation or rule
// string holds a text (case aside).
class TCensusObjectFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit TCensusObjectFilter(bool aUseCount8, QObject* aParent = nullptr);

  void SetRuleText(const QString& aText);
  void SetClass(std::optional<TObjectClass> aClass);

 protected:
  [[nodiscard]] bool filterAcceptsRow(int aSourceRow, const QModelIndex& aSourceParent) const override;

 private:
  bool FUseCount8;
  QString FRuleText;
  std::optional<TObjectClass> FClass;
};

}  // namespace tevix
