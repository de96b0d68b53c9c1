#pragma once
// The rule atlas of one start setup as a window of its own: every rule of a
// layer run to its cycle in a worker thread (the caller's event loop keeps
// running; a progress bar follows the work), the map drawn as the rules
// finish, a block at a time. Hovering a pixel names its rule in both
// notations with its verdict; clicking it rings it and emits RuleChosen with
// the rule's canonical string, for the owner to load into the layer's rule
// field. The owner tells it when the cube no longer matches the map; it then
// offers to compute again. Closing the window (Close, Esc, Ctrl+W), or
// destroying it, cancels the work and waits for the worker to stop.

#include <QImage>
#include <QString>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "engine/surveys/atlas.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

namespace tevix {

// The map, 256 x 256 drawn at twice its size, or with "count 8" 512 x 512
// at its own; the current rule ringed.
class TAtlasMapView : public QWidget {
  Q_OBJECT

 public:
  explicit TAtlasMapView(bool aUseCount8, QWidget* aParent = nullptr);

  [[nodiscard]] int Scale() const { return FScale; }
  [[nodiscard]] int Side() const { return FSide; }
  void SetMap(const QImage& aMap);
  [[nodiscard]] const QImage& Map() const { return FMap; }
  void SetCurrentRule(TRuleNumber aRule);
  [[nodiscard]] TRuleNumber CurrentRule() const { return FCurrentRule; }
  // The rule under a point of the widget, if the point is on the map.
  [[nodiscard]] std::optional<TRuleNumber> RuleAt(QPoint aPoint) const;
  [[nodiscard]] QPoint CentreOf(TRuleNumber aRule) const;

 signals:
  void RuleHovered(int aRule);  // -1: the pointer left the map
  void RuleClicked(int aRule);

 protected:
  void paintEvent(QPaintEvent* anEvent) override;
  void mouseMoveEvent(QMouseEvent* anEvent) override;
  void mousePressEvent(QMouseEvent* anEvent) override;
  void leaveEvent(QEvent* anEvent) override;

 private:
  int FSide;
  int FScale;
  QImage FMap;
  TRuleNumber FCurrentRule = 0;
};

class TAtlasWindow : public QWidget {
  Q_OBJECT

 public:
  // Starts the work at once with aThreads workers (0: all cores).
  explicit TAtlasWindow(const TAtlasSetup& aSetup, int aThreads = 0, QWidget* aParent = nullptr);
  ~TAtlasWindow() override;

  [[nodiscard]] bool Running() const { return FThread != nullptr; }
  [[nodiscard]] bool Cancelled() const { return FCancel.load(); }
  // The rules finished so far; the others stay NotRun.
  [[nodiscard]] const TAtlas& Atlas() const { return FAtlas; }
  [[nodiscard]] const TAtlasSetup& Setup() const { return FSetup; }
  [[nodiscard]] TAtlasMapView* MapView() const { return FMapView; }
  // "rule 54,024 · B3/S2358 · 0,3,1; 1,0,0; ... · still life from generation 42,321".
  [[nodiscard]] QString RuleText(TRuleNumber aRule) const;
  [[nodiscard]] QString HoverText() const;
  [[nodiscard]] QString StatusText() const;
  [[nodiscard]] bool OutOfDate() const { return FOutOfDate; }

  // Stops the work; Finished follows once the worker has stopped.
  void Cancel();
  // Rings the layer's rule as it now runs.
  void SetCurrentRule(TRuleNumber aRule);
  // Whether the cube still is what the map was computed from.
  void SetOutOfDate(bool anOutOfDate);
  // Throws away the map and computes it again for aSetup.
  void Recompute(const TAtlasSetup& aSetup);

 signals:
  void RuleChosen(bool aRedLayer, const QString& aRuleString);
  // The map has more rules on it.
  void MapUpdated();
  void Finished();
  // Recompute was pressed; the owner answers with Recompute(its setup).
  void RecomputeWanted();

 protected:
  void closeEvent(QCloseEvent* anEvent) override;
  void keyPressEvent(QKeyEvent* anEvent) override;

 private:
  // The map fills in this many blocks of rules: often enough to watch, few
  // enough that the threads seldom wait for a block's slowest rule.
  static constexpr int BlocksPerAtlas = 16;

  void Start();
  void StopAndWait();
  void TakeBlock(std::vector<TRuleNumber> aRules, std::vector<TLaneCycle> aResults);
  void WorkEnded();
  void ShowHover(int aRule);
  void ShowState();

  TAtlasSetup FSetup;
  int FThreads;
  TAtlas FAtlas;
  QString FFailure;  // written by the worker only, read once it has ended
  std::atomic<bool> FCancel{false};
  QThread* FThread = nullptr;  // owned; deleted when it ends
  int FRun = 0;                // counts the starts: what an earlier run posts is dropped
  bool FOutOfDate = false;

  TAtlasMapView* FMapView;
  QLabel* FHover;
  QLabel* FStatus;
  QProgressBar* FProgress;
  QLabel* FOutOfDateNote;
  QPushButton* FRecompute;
  QPushButton* FCancelButton;
};

}  // namespace tevix
