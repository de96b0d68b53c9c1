#include "app/surveys/census_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTableView>
#include <optional>
#include <utility>

#include "app/surveys/census_model.h"
#include "app/surveys/census_object_model.h"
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

QTableView* TableView(QAbstractItemModel* aModel, const QString& aName, QSize aPictureSize, QWidget* aParent) {
  auto* view = new QTableView(aParent);
  view->setObjectName(aName);
  view->setModel(aModel);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setIconSize(aPictureSize);
  view->verticalHeader()->setDefaultSectionSize(aPictureSize.height() + 4);
  view->verticalHeader()->hide();
  view->setSortingEnabled(true);
  view->horizontalHeader()->setStretchLastSection(true);
  return view;
}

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

  FView = TableView(FFilter, QStringLiteral("CensusTable"), TCensusModel::NetSize, this);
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

  FObjectModel = std::make_unique<TCensusObjectModel>(FModel->File());
  FObjectFilter = new TCensusObjectFilter(FModel->Setup().UseCount8, this);
  FObjectFilter->setSourceModel(FObjectModel.get());
  FObjectClassBox = new QComboBox(this);
  FObjectClassBox->setObjectName(QStringLiteral("CensusObjectClass"));
  FObjectClassBox->addItem(tr("every class"), -1);
  for (const TObjectClass c :
       {TObjectClass::Still, TObjectClass::Oscillator, TObjectClass::Spaceship, TObjectClass::Unsettled})
    FObjectClassBox->addItem(QString::fromUtf8(ObjectClassName(c)), static_cast<int>(c));
  FObjectView = TableView(FObjectFilter, QStringLiteral("CensusObjects"), TCensusObjectModel::PictureSize, this);
  FObjectView->sortByColumn(TCensusObjectModel::ColumnCount, Qt::DescendingOrder);
  constexpr std::pair<int, int> ObjectWidths[] = {
      {TCensusObjectModel::ColumnPicture, TCensusObjectModel::PictureSize.width() + 8},
      {TCensusObjectModel::ColumnCode, 220},
      {TCensusObjectModel::ColumnClass, 90},
      {TCensusObjectModel::ColumnPeriod, 60},
      {TCensusObjectModel::ColumnRule, 120},
      {TCensusObjectModel::ColumnCount, 80},
      {TCensusObjectModel::ColumnShare, 70}};
  for (const auto& [column, width] : ObjectWidths) FObjectView->setColumnWidth(column, width);

  FTabs = new QTabWidget(this);
  FTabs->addTab(FView, tr("Attractors"));
  FTabs->addTab(FObjectView, FModel->Setup().CountObjects ? tr("Objects") : tr("Objects (not counted)"));
  // Where a census counts objects, they are what it is read for.
  if (FModel->Setup().CountObjects) FTabs->setCurrentWidget(FObjectView);
  FCounts = new QLabel(this);

  auto* filters = new QHBoxLayout;
  filters->addWidget(new QLabel(tr("Rule:"), this));
  filters->addWidget(FRuleField, 1);
  filters->addWidget(new QLabel(tr("Class:"), this));
  filters->addWidget(FClassBox);
  filters->addWidget(new QLabel(tr("Object class:"), this));
  filters->addWidget(FObjectClassBox);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FAbout);
  layout->addLayout(filters);
  layout->addWidget(FTabs, 1);
  layout->addWidget(FCounts);
  resize(1000, 640);
  FTabs->currentWidget()->setFocus();

  connect(FRuleField, &QLineEdit::textChanged, this, [this](const QString& aText) {
    FFilter->SetRuleText(aText);
    FObjectFilter->SetRuleText(aText);
    ShowCounts();
  });
  connect(FObjectClassBox, &QComboBox::currentIndexChanged, this, [this] {
    const int c = FObjectClassBox->currentData().toInt();
    FObjectFilter->SetClass(c < 0 ? std::nullopt : std::optional(static_cast<TObjectClass>(c)));
    ShowCounts();
  });
  connect(FTabs, &QTabWidget::currentChanged, this, &TCensusWindow::ShowCounts);
  connect(FObjectView, &QTableView::activated, this, &TCensusWindow::ChooseObject);

  connect(FClassBox, &QComboBox::currentIndexChanged, this, [this] {
    const int c = FClassBox->currentData().toInt();
    FFilter->SetClass(c < 0 ? std::nullopt : std::optional(static_cast<TCensusClass>(c)));
    ShowCounts();
  });
  connect(FView, &QTableView::activated, this, &TCensusWindow::Choose);
  ShowCounts();
}

TCensusWindow::~TCensusWindow() = default;

void TCensusWindow::keyPressEvent(QKeyEvent* anEvent) {
  // Esc that no field or table took closes the window.
  if (anEvent->key() == Qt::Key_Escape && anEvent->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(anEvent);
}

void TCensusWindow::ShowCounts() {
  if (FTabs->currentWidget() == FObjectView)
    FCounts->setText(tr("%1 of %2 object lines · double-click or Enter loads the object alone in the middle of "
                        "face 0 under its rule (undo takes it back)")
                         .arg(GroupedText(static_cast<std::uint64_t>(FObjectFilter->rowCount())),
                              GroupedText(static_cast<std::uint64_t>(FObjectModel->rowCount()))));
  else
    FCounts->setText(tr("%1 of %2 lines · double-click or Enter loads a line's rule and a state of its cycle "
                        "into the cube (undo takes it back)")
                         .arg(GroupedText(static_cast<std::uint64_t>(FFilter->rowCount())),
                              GroupedText(static_cast<std::uint64_t>(FModel->rowCount()))));
}

void TCensusWindow::Choose(const QModelIndex& aViewIndex) {
  if (!aViewIndex.isValid()) return;
  const int row = FFilter->mapToSource(aViewIndex).row();
  Load(FModel->Line(row), [&] { return CensusChoice(FModel->Setup(), FModel->Entry(row)); });
}

void TCensusWindow::ChooseObject(const QModelIndex& aViewIndex) {
  if (!aViewIndex.isValid()) return;
  const int row = FObjectFilter->mapToSource(aViewIndex).row();
  Load(FObjectModel->Line(row), [&] { return ObjectChoice(FModel->Setup(), FObjectModel->Object(row)); });
}

void TCensusWindow::Load(std::uint64_t aLine, const std::function<TCensusChoice()>& aMake) {
  // The event boundary of this window: a line that cannot be loaded is told.
  std::optional<TCensusChoice> choice;
  try {
    const TWaitCursor wait;
    choice = aMake();
  } catch (const std::exception& e) {
    const QString message =
        tr("\"%1\" line %2: %3").arg(FModel->FileName()).arg(aLine).arg(QString::fromUtf8(e.what()));
    if (OnReportError)
      OnReportError(message);
    else
      QMessageBox::critical(this, windowTitle(), message);
    return;
  }
  emit StateChosen(*choice);
}

TCensusWindow* RaiseOpenCensus(QWidget* aParent) {
  // One closed but not yet deleted does not count.
  TCensusWindow* window = nullptr;
  for (TCensusWindow* child : aParent->findChildren<TCensusWindow*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->isVisible()) window = child;
  if (window == nullptr) return nullptr;
  window->showNormal();
  window->raise();
  window->activateWindow();
  return window;
}

TCensusWindow* OpenCensus(const QString& aFileName, QWidget* aParent) {
  auto* window = new TCensusWindow(aFileName, aParent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  return window;
}

}  // namespace tevix
