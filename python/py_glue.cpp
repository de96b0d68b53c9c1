/*
 * Adapts TPyCube and the survey runners to Python for the module's definitions. It turns NumPy
 * arrays into the cube's flat byte layers and back, turns C++ results into tuples, dicts and
 * column lists, and raises each collected warning as a UserWarning. Long work (Step, FindCycle,
 * EngineSeconds, census, atlas) runs with the GIL released. Step and the surveys take the GIL back
 * between pieces to check for Ctrl+C, which reaches the script as the pending Python error.
 * TranslateErrors maps the C++ exceptions onto OSError, MemoryError and ValueError.
 */
#include "python/py_glue.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <tuple>

#include "engine/cycles/symmetry.h"
#include "engine/rules/rule_number.h"
#include "formats/settings/mem_ini_file.h"
#include "python/py_surveys.h"
#ifdef TEVIX_PYTHON_PICTURES
#include "python/py_picture.h"
#endif

namespace tevix::python {

using namespace pybind11::literals;

namespace {

#ifdef TEVIX_PYTHON_PICTURES
// With no cell size given, the default follows the cube size: MinNetCellSize at the default cube
// size, 4 at any other.
int CellSizeOr(const TPyCube& aCube, std::optional<int> aCellSize) {
  return aCellSize.value_or(DefaultNetCellSize(aCube.Size()));
}
#endif

// hardware_concurrency may report 0 when it cannot tell, so the max keeps at least one thread.
int ThreadsOr(std::optional<int> aThreads) {
  return aThreads.value_or(std::max(1, static_cast<int>(std::thread::hardware_concurrency())));
}

// No shard means shard 0 of 1, the whole run in one piece.
std::pair<int, int> ShardOf(const std::optional<std::pair<int, int>>& aShard) { return aShard.value_or(std::pair{0, 1}); }

// The match is exact and case-sensitive, and only "red" selects the red layer.
bool RedLayerOf(const std::string& aLayer) {
  if (aLayer != "green" && aLayer != "red")
    throw std::invalid_argument("--layer takes green or red (got \"" + aLayer + "\")");
  return aLayer == "red";
}

// A survey runs with the GIL released; between its pieces it takes the GIL
// back to look for Ctrl+C, which cancels it.
template <typename TResult, typename TRun>
TResult RunSurvey(TRun aRun) {
  // This runs on a survey thread that does not hold the GIL, so it must take the GIL first. A
  // pending error, or a signal handler that raises (KeyboardInterrupt on Ctrl+C), sets the cancel
  // flag.
  const TPyProgress progress = [](std::atomic<bool>& aCancel) {
    const py::gil_scoped_acquire gil;
    if (PyErr_Occurred() != nullptr || PyErr_CheckSignals() != 0) aCancel = true;
  };
  std::optional<TResult> result;
  {
    const py::gil_scoped_release release;
    result = aRun(progress);
  }
  // After a cancel, the error PyErr_CheckSignals left pending is raised here in place of the
  // partial result.
  if (PyErr_Occurred() != nullptr) throw py::error_already_set();
  if (!result) throw py::error_already_set();
  return std::move(*result);
}

// The value is built before the call even when the field is absent, so callers must pass something
// that is harmless to build in that case.
py::object Column(bool aPresent, py::object aValue) { return aPresent ? std::move(aValue) : py::none(); }

py::object CycleObject(const std::optional<TPyCycle>& aCycle) {
  if (!aCycle) return py::none();
  py::dict cycle("start"_a = aCycle->Start, "period"_a = aCycle->Period);
  cycle["symmetric_start"] = aCycle->SymmetricStart ? py::cast(*aCycle->SymmetricStart) : py::none();
  cycle["symmetric_period"] = aCycle->SymmetricPeriod ? py::cast(*aCycle->SymmetricPeriod) : py::none();
  // The symmetry name is keyed on SymmetricStart, so it is None whenever there is no symmetric
  // start, whatever Symmetry holds.
  cycle["symmetry"] = aCycle->SymmetricStart ? py::cast(aCycle->Symmetry) : py::none();
  return cycle;
}

}  // namespace

// PyErr_WarnEx returns non-zero when a warnings filter turns the warning into an exception; that
// exception is raised at once and the remaining lines are not warned.
void Warn(const std::vector<std::string>& aWarnings) {
  for (const std::string& warning : aWarnings)
    if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 1) != 0) throw py::error_already_set();
}

