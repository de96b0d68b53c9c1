// TObjectFinder's work on each object alone: its class and period, its
// name, and unsettled objects made whole.

#include <algorithm>
#include <map>

#include "engine/surveys/objects.h"

namespace tevix {

namespace {

std::uint64_t Mix(std::uint64_t aValue) {
  aValue = (aValue ^ (aValue >> 30)) * 0xBF58476D1CE4E5B9U;
  aValue = (aValue ^ (aValue >> 27)) * 0x94D049BB133111EBU;
  return aValue ^ (aValue >> 31);
}

std::uint64_t SetHash(const std::vector<std::int32_t>& aCells) {
  std::uint64_t hash = 0;
  for (const std::int32_t cell : aCells) hash += Mix(static_cast<std::uint64_t>(cell));
  return hash;
}

bool SameChart(const TChart& aLeft, const TChart& aRight) {
  return aLeft.Kind == aRight.Kind && aLeft.Faces == aRight.Faces;
}

// The cells placed in aChart, moved to the top left and sorted.
std::vector<TChartCell> Shape(const TCubeCharts& aCharts, const TChart& aChart, const std::vector<std::int32_t>& aCells) {
  std::vector<TChartCell> shape;
  shape.reserve(aCells.size());
  for (const std::int32_t cell : aCells) shape.push_back(aCharts.Place(aChart, cell));
  int top = shape.front().Row;
  int left = shape.front().Column;
  for (const TChartCell& cell : shape) {
    top = std::min(top, cell.Row);
    left = std::min(left, cell.Column);
  }
  for (TChartCell& cell : shape) {
    cell.Row -= top;
    cell.Column -= left;
  }
  std::sort(shape.begin(), shape.end());
  return shape;
}

int TopRow(const TCubeCharts& aCharts, const TChart& aChart, const std::vector<std::int32_t>& aCells) {
  int top = aCharts.Place(aChart, aCells.front()).Row;
  for (const std::int32_t cell : aCells) top = std::min(top, aCharts.Place(aChart, cell).Row);
  return top;
}

}  // namespace

// Unsettled objects within 3 cells of each other, taken together, may come
// back: the parts of a spaceship or oscillator whose spark (a cell that dies
// out alone without effect, brought back by the rest a cycle later) was a
// part of its own. When the state does not come back within the horizon
// this is how such objects are made whole.
void TObjectFinder::JoinSparks(std::vector<std::vector<std::int32_t>>& anObjects, std::vector<TRun>& aRuns) {
  std::vector<std::size_t> unsettled;
  for (std::size_t i = 0; i < anObjects.size(); ++i)
    if (aRuns[i].Class == TObjectClass::Unsettled) unsettled.push_back(i);
  if (unsettled.size() < 2) return;
  for (const std::size_t i : unsettled)
    for (const std::int32_t cell : anObjects[i]) FStartGroup[static_cast<std::size_t>(cell)] = static_cast<std::int32_t>(i);
  std::vector<std::size_t> parent(anObjects.size());
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
  const auto root = [&parent](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  std::vector<std::int32_t> frontier;
  std::vector<std::int32_t> next;
  std::array<std::int32_t, 8> around{};
  for (const std::size_t i : unsettled) {
    NextClock();
    frontier = anObjects[i];
    for (const std::int32_t cell : frontier) FStamp[static_cast<std::size_t>(cell)] = FClock;
    for (int distance = 1; distance <= 3; ++distance) {
      next.clear();
      for (const std::int32_t cell : frontier) {
        const int count = FNeighbours.Of(cell, around);
        for (int k = 0; k < count; ++k) {
          const auto near = static_cast<std::size_t>(around[static_cast<std::size_t>(k)]);
          if (FStamp[near] == FClock) continue;
          FStamp[near] = FClock;
          next.push_back(around[static_cast<std::size_t>(k)]);
          if (FStartGroup[near] >= 0) parent[root(static_cast<std::size_t>(FStartGroup[near]))] = root(i);
        }
      }
      frontier.swap(next);
    }
  }
  for (const std::size_t i : unsettled)
    for (const std::int32_t cell : anObjects[i]) FStartGroup[static_cast<std::size_t>(cell)] = -1;

  std::map<std::size_t, std::vector<std::size_t>> together;
  for (const std::size_t i : unsettled) together[root(i)].push_back(i);
  std::vector<bool> gone(anObjects.size(), false);
  for (const auto& [first, members] : together) {
    if (members.size() < 2) continue;
    std::vector<std::int32_t> cells;
    for (const std::size_t i : members) cells.insert(cells.end(), anObjects[i].begin(), anObjects[i].end());
    std::sort(cells.begin(), cells.end());
    const TRun run = Classify(cells);
    if (run.Class == TObjectClass::Unsettled) continue;
    for (const std::size_t i : members) gone[i] = true;
    anObjects.push_back(std::move(cells));
    aRuns.push_back(run);
    gone.push_back(false);
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < anObjects.size(); ++i) {
    if (gone[i]) continue;
    if (kept != i) {
      anObjects[kept] = std::move(anObjects[i]);
      aRuns[kept] = aRuns[i];
    }
    ++kept;
  }
  anObjects.resize(kept);
  aRuns.resize(kept);
}

void TObjectFinder::LoadAlone(const std::vector<std::int32_t>& aCells) {
  if (FParent.empty()) FParent.resize(1);
  if (FLive.empty()) {
    FLive.resize(1);
    FNext.resize(1);
  }
  FParent[0] = 0;
  FRoots.assign(1, 0);
  FLive[0] = aCells;
  for (const std::int32_t cell : aCells) FOwner[static_cast<std::size_t>(cell)] = 0;
}

TObjectFinder::TRun TObjectFinder::Classify(const std::vector<std::int32_t>& aCells) {
  if (aCells.size() >= FLarge) return ClassifyLarge(aCells);
  TRun run;
  LoadAlone(aCells);
  const std::uint64_t hash = SetHash(aCells);
  const std::int32_t faceCells = FSize * FSize;
  unsigned startFaces = 0;
  for (const std::int32_t cell : aCells) {
    FCharts.Add(run.Reach, cell);
    startFaces |= 1U << (cell / faceCells);
  }
  TChart shapeChart{TChartKind::Cube, {-1, -1, -1}};
  std::vector<TChartCell> shape;
  std::vector<std::int32_t> sorted;
  for (int generation = 1; generation <= FLimits.MaxPeriod; ++generation) {
    StepGroups();
    if (FRoots.empty()) break;
    const std::vector<std::int32_t>& live = FLive[0];
    if (live.size() == aCells.size()) {
      if (SetHash(live) == hash) {
        sorted = live;
        std::sort(sorted.begin(), sorted.end());
        if (sorted == aCells) {
          run.Class = generation == 1 ? TObjectClass::Still : TObjectClass::Oscillator;
          run.Period = generation;
          break;
        }
      }
      // Moved: the same shape on a flat map of where it was and is.
      unsigned faces = startFaces;
      for (const std::int32_t cell : live) faces |= 1U << (cell / faceCells);
      const TChart chart = FCharts.Unfolded(faces);
      if (chart.Kind != TChartKind::Cube) {
        if (!SameChart(chart, shapeChart)) {
          shape = Shape(FCharts, chart, aCells);
          shapeChart = chart;
        }
        if (Shape(FCharts, chart, live) == shape) {
          run.Class = TObjectClass::Spaceship;
          run.Period = generation;
          break;
        }
      }
    }
    for (const std::int32_t cell : live) FCharts.Add(run.Reach, cell);
  }
  ClearOwners();
  return run;
}

TObjectFinder::TRun TObjectFinder::ClassifyLarge(const std::vector<std::int32_t>& aCells) {
  TRun run;
  const auto wordsPerRow = static_cast<std::size_t>(FWordsPerRow);
  std::vector<std::uint64_t> start(wordsPerRow * static_cast<std::size_t>(FaceCountOfCube * FSize));
  for (const std::int32_t cell : aCells) {
    const auto row = static_cast<std::size_t>(cell / FSize);
    const auto column = static_cast<std::size_t>(cell % FSize);
    start[row * wordsPerRow + column / 64] |= std::uint64_t{1} << (column % 64);
  }
  TGridStep& step = Dense();
  step.LoadGreen(start);
  FPlane.resize(start.size());
  for (int generation = 1; generation <= FLimits.MaxPeriod; ++generation) {
    step.Step();
    step.StoreGreen(FPlane);
    if (std::equal(FPlane.begin(), FPlane.end(), start.begin())) {
      run.Class = generation == 1 ? TObjectClass::Still : TObjectClass::Oscillator;
      run.Period = generation;
      run.Reach = ReachOfCycle(aCells, generation);
      break;
    }
    if (std::all_of(FPlane.begin(), FPlane.end(), [](std::uint64_t aWord) { return aWord == 0; })) break;
  }
  return run;
}

TChartReach TObjectFinder::ReachOfCycle(const std::vector<std::int32_t>& aCells, int aPeriod) {
  TChartReach reach;
  LoadAlone(aCells);
  for (int generation = 0; generation < aPeriod; ++generation) {
    if (generation > 0) StepGroups();
    for (const std::int32_t cell : FLive[0]) FCharts.Add(reach, cell);
  }
  ClearOwners();
  return reach;
}

std::string TObjectFinder::Name(const std::vector<std::int32_t>& aCells, const TRun& aRun) {
  if (aRun.Class == TObjectClass::Unsettled) return {};
  const TChart chart = FCharts.ChartOf(aRun.Reach);
  // The key of the code: what decides the object's cycle in its chart.
  std::string key;
  if (chart.Kind != TChartKind::Cube) {
    std::vector<TChartCell> placed;
    for (const std::int32_t cell : aCells) placed.push_back(FCharts.Place(chart, cell));
    int top = placed.front().Row;
    int left = placed.front().Column;
    for (const TChartCell& cell : placed) {
      top = std::min(top, cell.Row);
      left = std::min(left, cell.Column);
    }
    for (TChartCell& cell : placed) {
      if (chart.Kind == TChartKind::Face) cell.Row -= top;
      if (chart.Kind != TChartKind::Corner) cell.Column -= left;
    }
    std::sort(placed.begin(), placed.end());
    const std::array<int, 3> head{static_cast<int>(chart.Kind), static_cast<int>(aRun.Class), aRun.Period};
    key.append(reinterpret_cast<const char*>(head.data()), sizeof(head));
    key.append(reinterpret_cast<const char*>(placed.data()), placed.size() * sizeof(TChartCell));
    if (const auto known = FCodes.find(key); known != FCodes.end()) return known->second;
  }

  // Its phases, and for a spaceship where it moves to.
  std::vector<std::vector<std::int32_t>> phases{aCells};
  LoadAlone(aCells);
  for (int generation = 1; generation <= aRun.Period; ++generation) {
    StepGroups();
    phases.push_back(FLive[0]);
  }
  ClearOwners();
  const std::vector<std::int32_t> moved = std::move(phases.back());
  phases.pop_back();

  TObjectPhases object;
  object.Chart = chart.Kind;
  object.Class = aRun.Class;
  object.Period = aRun.Period;
  TChart placing = chart;
  if (aRun.Class == TObjectClass::Spaceship && chart.Kind != TChartKind::Face) {
    // Across an edge, unless it runs along it.
    bool crossing = chart.Kind != TChartKind::Edge;
    if (!crossing) {
      TChartReach reach;
      for (const std::int32_t cell : moved) FCharts.Add(reach, cell);
      const unsigned edgeFaces = (1U << chart.Faces[0]) | (1U << chart.Faces[1]);
      crossing = (reach.Faces & ~edgeFaces) != 0 || TopRow(FCharts, chart, aCells) != TopRow(FCharts, chart, moved);
    }
    unsigned faces = 0;
    for (const auto& phase : phases)
      for (const std::int32_t cell : phase) faces |= 1U << (cell / (FSize * FSize));
    if (crossing && FCharts.Unfolded(faces).Kind != TChartKind::Cube) {
      object.Chart = TChartKind::Edge;
      object.Crossing = true;
      placing = FCharts.Unfolded(faces);
    }
  }
  for (const auto& phase : phases) {
    auto& placed = object.Phases.emplace_back();
    for (const std::int32_t cell : phase) placed.push_back(FCharts.Place(placing, cell));
  }
  std::string code = ObjectCode(FSize, object);
  if (!key.empty()) {
    if (FCodes.size() >= 100'000) FCodes.clear();
    FCodes.emplace(std::move(key), code);
  }
  return code;
}

}  // namespace tevix
