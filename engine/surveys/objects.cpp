#include "engine/surveys/objects.h"

#include <algorithm>
#include <bit>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/grid/grid_step.h"

namespace tevix {

namespace {

// FCount: the living neighbours in the low bits, and this bit once a second
// group touches the cell.
constexpr std::uint8_t MoreGroups = 0x80;
constexpr std::uint8_t CountBits = 0x0F;

}  // namespace

TObjectFinder::TObjectFinder(int aSize, const TCubeRules& aRules, const TObjectLimits& aLimits)
    : FSize(aSize),
      FRules(aRules),
      FLimits(aLimits),
      FTable(NextValueTable(aRules.Green, aRules.UseCount8)),
      FSeparable(!NextValue(FTable, false, 0) && !(aRules.Use1ForMissing && NextValue(FTable, false, 1))),
      FWordsPerRow(TCubeGrid(aSize).WordsPerRow()),
      FNeighbours(aSize),
      FCharts(aSize) {
  if (aLimits.MaxPeriod < 1 || aLimits.Lookahead < 1)
    throw std::invalid_argument("the period bound and the look-ahead must be at least 1");
  const auto cells = static_cast<std::size_t>(CellCount(aSize));
  FStamp.assign(cells, 0);
  FOwner.assign(cells, -1);
  FTouch.assign(cells, -1);
  FCount.assign(cells, 0);
  FStartGroup.assign(cells, -1);
  // Where the sparse walk over an object's cells costs more than the fast
  // step of the whole cube.
  FLarge = std::max<std::size_t>(1024, cells / 256);
}

int TObjectFinder::ExtraCount(std::int32_t aCell) const {
  if (!FRules.Use1ForMissing) return 0;
  const std::int32_t row = aCell / FSize % FSize;
  const std::int32_t column = aCell % FSize;
  return (row == 0 || row == FSize - 1) && (column == 0 || column == FSize - 1) ? 1 : 0;
}

std::int32_t TObjectFinder::Find(std::int32_t aGroup) {
  while (FParent[static_cast<std::size_t>(aGroup)] != aGroup) {
    auto& parent = FParent[static_cast<std::size_t>(aGroup)];
    parent = FParent[static_cast<std::size_t>(parent)];
    aGroup = parent;
  }
  return aGroup;
}

void TObjectFinder::Join(std::int32_t aGroup, std::int32_t anOther) {
  const std::int32_t a = Find(aGroup);
  const std::int32_t b = Find(anOther);
  if (a == b) return;
  FParent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
  FJoins.push_back({FGeneration, a, b});
}

TObjectSeparation TObjectFinder::Find(const TCubeGrid& aGrid, int aHorizon) {
  if (aGrid.Size() != FSize) throw std::invalid_argument("a grid of another size");
  return FindGreen(aGrid.GreenWords(), aHorizon);
}

TObjectSeparation TObjectFinder::FindGreen(std::span<const std::uint64_t> aGreen, int aHorizon) {
  const auto wordsPerRow = static_cast<std::size_t>(FWordsPerRow);
  if (aGreen.size() != wordsPerRow * static_cast<std::size_t>(FaceCountOfCube * FSize))
    throw std::invalid_argument("a green plane of another size");
  std::vector<std::int32_t> live;
  for (std::size_t row = 0; row < static_cast<std::size_t>(FaceCountOfCube * FSize); ++row)
    for (std::size_t w = 0; w < wordsPerRow; ++w)
      for (std::uint64_t bits = aGreen[row * wordsPerRow + w]; bits != 0; bits &= bits - 1)
        live.push_back(static_cast<std::int32_t>(row * static_cast<std::size_t>(FSize) + w * 64 +
                                                 static_cast<std::size_t>(std::countr_zero(bits))));
  TObjectSeparation result;
  if (live.empty()) return result;
  if (!FSeparable) {
    result.Separable = false;
    return result;
  }
  Separate(live, aHorizon > 0 ? aHorizon : Horizon(aGreen), result);
  return result;
}

TGridStep& TObjectFinder::Dense() {
  if (!FDense) {
    FDense = std::make_unique<TGridStep>(FSize, TGridStepOptions{BestLaneKernel(), 1});
    TCubeRules green = FRules;
    green.Red = 0;
    green.UseRedRule = false;
    FDense->SetRules(green);
  }
  return *FDense;
}

// Whether the whole state comes back is asked of the fast step first: the
// parts then run side by side over one cycle, or only the look-ahead.
int TObjectFinder::Horizon(std::span<const std::uint64_t> aGreen) {
  TGridStep& step = Dense();
  step.LoadGreen(aGreen);
  FPlane.resize(aGreen.size());
  for (int generation = 1; generation <= FLimits.MaxPeriod; ++generation) {
    step.Step();
    step.StoreGreen(FPlane);
    if (std::equal(FPlane.begin(), FPlane.end(), aGreen.begin())) return generation;
  }
  return FLimits.Lookahead;
}

void TObjectFinder::Label(const std::vector<std::int32_t>& aLive) {
  for (const std::int32_t cell : aLive) FOwner[static_cast<std::size_t>(cell)] = -2;
  FPartCount = 0;
  std::array<std::int32_t, 8> around{};
  for (const std::int32_t start : aLive) {
    if (FOwner[static_cast<std::size_t>(start)] != -2) continue;
    const auto part = static_cast<std::int32_t>(FPartCount++);
    if (FParts.size() < FPartCount) FParts.resize(FPartCount);
    std::vector<std::int32_t>& cells = FParts[FPartCount - 1];
    cells.assign(1, start);
    FOwner[static_cast<std::size_t>(start)] = part;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const int count = FNeighbours.Of(cells[i], around);
      for (int k = 0; k < count; ++k) {
        const std::int32_t next = around[static_cast<std::size_t>(k)];
        if (FOwner[static_cast<std::size_t>(next)] != -2) continue;
        FOwner[static_cast<std::size_t>(next)] = part;
        cells.push_back(next);
      }
    }
  }
  for (const std::int32_t cell : aLive) FStartGroup[static_cast<std::size_t>(cell)] = FOwner[static_cast<std::size_t>(cell)];
}

