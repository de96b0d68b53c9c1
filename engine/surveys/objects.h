#pragma once
// A state's green layer as Life objects: the still lifes, oscillators and
// spaceships a Life user would see in it, each with its name
// (object_codes.h). The red layer plays no part: it never changes how green
// evolves.
//
// Parts: the living cells that touch, through the cube's neighbours.
// Objects: parts whose evolutions interact are one object. The parts run
// side by side, each alone, and wherever a cell's next value with the
// groups around it differs from what the groups alone would give it (or
// two groups alone would both bring it to life), those groups become one
// group from then on; groups that never meet, or meet without effect (two
// blinkers a cell apart), stay apart. Only cells that two groups reach are
// looked at.
//
// How far: until the whole state comes back, that is over one whole cycle
// (a census's periodic state), at most the horizon's generations (the
// period bound unless given). At its return each group must be back too,
// as it was or as another was (two gliders that swapped places); a group
// holding cells of others is one object with them - the parts it brings
// back, such as a spark that died out alone without effect. A state that
// does not come back within the horizon is not in its cycle yet: there only
// the interactions of the next Lookahead generations count (64 by
// default), so that what has settled is named while the rest is not, and
// unsettled objects within 3 cells of each other that come back together
// (a spaceship and its spark) are made one.
//
// Classes, each object run alone from the state: a still life (period 1)
// or an oscillator of period P when it comes back as it was after P
// generations; a spaceship of period P when it comes back to its shape
// moved on a flat chart (a face, or two faces across an edge); unsettled
// when neither happens within the period bound, MaxPeriod generations
// (1,000 by default; an object that dies out alone is unsettled too).
// Objects of 1,024 cells or more (or a 256th of the cube's) run alone on the
// fast step instead of cell by cell, and only their coming back as they
// were is looked for: no spaceship is that large.
//
// Objects need a rule under which empty space stays empty (no birth at 0
// living neighbours, nor at 1 for the corner cells with "1 for missing"):
// under any other no state falls into objects, and none is found.
//
// The finder keeps a cube's worth of scratch and is reused from state to
// state (one per thread). Whether a state comes back is asked of the fast
// step (grid_step.h) first, unless the caller gives the horizon.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/grid/cube_grid.h"
#include "engine/rules/cube_rules.h"
#include "engine/grid/grid_neighbours.h"
#include "engine/grid/grid_step.h"
#include "engine/surveys/object_charts.h"
#include "engine/surveys/object_codes.h"

namespace tevix {

struct TObjectLimits {
  int MaxPeriod = 1000;
  // A state that does not come back: the generations ahead whose
  // interactions join parts into objects.
  int Lookahead = 64;
};

struct TLifeObject {
  TObjectClass Class = TObjectClass::Unsettled;
  int Period = 0;    // 1 for a still life, 0 for unsettled
  std::string Code;  // empty for unsettled
  std::vector<std::int32_t> Cells;  // flat indices of its living cells in the state, increasing

  friend bool operator==(const TLifeObject&, const TLifeObject&) = default;
};

struct TObjectSeparation {
  // False when the rule brings cells to life in empty space; then there
  // are no objects.
  bool Separable = true;
  // Whether the state came back within the horizon, and the generations
  // whose interactions made the objects: its period, or the look-ahead.
  bool Cycled = false;
  int Generations = 0;
  // In the order of their least cells.
  std::vector<TLifeObject> Objects;
};

class TObjectFinder {
 public:
  TObjectFinder(int aSize, const TCubeRules& aRules, const TObjectLimits& aLimits = {});

  [[nodiscard]] int Size() const { return FSize; }
  // Whether empty space stays empty under the rules.
  [[nodiscard]] bool Separable() const { return FSeparable; }

  // The objects of a state; aHorizon: the most generations to look for
  // interactions over (0 for the period bound), say a census's known
  // period when it may be longer.
  [[nodiscard]] TObjectSeparation Find(const TCubeGrid& aGrid, int aHorizon = 0);
  // The same from the green plane alone (TCubeGrid's layout).
  [[nodiscard]] TObjectSeparation FindGreen(std::span<const std::uint64_t> aGreen, int aHorizon = 0);

 private:
  // How an object runs alone: its class and period, and where its cycle
  // reaches.
  struct TRun {
    TObjectClass Class = TObjectClass::Unsettled;
    int Period = 0;
    TChartReach Reach;  // of the generations of its cycle
  };

