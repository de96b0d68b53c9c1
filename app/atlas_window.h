#pragma once
// The rule atlas of one start setup as a window of its own: every rule of a
// layer run to its cycle in a worker thread (the caller's event loop keeps
// running; a progress bar follows the work), then shown as the map. Hovering
// a pixel names its rule in both notations with its verdict; clicking it
// emits RuleChosen with the rule's canonical string, for the owner to load
// into the layer's rule field. Closing the window, or destroying it, cancels
// the work and waits for the worker to stop.

#include <QImage>
#include <QString>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>

#include "atlas.h"

class QLabel;
class QProgressBar;
class QThread;

namespace tevix {

// The 256 x 256 map drawn at twice its size, the current rule ringed.
class TAtlasMapView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int Scale = 2;

  explicit TAtlasMapView(QWidget* aParent = nullptr);

  void SetMap(const QImage& aMap, TRuleNumber aCurrentRule);
  // The rule under a point of the widget, if the point is on the map.
  [[nodiscard]] static std::optional<TRuleNumber> RuleAt(QPoint aPoint);
  [[nodiscard]] static QPoint CentreOf(TRuleNumber aRule);

 signals:
  void RuleHovered(int aRule);  // -1: the pointer left the map
  void RuleClicked(int aRule);

 protected:
  void paintEvent(QPaintEvent* anEvent) override;
  void mouseMoveEvent(QMouseEvent* anEvent) override;
  void mousePressEvent(QMouseEvent* anEvent) override;
  void leaveEvent(QEvent* anEvent) override;

 private:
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
  // Valid once Finished has been emitted; rules not run stay NotRun.
  [[nodiscard]] const TAtlas& Atlas() const { return FAtlas; }
  [[nodiscard]] const TAtlasSetup& Setup() const { return FSetup; }
  [[nodiscard]] TAtlasMapView* MapView() const { return FMapView; }
  // "rule 54,024 · B3/S2358 · 0,3,1; 1,0,0; ... · still life from generation 42,321".
  [[nodiscard]] QString RuleText(TRuleNumber aRule) const;
  [[nodiscard]] QString HoverText() const;
  [[nodiscard]] QString StatusText() const;

  // Stops the work; Finished follows once the worker has stopped.
  void Cancel();

 signals:
  void RuleChosen(bool aRedLayer, const QString& aRuleString);
  void Finished();

 protected:
  void closeEvent(QCloseEvent* anEvent) override;

 private:
  void WorkEnded();
  void ShowHover(int aRule);

  TAtlasSetup FSetup;
  TAtlas FAtlas;
  std::unique_ptr<TAtlas> FResult;  // written by the worker only
  QString FFailure;                 // likewise
  std::atomic<bool> FCancel{false};
  QThread* FThread = nullptr;  // owned; deleted when it ends

  TAtlasMapView* FMapView;
  QLabel* FHover;
  QLabel* FStatus;
  QProgressBar* FProgress;
};

}  // namespace tevix