// Warnings are raised only after a successful load; if Load throws, the ones gathered so far are
// dropped.
std::unique_ptr<TPyCube> LoadCube(const std::string& aPath) {
  std::vector<std::string> warnings;
  auto cube = TPyCube::Load(aPath, warnings);
  Warn(warnings);
  return cube;
}

py::tuple PasteText(TPyCube& aCube, const std::string& aText, int aFace, int aRow, int aColumn) {
  const TPyPaste paste = aCube.Paste(aText, aFace, aRow, aColumn);
  Warn(paste.Warnings);
  return py::make_tuple(paste.Placed, paste.Clipped);
}

// Cells a slice of step() runs before it looks for Ctrl+C: about a
// millisecond of work, so a huge n stays interruptible at little cost.
constexpr std::uint64_t SliceCells = std::uint64_t{1} << 22;

// Each slice is max(1, 2^22 / 6N²) generations. At size 4 that is 2^22 / 96 = 43690 generations a
// slice; once 6N² exceeds 2^22, each slice is one generation. A count of 0 does nothing. If Ctrl+C
// throws, the slices already run stay applied to the cube.
void Step(TPyCube& aCube, std::int64_t aCount) {
  if (aCount < 0) throw std::invalid_argument("step needs a count of 0 or more (got " + std::to_string(aCount) + ")");
  const auto cells = static_cast<std::uint64_t>(6) * static_cast<std::uint64_t>(aCube.Size()) *
                     static_cast<std::uint64_t>(aCube.Size());
  const std::uint64_t slice = std::max<std::uint64_t>(1, SliceCells / cells);
  for (auto left = static_cast<std::uint64_t>(aCount); left > 0;) {
    const std::uint64_t now = std::min(left, slice);
    {
      // Only Advance runs without the GIL, because PyErr_CheckSignals below needs it. Advance
      // holds the cube's lock for one slice, so other threads can read the cube between slices.
      const py::gil_scoped_release release;
      aCube.Advance(now);
    }
    left -= now;
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }
}

// A fresh C-ordered (6, N, N) array; bool is one byte, so the cube writes its 0/1 bytes straight
// into it.
py::array_t<bool> ReadLayer(const TPyCube& aCube, bool aGreen) {
  const auto size = static_cast<py::ssize_t>(aCube.Size());
  py::array_t<bool> layer({py::ssize_t{6}, size, size});
  static_assert(sizeof(bool) == 1);
  aCube.ReadLayer(aGreen, reinterpret_cast<std::uint8_t*>(layer.mutable_data()));
  return layer;
}

void WriteLayer(TPyCube& aCube, bool aGreen, const py::array& aLayer) {
  const char kind = aLayer.dtype().kind();
  // Kinds 'b', 'i' and 'u' are bool, signed and unsigned integers; floats and anything else are
  // refused.
  if (kind != 'b' && kind != 'i' && kind != 'u')
    throw std::invalid_argument(std::string("a layer needs an array of bool or integers (got dtype ") +
                                std::string(py::str(aLayer.dtype())) + ")");
  const auto size = static_cast<py::ssize_t>(aCube.Size());
  // The shape is checked before any conversion, so a wrong shape never reaches the cube's 6N² byte
  // read.
  if (aLayer.ndim() != 3 || aLayer.shape(0) != 6 || aLayer.shape(1) != size || aLayer.shape(2) != size)
    throw std::invalid_argument("a layer of the cube of size " + std::to_string(size) + " needs the shape (6, " +
                                std::to_string(size) + ", " + std::to_string(size) + ") (got " +
                                std::string(py::str(py::tuple(py::cast(aLayer.request().shape)))) + ")");
  // Any non-zero value lives: compare, then take the bytes in C order.
  const py::array alive = py::module_::import("numpy").attr("not_equal")(aLayer, 0);
  // forcecast casts the bool result to uint8, and c_style makes a contiguous copy when the input
  // is strided or Fortran-ordered. The cube can then read the bytes in face, row, column order.
  const auto bytes = py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast>::ensure(alive);
  if (!bytes) throw std::invalid_argument("a layer needs an array of bool or integers");
  aCube.WriteLayer(aGreen, bytes.data());
}

