#pragma once
// A census file in a window of its own: its lines as a table, commonest
// first, each with a small picture of its net, filtered by rule and class.
// Choosing a line (double-click or Enter) runs its first soup to the cycle
// and emits StateChosen for the owner to load into the cube; a line that
// cannot be loaded is reported naming the file and the line, and nothing
// is emitted.

#include <QWidget>
#include <functional>
#include <memory>

#include "app/surveys/census_choice.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace tevix {

class TCensusFilter;
class TCensusModel;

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

  // The line under a row of the view, loaded or reported.
  void Choose(const QModelIndex& aViewIndex);

  // Shows an error to the user in a message box; tests replace it.
  std::function<void(const QString& aMessage)> OnReportError;

 signals:
  void StateChosen(const tevix::TCensusChoice& aChoice);

 private:
  void ShowCounts();

  std::unique_ptr<TCensusModel> FModel;
  TCensusFilter* FFilter;
  QLabel* FAbout;
  QLineEdit* FRuleField;
  QComboBox* FClassBox;
  QTableView* FView;
  QLabel* FCounts;
};

// The census window of aFileName over aParent, shown, deleting itself when
// closed; throws as the window does.
TCensusWindow* OpenCensus(const QString& aFileName, QWidget* aParent);

}  // namespace tevix
