#include "app/surveys/census_object_model.h"

#include <QPainter>
#include <algorithm>
#include <map>
#include <numeric>

#include "engine/rules/rule_number.h"
#include "engine/support/text_utils.h"
#include "engine/surveys/object_alone.h"
#include "render/readable_net.h"

namespace tevix {

TCensusObjectModel::TCensusObjectModel(const TCensusFile& aFile, QObject* aParent)
    : QAbstractTableModel(aParent), FFile(aFile) {
  FOrder.resize(FFile.Objects.size());
  std::iota(FOrder.begin(), FOrder.end(), std::size_t{0});
  std::stable_sort(FOrder.begin(), FOrder.end(), [this](std::size_t a, std::size_t b) {
    return FFile.Objects[a].Count > FFile.Objects[b].Count;
  });
  std::map<TRuleNumber, std::uint64_t> named;
  for (const TObjectEntry& entry : FFile.Objects)
    if (!entry.Code.empty()) named[entry.Rule] += entry.Count;
  for (const TObjectEntry& entry : FFile.Objects)
    FShares.push_back(entry.Code.empty() ? 0.0
                                         : static_cast<double>(entry.Count) / static_cast<double>(named[entry.Rule]));
}

const TObjectEntry& TCensusObjectModel::Object(int aRow) const {
  return FFile.Objects.at(FOrder.at(static_cast<std::size_t>(aRow)));
}

std::uint64_t TCensusObjectModel::Line(int aRow) const {
  return FFile.ObjectLines.at(FOrder.at(static_cast<std::size_t>(aRow)));
}

double TCensusObjectModel::Share(int aRow) const { return FShares.at(FOrder.at(static_cast<std::size_t>(aRow))); }

int TCensusObjectModel::rowCount(const QModelIndex& aParent) const {
  return aParent.isValid() ? 0 : static_cast<int>(FOrder.size());
}

int TCensusObjectModel::columnCount(const QModelIndex& aParent) const { return aParent.isValid() ? 0 : ColumnTotal; }

QImage TCensusObjectModel::Picture(int aRow) const {
  if (const QImage* held = FPictures.object(aRow)) return *held;
  const std::string& code = Object(aRow).Code;
  QImage picture;
  if (code.starts_with('w')) {
    if (const std::optional<TCubeGrid> grid = ObjectAloneGrid(FFile.Setup.Size, code)) {
      picture = QImage(PictureSize, QImage::Format_ARGB32_Premultiplied);
      picture.fill(Qt::transparent);
      FPainter.PaintNet(*grid, TNetGeometry::Centred(PictureSize, FFile.Setup.Size), picture);
    }
  } else if (const std::optional<std::vector<TChartCell>> cells = ObjectChartCells(code); cells && !cells->empty()) {
    // A corner code's three faces side by side, a column apart.
    int rows = 0;
    int columns = 0;
    for (const TChartCell& cell : *cells) {
      rows = std::max(rows, cell.Row + 1);
      columns = std::max(columns, cell.Column + 1);
    }
    const int sheets = code.starts_with('c') ? 3 : 1;
    const int across = sheets * columns + sheets - 1;
    const int side = std::clamp(std::min((PictureSize.width() - 4) / across, (PictureSize.height() - 4) / rows), 1, 12);
    picture = QImage(PictureSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QPoint origin((PictureSize.width() - across * side) / 2, (PictureSize.height() - rows * side) / 2);
    for (int sheet = 0; sheet < sheets; ++sheet)
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
          painter.drawImage(origin + QPoint(((columns + 1) * sheet + c) * side, r * side), FPainter.CellPicture(side, 0));
    for (const TChartCell& cell : *cells)
      painter.drawImage(origin + QPoint(((columns + 1) * cell.Sheet + cell.Column) * side, cell.Row * side),
                        FPainter.CellPicture(side, 1));
  }
  FPictures.insert(aRow, new QImage(picture));
  return picture;
}

QVariant TCensusObjectModel::data(const QModelIndex& anIndex, int aRole) const {
  if (!anIndex.isValid() || anIndex.row() >= rowCount()) return {};
  const TObjectEntry& entry = Object(anIndex.row());
  const bool named = !entry.Code.empty();
  const int column = anIndex.column();
  if (aRole == Qt::DecorationRole && column == ColumnPicture) {
    if (!named) return {};
    const QImage picture = Picture(anIndex.row());
    return picture.isNull() ? QVariant() : QVariant(picture);
  }
  if (aRole == Qt::TextAlignmentRole && column >= ColumnCount) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (aRole == Qt::ToolTipRole) {
    if (column == ColumnRule)
      return tr("rule %1 · %2").arg(entry.Rule).arg(QString::fromStdString(CanonicalRuleString(entry.Rule)));
    if (column == ColumnCode || column == ColumnPicture)
      return named ? QString::fromStdString(entry.Code) : tr("soups that left something unnamed");
    return {};
  }
  if (aRole == SortRole) {
    switch (column) {
      case ColumnCode: return QString::fromStdString(entry.Code);
      case ColumnClass: return static_cast<int>(entry.Class);
      case ColumnPeriod: return entry.Period;
      case ColumnRule: return entry.Rule;
      case ColumnCount: return static_cast<qulonglong>(entry.Count);
      case ColumnShare: return Share(anIndex.row());
      case ColumnFirstSoup: return static_cast<qulonglong>(entry.FirstSoup);
      default: return anIndex.row();
    }
  }
  if (aRole != Qt::DisplayRole) return {};
  switch (column) {
    case ColumnCode: return named ? QString::fromStdString(entry.Code) : tr("(unnamed)");
    case ColumnClass: return QString::fromUtf8(ObjectClassName(entry.Class));
    case ColumnPeriod: return named ? QVariant(entry.Period) : QVariant();
    case ColumnRule: return QString::fromStdString(BirthSurvivalText(entry.Rule, FFile.Setup.UseCount8));
    case ColumnCount: return QString::fromStdString(GroupedDigits(entry.Count));
    case ColumnShare: return named ? QVariant(QStringLiteral("%1 %").arg(100 * Share(anIndex.row()), 0, 'f', 1)) : QVariant();
    case ColumnFirstSoup: return static_cast<qulonglong>(entry.FirstSoup);
    default: return {};
  }
}

QVariant TCensusObjectModel::headerData(int aSection, Qt::Orientation anOrientation, int aRole) const {
  if (anOrientation != Qt::Horizontal || aRole != Qt::DisplayRole) return {};
  switch (aSection) {
    case ColumnPicture: return tr("Object");
    case ColumnCode: return tr("Code");
    case ColumnClass: return tr("Class");
    case ColumnPeriod: return tr("Period");
    case ColumnRule: return tr("Rule");
    case ColumnCount: return tr("Count");
    case ColumnShare: return tr("Share");
    case ColumnFirstSoup: return tr("First soup");
    default: return {};
  }
}

TCensusObjectFilter::TCensusObjectFilter(bool aUseCount8, QObject* aParent)
    : QSortFilterProxyModel(aParent), FUseCount8(aUseCount8) {
  setSortRole(TCensusObjectModel::SortRole);
}

void TCensusObjectFilter::SetRuleText(const QString& aText) {
  FRuleText = aText.trimmed();
  invalidateFilter();
}

void TCensusObjectFilter::SetClass(std::optional<TObjectClass> aClass) {
  FClass = aClass;
  invalidateFilter();
}

bool TCensusObjectFilter::filterAcceptsRow(int aSourceRow, const QModelIndex& /*aSourceParent*/) const {
  const TObjectEntry& entry = static_cast<const TCensusObjectModel*>(sourceModel())->Object(aSourceRow);
  if (FClass && entry.Class != *FClass) return false;
  if (FRuleText.isEmpty()) return true;
  return FRuleText == QString::number(entry.Rule) ||
         QString::fromStdString(BirthSurvivalText(entry.Rule, FUseCount8)).contains(FRuleText, Qt::CaseInsensitive) ||
         QString::fromStdString(CanonicalRuleString(entry.Rule)).contains(FRuleText, Qt::CaseInsensitive);
}

}  // namespace tevix
