#pragma once
// The census and the atlas for scripts, with the runner's options and
// checks: their rows as the runner's CSV files hold them.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/surveys/atlas.h"
#include "engine/surveys/census.h"
#include "python/py_cube.h"

namespace tevix::python {

// Between pieces of work, on the calling thread: may set the run's cancel flag.
using TPyProgress = std::function<void(std::atomic<bool>& aCancel)>;

struct TPyCensusOptions {
  bool RedLayer = false;
  std::string Rules = "all";
  std::uint64_t Soups = 100;
  std::uint64_t Seed = 0;
  double Density = 0.3;
  int MaxGenerations = 10000;
  int Shard = 0;
  int ShardCount = 1;
  int Threads = 1;
};

// The census of soups under the rules and options of aRules (its cells do
// not matter), as census --out writes it; nothing when cancelled.
[[nodiscard]] std::optional<std::vector<TCensusEntry>> RunPyCensus(const TPyCube& aRules,
                                                                   const TPyCensusOptions& anOptions,
                                                                   const TPyProgress& aProgress);

struct TPyAtlasOptions {
  bool RedLayer = false;
  int MaxGenerations = 100000;
  int Shard = 0;
  int ShardCount = 1;
  int Threads = 1;
};

struct TPyAtlasRow {
  TRuleNumber Rule = 0;
  TLaneCycle Cycle;
};

// The atlas from aStart, a cube of size 4, as atlas --csv writes it;
// nothing when cancelled.
[[nodiscard]] std::optional<std::vector<TPyAtlasRow>> RunPyAtlas(const TPyCube& aStart,
                                                                 const TPyAtlasOptions& anOptions,
                                                                 const TPyProgress& aProgress);

}  // namespace tevix::python
