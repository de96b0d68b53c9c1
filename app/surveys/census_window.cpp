#include "app/surveys/census_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <optional>
#include <utility>

#include "app/surveys/census_model.h"
#include "engine/support/text_utils.h"

namespace tevix {

namespace {

// A soup of a large cube may take a while to reach its cycle.
struct TWaitCursor {
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

QString GroupedText(std::uint64_t aNumber) { return QString::fromStdString(GroupedDigits(aNumber)); }

QString AboutText(const TCensusModel& aModel) {
  const TCensusSetup& s = aModel.Setup();
  const std::uint64_t rules = CensusRuleCount(s);
  QString text = QObject::tr("%1 soups of seed %2 under %3 of the %4 layer at size %5")
                     .arg(GroupedText(s.Soups), QString::number(s.Seed),
                          rules == 1 ? QObject::tr("rule %1").arg(aModel.Notation(s.FirstRule))
                                     : QObject::tr("%1 rules").arg(GroupedText(rules)),
                          s.RedLayer ? QObject::tr("red") : QObject::tr("green"), QString::number(s.Size));
  if (s.ShardCount > 1) text += QObject::tr(", shard %1/%2").arg(s.Shard).arg(s.ShardCount);
  return text;
}

}  // namespace

TCensusWindow::TCensusWindow(const QString& aFileName, QWidget* aParent)
    : QWidget(aParent, Qt::Window), FModel(std::make_unique<TCensusModel>(aFileName)) {
  setWindowTitle(tr("Census: %1").arg(QFileInfo(aFileName).fileName()));
  FFilter = new TCensusFilter(this);
  FFilter->setSourceModel(FModel.get());

  FAbout = new QLabel(AboutText(*FModel), this);
  FRuleField = new QLineEdit(this);
  FRuleField->setObjectName(QStringLiteral("CensusRule"));
  FRuleField->setPlaceholderText(tr("number, B/S or rule string"));
  FRuleField->setClearButtonEnabled(true);
  FClassBox = new QComboBox(this);
  FClassBox->setObjectName(QStringLiteral("CensusClass"));
  FClassBox->addItem(tr("every class"), -1);
  for (int c = 0; c < CensusClassCount; ++c)
    FClassBox->addItem(QString::fromUtf8(CensusClassName(static_cast<TCensusClass>(c))), c);

  FView = new QTableView(this);
  FView->setObjectName(QStringLiteral("CensusTable"));
  FView->setModel(FFilter);
  FView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FView->setSelectionMode(QAbstractItemView::SingleSelection);
  FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FView->setIconSize(TCensusModel::NetSize);
  FView->verticalHeader()->setDefaultSectionSize(TCensusModel::NetSize.height() + 4);
  FView->verticalHeader()->hide();
  FView->setSortingEnabled(true);
  FView->sortByColumn(TCensusModel::ColumnCount, Qt::DescendingOrder);
  // Fixed widths: fitting the columns to their contents would draw every net.
  constexpr std::pair<int, int> Widths[] = {
      {TCensusModel::ColumnNet, TCensusModel::NetSize.width() + 8},
      {TCensusModel::ColumnRule, 100},
      {TCensusModel::ColumnRuleString, 200},
      {TCensusModel::ColumnClass, 80},
      {TCensusModel::ColumnPeriod, 170},
      {TCensusModel::ColumnGreen, 60},
      {TCensusModel::ColumnRed, 60},
      {TCensusModel::ColumnCount, 80}};
  for (const auto& [column, width] : Widths) FView->setColumnWidth(column, width);
  FView->horizontalHeader()->setStretchLastSection(true);
  FCounts = new QLabel(this);

  auto* filters = new QHBoxLayout;
  filters->addWidget(new QLabel(tr("Rule:"), this));
  filters->addWidget(FRuleField, 1);
  filters->addWidget(new QLabel(tr("Class:"), this));
  filters->addWidget(FClassBox);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FAbout);
  layout->addLayout(filters);
  layout->addWidget(FView, 1);
  layout->addWidget(FCounts);
  resize(1000, 640);
  FView->setFocus();

  connect(FRuleField, &QLineEdit::textChanged, this, [this](const QString& aText) {
    FFilter->SetRuleText(aText);
    ShowCounts();
  });
  connect(FClassBox, &QComboBox::currentIndexChanged, this, [this] {
    const int c = FClassBox->currentData().toInt();
    FFilter->SetClass(c < 0 ? std::nullopt : std::optional(static_cast<TCensusClass>(c)));
    ShowCounts();
  });
  connect(FView, &QTableView::activated, this, &TCensusWindow::Choose);
  ShowCounts();
}

TCensusWindow::~TCensusWindow() = default;

void TCensusWindow::ShowCounts() {
  FCounts->setText(tr("%1 of %2 lines · double-click or Enter loads a line's rule and a state of its cycle "
                      "into the cube (undo takes it back)")
                       .arg(GroupedText(static_cast<std::uint64_t>(FFilter->rowCount())),
                            GroupedText(static_cast<std::uint64_t>(FModel->rowCount()))));
}

void TCensusWindow::Choose(const QModelIndex& aViewIndex) {
  if (!aViewIndex.isValid()) return;
  const int row = FFilter->mapToSource(aViewIndex).row();
  // The event boundary of this window: a line that cannot be loaded is told.
  std::optional<TCensusChoice> choice;
  try {
    const TWaitCursor wait;
    choice = CensusChoice(FModel->Setup(), FModel->Entry(row));
  } catch (const std::exception& e) {
    const QString message =
        tr("\"%1\" line %2: %3").arg(FModel->FileName()).arg(FModel->Line(row)).arg(QString::fromUtf8(e.what()));
    if (OnReportError)
      OnReportError(message);
    else
      QMessageBox::critical(this, windowTitle(), message);
    return;
  }
  emit StateChosen(*choice);
}

TCensusWindow* OpenCensus(const QString& aFileName, QWidget* aParent) {
  auto* window = new TCensusWindow(aFileName, aParent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  return window;
}

}  // namespace tevix