void TObjectFinder::Separate(std::vector<std::int32_t>& aLive, int aLimit, TObjectSeparation& aResult) {
  Label(aLive);
  const std::size_t parts = FPartCount;
  FParent.resize(parts);
  if (FLive.size() < parts) {
    FLive.resize(parts);
    FNext.resize(parts);
  }
  FRoots.clear();
  for (std::size_t p = 0; p < parts; ++p) {
    FParent[p] = static_cast<std::int32_t>(p);
    FRoots.push_back(static_cast<std::int32_t>(p));
    FLive[p] = FParts[p];
  }

  FJoins.clear();
  int generation = 0;
  while (generation < aLimit) {
    FGeneration = ++generation;
    StepGroups();
    std::size_t living = 0;
    for (const std::int32_t root : FRoots) living += FLive[static_cast<std::size_t>(root)].size();
    if (living == aLive.size() && StateCameBack()) {
      aResult.Cycled = true;
      break;
    }
  }
  ClearOwners();
  // A state that does not come back: only what interacts within the
  // look-ahead is one object.
  if (!aResult.Cycled && generation > FLimits.Lookahead) {
    generation = FLimits.Lookahead;
    for (std::size_t p = 0; p < parts; ++p) FParent[p] = static_cast<std::int32_t>(p);
    for (const TJoin& join : FJoins)
      if (join.Generation <= generation) {
        const std::int32_t a = Find(join.Group);
        const std::int32_t b = Find(join.Other);
        FParent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
      }
  }
  aResult.Generations = generation;

  // Each group's cells in the state.
  std::vector<std::int32_t> objectOf(parts, -1);
  std::vector<std::vector<std::int32_t>> objects;
  for (std::size_t p = 0; p < parts; ++p) {
    auto& index = objectOf[static_cast<std::size_t>(Find(static_cast<std::int32_t>(p)))];
    if (index < 0) {
      index = static_cast<std::int32_t>(objects.size());
      objects.emplace_back();
    }
    auto& cells = objects[static_cast<std::size_t>(index)];
    cells.insert(cells.end(), FParts[p].begin(), FParts[p].end());
  }
  for (const std::int32_t cell : aLive) FStartGroup[static_cast<std::size_t>(cell)] = -1;
  for (auto& cells : objects) std::sort(cells.begin(), cells.end());
  std::vector<TRun> runs;
  runs.reserve(objects.size());
  for (const auto& cells : objects) runs.push_back(Classify(cells));
  JoinSparks(objects, runs);

  std::vector<std::size_t> order(objects.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return objects[a].front() < objects[b].front(); });
  aResult.Objects.reserve(objects.size());
  for (const std::size_t i : order) {
    TLifeObject object;
    object.Class = runs[i].Class;
    object.Period = runs[i].Period;
    object.Code = Name(objects[i], runs[i]);
    object.Cells = std::move(objects[i]);
    aResult.Objects.push_back(std::move(object));
  }
}

