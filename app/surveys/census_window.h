#pragma once
// A census file in a window of its own: its attractor lines as a table,
// commonest first, each with a small picture of its net, and its objects as
// another (census_object_model.h), both filtered by rule and class.
// Choosing a line (double-click or Enter) runs its first soup to the cycle,
// or puts an object alone on the cube, and emits StateChosen for the owner
// to load into the cube; a line that cannot be loaded is reported naming
// the file and the line, and nothing is emitted. Esc closes the window.

#include <QWidget>
#include <functional>
#include <memory>

#include "app/surveys/census_choice.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableView;
class QTabWidget;

namespace tevix {

class TCensusFilter;
class TCensusModel;
class TCensusObjectFilter;
class TCensusObjectModel;

class TCensusWindow : public QWidget {
  Q_OBJECT

 public:
  // Reads the file as TCensusModel does (a std::runtime_error naming the
  // file and the line when it does not read).
  explicit TCensusWindow(const QString& aFileName, QWidget* aParent = nullptr);
  ~TCensusWindow() override;

  [[nodiscard]] TCensusModel& Model() const { return *FModel; }
  [[nodiscard]] TCensusFilter& Filter() const { return *FFilter; }
  [[nodiscard]] QTableView* View() const { return FView; }
  [[nodiscard]] QLineEdit* RuleField() const { return FRuleField; }
  [[nodiscard]] QComboBox* ClassBox() const { return FClassBox; }
  [[nodiscard]] TCensusObjectModel& ObjectModel() const { return *FObjectModel; }
  [[nodiscard]] TCensusObjectFilter& ObjectFilter() const { return *FObjectFilter; }
  [[nodiscard]] QTableView* ObjectView() const { return FObjectView; }
  [[nodiscard]] QComboBox* ObjectClassBox() const { return FObjectClassBox; }
  [[nodiscard]] QTabWidget* Tabs() const { return FTabs; }

  // The line under a row of the view, loaded or reported.
  void Choose(const QModelIndex& aViewIndex);
  // The same for a row of the object view.
  void ChooseObject(const QModelIndex& aViewIndex);

  // Shows an error to the user in a message box; tests replace it.
  std::function<void(const QString& aMessage)> OnReportError;

 signals:
  void StateChosen(const tevix::TCensusChoice& aChoice);

 protected:
  void keyPressEvent(QKeyEvent* anEvent) override;

 private:
  void ShowCounts();
  // Emits the choice aMake gives, or reports what it throws with the line.
  void Load(std::uint64_t aLine, const std::function<TCensusChoice()>& aMake);

  std::unique_ptr<TCensusModel> FModel;
  TCensusFilter* FFilter;
  QLabel* FAbout;
  QLineEdit* FRuleField;
  QComboBox* FClassBox;
  QTableView* FView;
  std::unique_ptr<TCensusObjectModel> FObjectModel;
  TCensusObjectFilter* FObjectFilter;
  QComboBox* FObjectClassBox;
  QTableView* FObjectView;
  QTabWidget* FTabs;
  QLabel* FCounts;
};

// The census window of aFileName over aParent, shown, deleting itself when
// closed; throws as the window does.
TCensusWindow* OpenCensus(const QString& aFileName, QWidget* aParent);

// The census window open over aParent, brought forward; nothing when none is.
TCensusWindow* RaiseOpenCensus(QWidget* aParent);

}  // namespace tevix