py::object FindCycleObject(const TPyCube& aCube, std::int64_t aMaxGenerations) {
  // A limit below 1 is rejected while the GIL is still held, so the exception is raised normally.
  if (aMaxGenerations < 1) throw std::invalid_argument("--max-generations needs a whole number of 1 or more");
  std::optional<TPyCycle> cycle;
  {
    const py::gil_scoped_release release;
    cycle = aCube.FindCycle(static_cast<std::uint64_t>(aMaxGenerations));
  }
  // Building the Python dict needs the GIL, so it comes after the released block.
  return CycleObject(cycle);
}

// Python dicts keep insertion order, so the commonest-first order of Counts survives.
py::dict ObjectCounts(const TPyCube& aCube) {
  const TPyObjects objects = aCube.Objects();
  Warn(objects.Warnings);
  py::dict counts;
  for (const auto& [code, count] : objects.Counts) counts[py::str(code)] = count;
  return counts;
}

std::string CubeText(const TPyCube& aCube) {
  const auto [green, red] = aCube.Population();
  return "<tevix3d.Cube size=" + std::to_string(aCube.Size()) + " generation=" + std::to_string(aCube.Generation()) +
         " green=" + std::to_string(green) + " red=" + std::to_string(red) + ">";
}

// A negative count is rejected before the cast, where -1 would become a huge unsigned count. The
// guard's destructor takes the GIL back before pybind11 converts the result.
double EngineSeconds(const TPyCube& aCube, std::int64_t aCount) {
  if (aCount < 0) throw std::invalid_argument("a count of 0 or more");
  const py::gil_scoped_release release;
  return aCube.EngineSeconds(static_cast<std::uint64_t>(aCount));
}

py::array_t<std::int64_t> NeighbourTable(int aSize) {
  CheckCubeSize(aSize);
  // One row per cell, 6N² rows, each holding 8 neighbour indices.
  py::array_t<std::int64_t> table({static_cast<py::ssize_t>(6) * aSize * aSize, py::ssize_t{8}});
  FillNeighbours(aSize, table.mutable_data());
  return table;
}

py::dict CensusColumns(const TPyCube* aCube, const std::string& aLayer, const std::string& aRules,
                       std::uint64_t aSoups, std::uint64_t aSeed, double aDensity, int aMaxGenerations,
                       std::optional<std::pair<int, int>> aShard, std::optional<int> aThreads) {
  // The start-up cube is always built, but it is used only when no cube is given; it lives to the
  // end of the function, past the survey that reads it.
  const std::unique_ptr<TPyCube> start = TPyCube::StartUp();
  const TPyCube& rules = aCube != nullptr ? *aCube : *start;
  TPyCensusOptions options;
  options.RedLayer = RedLayerOf(aLayer);
  options.Rules = aRules;
  options.Soups = aSoups;
  options.Seed = aSeed;
  options.Density = aDensity;
  options.MaxGenerations = aMaxGenerations;
  std::tie(options.Shard, options.ShardCount) = ShardOf(aShard);
  options.Threads = ThreadsOr(aThreads);
  const auto entries = RunSurvey<std::vector<TCensusEntry>>(
      [&](const TPyProgress& aProgress) { return RunPyCensus(rules, options, aProgress); });
  py::list rule, ruleString, kind, period, symmetricPeriod, symmetry, green, red, code, count, firstSoup;
  for (const TCensusEntry& entry : entries) {
    const TAttractor& a = entry.Attractor;
    // Every class except None has a period, counts and a code; only Turned also has a symmetric
    // period and a symmetry.
    const bool cycle = a.Class != TCensusClass::None;
    const bool turned = a.Class == TCensusClass::Turned;
    rule.append(entry.Rule);
    ruleString.append(CanonicalRuleString(entry.Rule));
    kind.append(std::string(CensusClassName(a.Class)));
    period.append(Column(cycle, py::int_(a.Period)));
    symmetricPeriod.append(Column(turned, py::int_(a.SymmetricPeriod)));
    // The symmetry table is indexed only when the entry is turned, because Column builds its value
    // even for an empty field.
    symmetry.append(Column(turned, py::str(turned ? CubeSymmetries()[static_cast<std::size_t>(a.Symmetry)].Name
                                              : std::string())));
    green.append(Column(cycle, py::int_(a.Green)));
    red.append(Column(cycle, py::int_(a.Red)));
    code.append(Column(cycle, py::str(a.Code)));
    count.append(entry.Count);
    firstSoup.append(entry.FirstSoup);
  }
  return py::dict("rule"_a = rule, "rule_string"_a = ruleString, "class"_a = kind, "period"_a = period,
                  "symmetric_period"_a = symmetricPeriod, "symmetry"_a = symmetry, "green"_a = green,
                  "red"_a = red, "code"_a = code, "count"_a = count, "first_soup"_a = firstSoup);
}