void TObjectFinder::NextClock() {
  if (++FClock == 0) {
    std::fill(FStamp.begin(), FStamp.end(), 0);
    FClock = 1;
  }
}

void TObjectFinder::Touch(std::int32_t aCell, std::int32_t aGroup, std::uint8_t aNeighbour) {
  const auto k = static_cast<std::size_t>(aCell);
  if (FStamp[k] != FClock) {
    FStamp[k] = FClock;
    FTouch[k] = aGroup;
    FCount[k] = aNeighbour;
    FTouched.push_back(aCell);
    return;
  }
  if (FTouch[k] != aGroup && (FCount[k] & MoreGroups) == 0) {
    FCount[k] |= MoreGroups;
    FShared.push_back(aCell);
  }
  FCount[k] = static_cast<std::uint8_t>(FCount[k] + aNeighbour);
}

void TObjectFinder::GroupsAround(std::int32_t aCell) {
  FAround.Count = 0;
  const auto add = [this](std::int32_t aLiving, bool aSelf) {
    const std::int32_t owner = FOwner[static_cast<std::size_t>(aLiving)];
    if (owner < 0) return;
    const std::int32_t group = Find(owner);
    int i = 0;
    while (i < FAround.Count && FAround.Group[static_cast<std::size_t>(i)] != group) ++i;
    const auto at = static_cast<std::size_t>(i);
    if (i == FAround.Count) {
      ++FAround.Count;
      FAround.Group[at] = group;
      FAround.Neighbours[at] = 0;
      FAround.Alive[at] = false;
    }
    if (aSelf)
      FAround.Alive[at] = true;
    else
      ++FAround.Neighbours[at];
  };
  add(aCell, true);
  std::array<std::int32_t, 8> around{};
  const int count = FNeighbours.Of(aCell, around);
  for (int k = 0; k < count; ++k) add(around[static_cast<std::size_t>(k)], false);
}

// Groups meeting at a cell interact when, for some of them together, its
// next value differs from what they give it alone: not exactly one of them
// alone brings it to life (or keeps it) when together they do, or one does
// when together they do not.
bool TObjectFinder::Interacts(std::int32_t aCell) const {
  const int groups = FAround.Count;
  // Five groups around one cell: crowded enough to call it one object.
  if (groups > 4) return true;
  const int extra = ExtraCount(aCell);
  for (unsigned subset = 3; subset < (1U << groups); ++subset) {
    if (std::popcount(subset) < 2) continue;
    bool alive = false;
    int neighbours = extra;
    int living = 0;
    for (int i = 0; i < groups; ++i) {
      if ((subset >> i & 1U) == 0) continue;
      const auto at = static_cast<std::size_t>(i);
      alive = alive || FAround.Alive[at];
      neighbours += FAround.Neighbours[at];
      living += NextValue(FTable, FAround.Alive[at], FAround.Neighbours[at] + extra) ? 1 : 0;
    }
    if (living != (NextValue(FTable, alive, neighbours) ? 1 : 0)) return true;
  }
  return false;
}

