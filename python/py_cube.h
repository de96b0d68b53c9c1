#pragma once
// The cube a Python script holds: a cube of any size with its rules, stepped
// by the engine, read and written through the files' own readers and
// writers. Pure C++, so the binding (tevix3d_module.cpp) stays a list of
// definitions. Bad input throws std::invalid_argument (a value) or
// std::system_error / EFileError (a file), with the runner's one line.
//
// A script may step a cube in one thread while another reads it: every
// member takes the cube's lock, and Advance takes it for one slice at a time.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/cube/cube_life.h"
#include "engine/grid/cube_world.h"

namespace tevix::python {

struct TPyCycle {
  std::uint64_t Start = 0;
  std::uint64_t Period = 0;
  std::optional<std::uint64_t> SymmetricStart;
  std::optional<std::uint64_t> SymmetricPeriod;
  std::string Symmetry;
};

struct TPyPaste {
  std::int64_t Placed = 0;
  std::int64_t Clipped = 0;
  std::vector<std::string> Warnings;
};

struct TPyObjects {
  std::vector<std::pair<std::string, std::uint64_t>> Counts;  // the commonest first
  std::vector<std::string> Warnings;
};

class TPyCube {
 public:
  // aRedRule empty: the red rule off. aCount8 unset: on where a B/S rule needs it.
  TPyCube(int aSize, const std::string& aGreenRule, const std::optional<std::string>& aRedRule,
          std::optional<bool> aCount8, bool aUse1);
  [[nodiscard]] static std::unique_ptr<TPyCube> Life(int aSize);
  // The cube the program and the runner start with: size 4, the start-up
  // rules and pattern.
  [[nodiscard]] static std::unique_ptr<TPyCube> StartUp();
  [[nodiscard]] static std::unique_ptr<TPyCube> FromGridText(const std::string& aText);
  // A settings file as the window loads it; its warnings go to aWarnings.
  [[nodiscard]] static std::unique_ptr<TPyCube> Load(const std::string& aFileName, std::vector<std::string>& aWarnings);

  [[nodiscard]] int Size() const { return FSize; }
  [[nodiscard]] std::int64_t Generation() const;
  [[nodiscard]] std::pair<std::int64_t, std::int64_t> Population() const;
  [[nodiscard]] std::string GreenRule() const;
  [[nodiscard]] std::optional<std::string> RedRule() const;
  [[nodiscard]] bool Count8() const;
  [[nodiscard]] bool Use1() const;

  void Randomize(double aDensity, std::uint64_t aSeed, std::uint64_t anIndex);
  [[nodiscard]] TPyPaste Paste(const std::string& aText, int aFace, int aRow, int aColumn);
  // aCount generations; thread-safe against the other members.
  void Advance(std::uint64_t aCount);

  // The engine's own time for aCount generations of a copy of the cube,
  // stepped as Advance steps it but in one piece: what the binding's cost is
  // measured against.
  [[nodiscard]] double EngineSeconds(std::uint64_t aCount) const;

  // One layer as 6 N N bytes (0 or 1) in face, row, column order, and back
  // (any byte not 0 is a living cell).
  void ReadLayer(bool aGreen, std::uint8_t* anOut) const;
  void WriteLayer(bool aGreen, const std::uint8_t* anIn);

  [[nodiscard]] std::string GridText() const;
  void Save(const std::string& aFileName) const;
  [[nodiscard]] std::optional<TPyCycle> FindCycle(std::uint64_t aMaxGenerations) const;
  [[nodiscard]] TPyObjects Objects() const;
  [[nodiscard]] TCubeGrid Grid() const;
  [[nodiscard]] TCubeRules Rules() const;
  // A cell tree with the cube's rules and flags, and at size 4 its cells:
  // what the runner paints and searches at that size.
  [[nodiscard]] std::unique_ptr<TCubeLife> Tree() const;

 private:
  explicit TPyCube(int aSize);

  int FSize;
  std::unique_ptr<TCubeLife> FTree;  // the rules and flags, as the runner keeps them
  std::unique_ptr<TCubeWorld> FWorld;
  std::int64_t FGeneration = 0;
  mutable std::mutex FLock;
};

// Throws std::invalid_argument with the runner's line for a size that is no cube size.
void CheckCubeSize(int aSize);

// The neighbours of every cell in flat order, eight a cell, -1 for the
// missing eighth of a corner cell: 6 N N * 8 values into anOut.
void FillNeighbours(int aSize, std::int64_t* anOut);

}  // namespace tevix::python
