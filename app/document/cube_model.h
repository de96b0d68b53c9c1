#pragma once
// The automaton as the window's pieces see it: both layers of every cell,
// the rules and options, the generation count and the settings file in use,
// read-only, with a signal for each kind of change. The pieces (status line,
// undo, views, atlas) read it and bind to its signals; none of them reaches
// into the window.
//
// The window owns the automaton and is the only writer: its setters and
// PaintCube publish here what they changed, so the model always shows what
// the faces show. Pieces hold a const reference.

#include <QObject>
#include <QString>

#include <cstdint>

#include "engine/geometry/cube_geometry.h"
#include "engine/grid/cube_grid.h"
#include "engine/rules/cube_rules.h"
#include "formats/settings/cube_snapshot.h"

namespace tevix {

class TCubeLife;

class TCubeModel : public QObject {
  Q_OBJECT

 public:
  explicit TCubeModel(QObject* aParent = nullptr);

  [[nodiscard]] int Size() const { return FNow.Grid.Size(); }
  [[nodiscard]] const TCubeGrid& Grid() const { return FNow.Grid; }
  [[nodiscard]] const TCubeRules& Rules() const { return FRules; }
  [[nodiscard]] const QString& RuleStrGreen() const { return FNow.RuleStrGreen; }
  [[nodiscard]] const QString& RuleStrRed() const { return FNow.RuleStrRed; }
  [[nodiscard]] std::uint64_t Generations() const { return FNow.Generations; }
  [[nodiscard]] const QString& LatestFile() const { return FLatestFile; }
  [[nodiscard]] TNeighbours Neighbours(const TCellAddress& aCell) const { return NeighboursOf(Size(), aCell); }
  // Everything undo keeps, as it stands.
  [[nodiscard]] const TCubeSnapshot& Snapshot() const { return FNow; }

  // ---- the owner's side ------------------------------------------------------
  // The cells as the faces now show them; tells CubeChanged every time (a
  // repaint of the same cells in another palette is a change to the views),
  // and SizeChanged first when the cube has another size.
  void SetCells(TCubeGrid aGrid);
  // The rule strings as written and the rules and options they give.
  void SetRules(const QString& aGreen, const QString& aRed, const TCubeRules& aRules);
  void SetGenerations(std::uint64_t aGenerations);
  void SetLatestFile(const QString& aFileName);

  // Holds the signals back while it lives, then tells each kind of change
  // made meanwhile once: pieces then see a generation's cells and count, or
  // everything a step of undo puts back, together.
  class TBatch {
   public:
    explicit TBatch(TCubeModel& aModel);
    ~TBatch();
    TBatch(const TBatch&) = delete;
    TBatch& operator=(const TBatch&) = delete;

   private:
    TCubeModel& FModel;
  };

 signals:
  void SizeChanged(int aSize);
  void CubeChanged();
  void RulesChanged();
  void GenerationsChanged(std::uint64_t aGenerations);
  void LatestFileChanged(const QString& aFileName);

 private:
  enum TChange { SizeChange = 1, CubeChange = 2, RulesChange = 4, GenerationsChange = 8, LatestFileChange = 16 };
  void Tell(TChange aChange);

  TCubeSnapshot FNow;
  TCubeRules FRules;
  QString FLatestFile;
  int FHeld = 0;     // open batches
  int FPending = 0;  // TChange bits told while held
  int FHeldSize = 0;
};

// Both layers of every cell of the cell tree, the cube of size 4.
[[nodiscard]] TCubeGrid GridOf(const TCubeLife& aCube);

}  // namespace tevix