void TObjectFinder::StepGroups() {
  NextClock();
  FTouched.clear();
  FShared.clear();
  std::array<std::int32_t, 8> around{};
  for (const std::int32_t root : FRoots)
    for (const std::int32_t cell : FLive[static_cast<std::size_t>(root)]) {
      Touch(cell, root, 0);
      const int count = FNeighbours.Of(cell, around);
      for (int k = 0; k < count; ++k) Touch(around[static_cast<std::size_t>(k)], root, 1);
    }

  for (const std::int32_t cell : FShared) {
    GroupsAround(cell);
    if (FAround.Count > 1 && Interacts(cell))
      for (int i = 1; i < FAround.Count; ++i)
        Join(FAround.Group[0], FAround.Group[static_cast<std::size_t>(i)]);
  }

  for (const std::int32_t cell : FTouched) {
    const auto k = static_cast<std::size_t>(cell);
    const int extra = ExtraCount(cell);
    if ((FCount[k] & MoreGroups) == 0) {
      if (NextValue(FTable, FOwner[k] >= 0, (FCount[k] & CountBits) + extra))
        FNext[static_cast<std::size_t>(Find(FTouch[k]))].push_back(cell);
      continue;
    }
    // Groups joined give the cell its value together; groups left apart
    // do not interact here, so at most one of them brings it to life.
    GroupsAround(cell);
    for (int i = 0; i < FAround.Count; ++i) {
      const auto at = static_cast<std::size_t>(i);
      if (NextValue(FTable, FAround.Alive[at], FAround.Neighbours[at] + extra))
        FNext[static_cast<std::size_t>(FAround.Group[at])].push_back(cell);
    }
  }

  for (const std::int32_t root : FRoots) {
    for (const std::int32_t cell : FLive[static_cast<std::size_t>(root)]) FOwner[static_cast<std::size_t>(cell)] = -1;
    FLive[static_cast<std::size_t>(root)].clear();
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < FRoots.size(); ++i) {
    const std::int32_t group = Find(FRoots[i]);
    auto& next = FNext[static_cast<std::size_t>(group)];
    if (next.empty()) continue;
    auto& live = FLive[static_cast<std::size_t>(group)];
    live.swap(next);
    for (const std::int32_t cell : live) FOwner[static_cast<std::size_t>(cell)] = group;
    FRoots[kept++] = group;
  }
  FRoots.resize(kept);
}

// The state is back when every living cell was living in it. Its groups
// then are back too, each holding what it or another group held (two
// gliders that swapped places) - unless a group holds cells of other
// groups: a part that died out alone without effect, whose cells its owner
// brings back (a spark), is one object with that owner. Such groups are
// joined until every group is back.
bool TObjectFinder::StateCameBack() {
  for (const std::int32_t root : FRoots)
    for (const std::int32_t cell : FLive[static_cast<std::size_t>(root)])
      if (FStartGroup[static_cast<std::size_t>(cell)] < 0) return false;
  std::vector<std::size_t> startSize(FPartCount);
  for (bool joined = true; joined;) {
    std::fill(startSize.begin(), startSize.end(), 0);
    for (std::size_t p = 0; p < FPartCount; ++p)
      startSize[static_cast<std::size_t>(Find(static_cast<std::int32_t>(p)))] += FParts[p].size();
    // The cells of each group as it now is, by its root.
    std::map<std::int32_t, std::vector<std::int32_t>> groups;
    for (const std::int32_t root : FRoots) {
      auto& cells = groups[Find(root)];
      const auto& live = FLive[static_cast<std::size_t>(root)];
      cells.insert(cells.end(), live.begin(), live.end());
    }
    joined = false;
    for (const auto& [group, cells] : groups) {
      const std::int32_t was = Find(FStartGroup[static_cast<std::size_t>(cells.front())]);
      const bool back = startSize[static_cast<std::size_t>(was)] == cells.size() &&
                        std::all_of(cells.begin(), cells.end(), [&](std::int32_t aCell) {
                          return Find(FStartGroup[static_cast<std::size_t>(aCell)]) == was;
                        });
      if (back) continue;
      for (const std::int32_t cell : cells) Join(group, FStartGroup[static_cast<std::size_t>(cell)]);
      joined = true;
    }
  }
  return true;
}

void TObjectFinder::ClearOwners() {
  for (const std::int32_t root : FRoots) {
    for (const std::int32_t cell : FLive[static_cast<std::size_t>(root)]) FOwner[static_cast<std::size_t>(cell)] = -1;
    FLive[static_cast<std::size_t>(root)].clear();
  }
  FRoots.clear();
}

TObjectSeparation FindObjects(const TCubeGrid& aGrid, const TCubeRules& aRules, int aHorizon,
                              const TObjectLimits& aLimits) {
  TObjectFinder finder(aGrid.Size(), aRules, aLimits);
  return finder.Find(aGrid, aHorizon);
}

std::vector<TObjectCount> CountObjects(const TObjectSeparation& aSeparation) {
  std::map<std::string, std::uint64_t> counts;
  for (const TLifeObject& object : aSeparation.Objects)
    if (!object.Code.empty()) ++counts[object.Code];
  std::vector<TObjectCount> result;
  result.reserve(counts.size());
  for (auto& [code, count] : counts) result.push_back({code, count});
  std::stable_sort(result.begin(), result.end(),
                   [](const TObjectCount& a, const TObjectCount& b) { return a.Count > b.Count; });
  return result;
}

}  // namespace tevix