  void Separate(std::vector<std::int32_t>& aLive, int aLimit, TObjectSeparation& aResult);
  // The fast step of the whole cube, under the green rule alone.
  [[nodiscard]] TGridStep& Dense();
  // The state's period within the bound, else the look-ahead.
  [[nodiscard]] int Horizon(std::span<const std::uint64_t> aGreen);
  void Label(const std::vector<std::int32_t>& aLive);
  // One generation of every group in FRoots: FLive becomes the next cells;
  // groups that interact are joined.
  void StepGroups();
  // Notes that a cell of group aGroup has aCell in its neighbourhood
  // (aNeighbour: as a neighbour, else as itself).
  void Touch(std::int32_t aCell, std::int32_t aGroup, std::uint8_t aNeighbour);
  // Into FAround: the groups (as they now are) with living cells in the
  // neighbourhood of aCell, aCell included, and how many of its neighbours
  // each has.
  void GroupsAround(std::int32_t aCell);
  // Whether the groups in FAround interact at aCell.
  [[nodiscard]] bool Interacts(std::int32_t aCell) const;
  [[nodiscard]] std::int32_t Find(std::int32_t aGroup);
  void Join(std::int32_t aGroup, std::int32_t anOther);
  // Whether the state has come back, its groups made to come back with it.
  [[nodiscard]] bool StateCameBack();
  [[nodiscard]] int ExtraCount(std::int32_t aCell) const;

  [[nodiscard]] TRun Classify(const std::vector<std::int32_t>& aCells);
  // The same for a large object, on the fast step: whether it comes back as
  // it was (no spaceship is that large).
  [[nodiscard]] TRun ClassifyLarge(const std::vector<std::int32_t>& aCells);
  // The places of the cells of its cycle.
  [[nodiscard]] TChartReach ReachOfCycle(const std::vector<std::int32_t>& aCells, int aPeriod);
  void JoinSparks(std::vector<std::vector<std::int32_t>>& anObjects, std::vector<TRun>& aRuns);
  void NextClock();
  [[nodiscard]] std::string Name(const std::vector<std::int32_t>& aCells, const TRun& aRun);
  void LoadAlone(const std::vector<std::int32_t>& aCells);
  void ClearOwners();

  int FSize;
  TCubeRules FRules;
  TObjectLimits FLimits;
  std::uint32_t FTable;
  bool FSeparable;
  int FWordsPerRow;
  TGridNeighbours FNeighbours;
  TCubeCharts FCharts;
  std::unique_ptr<TGridStep> FDense;
  std::vector<std::uint64_t> FPlane;
  // Objects of this many cells run alone on the fast step.
  std::size_t FLarge;

  // A cell's scratch: the generation stamp of what is noted of it now.
  std::vector<std::uint32_t> FStamp;
  std::uint32_t FClock = 0;
  std::vector<std::int32_t> FOwner;  // the group of a living cell, -1 for a dead one
  std::vector<std::int32_t> FTouch;  // the first group whose cells touch it this generation
  std::vector<std::uint8_t> FCount;  // its living neighbours, and MoreGroups
  std::vector<std::int32_t> FStartGroup;  // the part of a cell living in the state
  std::vector<std::int32_t> FTouched;
  std::vector<std::int32_t> FShared;  // cells touched by more than one group

  std::vector<std::int32_t> FParent;  // of the groups, by part
  // Every joining of two groups, with the generation it was found at.
  struct TJoin {
    int Generation;
    std::int32_t Group;
    std::int32_t Other;
  };
  std::vector<TJoin> FJoins;
  int FGeneration = 0;
  std::vector<std::int32_t> FRoots;   // the groups still living
  std::vector<std::vector<std::int32_t>> FLive;
  std::vector<std::vector<std::int32_t>> FNext;
  std::vector<std::vector<std::int32_t>> FParts;  // the cells of each part in the state
  // Codes already worked out, by an object's class, period and cells in
  // its chart (which decide its cycle there); not for the whole cube's.
  std::unordered_map<std::string, std::string> FCodes;
  std::size_t FPartCount = 0;

  // GroupsAround's answer.
  struct TAround {
    int Count = 0;
    std::array<std::int32_t, 9> Group{};
    std::array<std::uint8_t, 9> Neighbours{};
    std::array<bool, 9> Alive{};
  } FAround;
};

// The objects of aGrid under aRules, with a finder of its own.
[[nodiscard]] TObjectSeparation FindObjects(const TCubeGrid& aGrid, const TCubeRules& aRules, int aHorizon = 0,
                                            const TObjectLimits& aLimits = {});

struct TObjectCount {
  std::string Code;
  std::uint64_t Count = 0;
  friend bool operator==(const TObjectCount&, const TObjectCount&) = default;
};

// The named objects by code, the commonest first, equal counts by code.
[[nodiscard]] std::vector<TObjectCount> CountObjects(const TObjectSeparation& aSeparation);

}  // namespace tevix
