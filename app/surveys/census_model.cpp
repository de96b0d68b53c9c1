#include "app/surveys/census_model.h"

#include <algorithm>
#include <numeric>

#include "engine/surveys/census_code.h"
#include "render/readable_net.h"
#include "engine/rules/rule_number.h"
#include "engine/cycles/symmetry.h"
#include "engine/support/text_utils.h"

namespace tevix {

namespace {

const TSymmetry& SymmetryOf(const TAttractor& anAttractor) {
  return CubeSymmetries()[static_cast<std::size_t>(anAttractor.Symmetry)];
}

QString Grouped(std::uint64_t aNumber) { return QString::fromStdString(GroupedDigits(aNumber)); }

}  // namespace

TCensusModel::TCensusModel(const QString& aFileName, QObject* aParent)
    : QAbstractTableModel(aParent), FFileName(aFileName), FFile(ReadCensusFile(aFileName.toStdString())) {
  FOrder.resize(FFile.Entries.size());
  std::iota(FOrder.begin(), FOrder.end(), std::size_t{0});
  // Equal counts keep the file's order: by rule, then by code.
  std::stable_sort(FOrder.begin(), FOrder.end(), [this](std::size_t a, std::size_t b) {
    return FFile.Entries[a].Count > FFile.Entries[b].Count;
  });
}

const TCensusEntry& TCensusModel::Entry(int aRow) const { return FFile.Entries.at(FOrder.at(static_cast<std::size_t>(aRow))); }

std::uint64_t TCensusModel::Line(int aRow) const { return FFile.Lines.at(FOrder.at(static_cast<std::size_t>(aRow))); }

QString TCensusModel::Notation(TRuleNumber aRule) const {
  return QString::fromStdString(BirthSurvivalText(aRule, FFile.Setup.UseCount8));
}

int TCensusModel::rowCount(const QModelIndex& aParent) const {
  return aParent.isValid() ? 0 : static_cast<int>(FOrder.size());
}

int TCensusModel::columnCount(const QModelIndex& aParent) const { return aParent.isValid() ? 0 : ColumnTotal; }

QImage TCensusModel::Net(int aRow) const {
  if (const QImage* held = FNets.object(aRow)) return *held;
  const TCensusEntry& entry = Entry(aRow);
  QImage net;
  if (entry.Attractor.Class != TCensusClass::None && FFile.Setup.Size <= LargestHexCodeSize) {
    net = QImage(NetSize, QImage::Format_ARGB32_Premultiplied);
    net.fill(Qt::transparent);
    FPainter.PaintNet(AttractorGrid(FFile.Setup, entry), TNetGeometry::Centred(NetSize, FFile.Setup.Size), net);
  }
  FNets.insert(aRow, new QImage(net));
  return net;
}

QVariant TCensusModel::data(const QModelIndex& anIndex, int aRole) const {
  if (!anIndex.isValid() || anIndex.row() >= rowCount()) return {};
  const TCensusEntry& entry = Entry(anIndex.row());
  const TAttractor& a = entry.Attractor;
  const bool cycle = a.Class != TCensusClass::None;
  const bool mover = a.Class == TCensusClass::Turned;
  const int column = anIndex.column();
  if (aRole == Qt::DecorationRole && column == ColumnNet) {
    const QImage net = Net(anIndex.row());
    return net.isNull() ? QVariant() : QVariant(net);
  }
  if (aRole == Qt::TextAlignmentRole && column >= ColumnPeriod)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (aRole == Qt::ToolTipRole) {
    if (column == ColumnRule || column == ColumnRuleString)
      return tr("rule %1 · %2 · %3")
          .arg(entry.Rule)
          .arg(Notation(entry.Rule), QString::fromStdString(CanonicalRuleString(entry.Rule)));
    if (column == ColumnPeriod && mover)
      return tr("back as %1 after %2 generations, back whole after %3")
          .arg(QString::fromStdString(SymmetryOf(a).Name))
          .arg(a.SymmetricPeriod)
          .arg(a.Period);
    if (column == ColumnNet && cycle) return QString::fromStdString(a.Code);
    return {};
  }
  if (aRole == SortRole) {
    switch (column) {
      case ColumnRule:
      case ColumnRuleString: return entry.Rule;
      case ColumnClass: return static_cast<int>(a.Class);
      case ColumnPeriod: return a.Period;
      case ColumnGreen: return static_cast<qlonglong>(a.Green);
      case ColumnRed: return static_cast<qlonglong>(a.Red);
      case ColumnCount: return static_cast<qulonglong>(entry.Count);
      case ColumnFirstSoup: return static_cast<qulonglong>(entry.FirstSoup);
      default: return anIndex.row();
    }
  }
  if (aRole != Qt::DisplayRole) return {};
  switch (column) {
    case ColumnRule: return Notation(entry.Rule);
    case ColumnRuleString: return QString::fromStdString(CanonicalRuleString(entry.Rule));
    case ColumnClass: return QString::fromUtf8(CensusClassName(a.Class));
    case ColumnPeriod:
      if (!cycle) return {};
      if (mover)
        return tr("%1 (%2, %3)").arg(a.Period).arg(a.SymmetricPeriod).arg(QString::fromStdString(SymmetryOf(a).Kind));
      return a.Period;
    case ColumnGreen: return cycle ? QVariant(static_cast<qlonglong>(a.Green)) : QVariant();
    case ColumnRed: return cycle ? QVariant(static_cast<qlonglong>(a.Red)) : QVariant();
    case ColumnCount: return Grouped(entry.Count);
    case ColumnFirstSoup: return static_cast<qulonglong>(entry.FirstSoup);
    default: return {};
  }
}

QVariant TCensusModel::headerData(int aSection, Qt::Orientation anOrientation, int aRole) const {
  if (anOrientation != Qt::Horizontal || aRole != Qt::DisplayRole) return {};
  switch (aSection) {
    case ColumnNet: return tr("Net");
    case ColumnRule: return tr("Rule");
    case ColumnRuleString: return tr("Rule string");
    case ColumnClass: return tr("Class");
    case ColumnPeriod: return tr("Period");
    case ColumnGreen: return tr("Green");
    case ColumnRed: return tr("Red");
    case ColumnCount: return tr("Count");
    case ColumnFirstSoup: return tr("First soup");
    default: return {};
  }
}

TCensusFilter::TCensusFilter(QObject* aParent) : QSortFilterProxyModel(aParent) {
  setSortRole(TCensusModel::SortRole);
}

void TCensusFilter::SetRuleText(const QString& aText) {
  FRuleText = aText.trimmed();
  invalidateFilter();
}

void TCensusFilter::SetClass(std::optional<TCensusClass> aClass) {
  FClass = aClass;
  invalidateFilter();
}

bool TCensusFilter::filterAcceptsRow(int aSourceRow, const QModelIndex& /*aSourceParent*/) const {
  const auto* model = static_cast<const TCensusModel*>(sourceModel());
  const TCensusEntry& entry = model->Entry(aSourceRow);
  if (FClass && entry.Attractor.Class != *FClass) return false;
  if (FRuleText.isEmpty()) return true;
  return FRuleText == QString::number(entry.Rule) || model->Notation(entry.Rule).contains(FRuleText, Qt::CaseInsensitive) ||
         QString::fromStdString(CanonicalRuleString(entry.Rule)).contains(FRuleText, Qt::CaseInsensitive);
}

}  // namespace tevix