py::dict AtlasColumns(const TPyCube* aCube, const std::string& aLayer, int aMaxGenerations,
                      std::optional<std::pair<int, int>> aShard, std::optional<int> aThreads) {
  const std::unique_ptr<TPyCube> start = TPyCube::StartUp();
  const TPyCube& from = aCube != nullptr ? *aCube : *start;
  TPyAtlasOptions options;
  options.RedLayer = RedLayerOf(aLayer);
  options.MaxGenerations = aMaxGenerations;
  std::tie(options.Shard, options.ShardCount) = ShardOf(aShard);
  options.Threads = ThreadsOr(aThreads);
  const auto rows = RunSurvey<std::vector<TPyAtlasRow>>(
      [&](const TPyProgress& aProgress) { return RunPyAtlas(from, options, aProgress); });
  py::list rule, ruleString, startColumn, period, green, red;
  for (const auto& row : rows) {
    // Start and period are None unless the verdict is Cycle, but the green and red counts of the
    // state are filled for every row.
    const bool cycle = row.Cycle.Verdict == TLaneVerdict::Cycle;
    rule.append(row.Rule);
    ruleString.append(CanonicalRuleString(row.Rule));
    startColumn.append(Column(cycle, py::int_(row.Cycle.Start)));
    period.append(Column(cycle, py::int_(row.Cycle.Period)));
    green.append(row.Cycle.State.GreenCount());
    red.append(row.Cycle.State.RedCount());
  }
  return py::dict("rule"_a = rule, "rule_string"_a = ruleString, "start"_a = startColumn, "period"_a = period,
                  "green"_a = green, "red"_a = red);
}

#ifdef TEVIX_PYTHON_PICTURES
py::array_t<std::uint8_t> PictureArray(const TPyCube& aCube, std::optional<int> aCellSize) {
  const QImage picture = NetPicture(aCube, CellSizeOr(aCube, aCellSize));
  // The array is height by width by 3, the row-by-row layout CopyRgb writes.
  py::array_t<std::uint8_t> rgb({py::ssize_t{picture.height()}, py::ssize_t{picture.width()}, py::ssize_t{3}});
  CopyRgb(picture, rgb.mutable_data());
  return rgb;
}

void SavePicture(const TPyCube& aCube, const std::string& aPath, std::optional<int> aCellSize) {
  SaveNetPicture(aCube, CellSizeOr(aCube, aCellSize), aPath);
}
#endif

// The catch order matters: std::system_error derives from std::runtime_error, so it must be caught
// first. Exceptions that match no clause propagate out of the translator. A null pointer sets no
// error.
void TranslateErrors(std::exception_ptr anError) {
  try {
    if (anError) std::rethrow_exception(anError);
  } catch (const std::system_error& error) {
    // Only generic_category codes are errno numbers; other categories give an OSError with the
    // message alone.
    const int code = error.code().category() == std::generic_category() ? error.code().value() : 0;
    py::object exception = code != 0 ? py::reinterpret_steal<py::object>(PyObject_CallFunction(
                                           PyExc_OSError, "is", code, error.what()))
                                     : py::reinterpret_steal<py::object>(
                                           PyObject_CallFunction(PyExc_OSError, "s", error.what()));
    if (!exception) throw py::error_already_set();
    // Raising with the instance's own type keeps the subclass Python picked from the errno, such
    // as FileNotFoundError for ENOENT.
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
  } catch (const EFileError& error) {
    PyErr_SetString(PyExc_OSError, error.what());
  } catch (const std::bad_alloc&) {
    PyErr_SetString(PyExc_MemoryError, "out of memory");
  } catch (const std::invalid_argument& error) {
    PyErr_SetString(PyExc_ValueError, error.what());
  } catch (const std::out_of_range& error) {
    PyErr_SetString(PyExc_ValueError, error.what());
  } catch (const std::runtime_error& error) {
    PyErr_SetString(PyExc_ValueError, error.what());
  }
}

}  // namespace tevix::python
