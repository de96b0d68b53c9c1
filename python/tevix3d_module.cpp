// The Python module tevix3d: definitions over the C++ classes beside it
// (py_cube.h), NumPy arrays in and out, C++ errors turned into ValueError
// and OSError by one translator.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "engine/cube/start_up.h"
#include "formats/settings/mem_ini_file.h"
#include "engine/cycles/symmetry.h"
#include "engine/rules/rule_number.h"
#include "python/py_cube.h"
#include "python/py_surveys.h"
#ifdef TEVIX_PYTHON_PICTURES
#include "python/py_picture.h"
#endif

namespace py = pybind11;
using namespace pybind11::literals;
using tevix::python::TPyCube;

namespace {

void Warn(const std::vector<std::string>& aWarnings) {
  for (const std::string& warning : aWarnings)
    if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 1) != 0) throw py::error_already_set();
}

// Cells a slice of step() runs before it looks for Ctrl+C: about a
// millisecond of work, so a huge n stays interruptible at little cost.
constexpr std::uint64_t SliceCells = std::uint64_t{1} << 22;

void Step(TPyCube& aCube, std::int64_t aCount) {
  if (aCount < 0) throw std::invalid_argument("step needs a count of 0 or more (got " + std::to_string(aCount) + ")");
  const auto cells = static_cast<std::uint64_t>(6) * static_cast<std::uint64_t>(aCube.Size()) *
                     static_cast<std::uint64_t>(aCube.Size());
  const std::uint64_t slice = std::max<std::uint64_t>(1, SliceCells / cells);
  for (auto left = static_cast<std::uint64_t>(aCount); left > 0;) {
    const std::uint64_t now = std::min(left, slice);
    {
      const py::gil_scoped_release release;
      aCube.Advance(now);
    }
    left -= now;
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }
}

py::array_t<bool> ReadLayer(const TPyCube& aCube, bool aGreen) {
  const auto size = static_cast<py::ssize_t>(aCube.Size());
  py::array_t<bool> layer({py::ssize_t{6}, size, size});
  static_assert(sizeof(bool) == 1);
  aCube.ReadLayer(aGreen, reinterpret_cast<std::uint8_t*>(layer.mutable_data()));
  return layer;
}

void WriteLayer(TPyCube& aCube, bool aGreen, const py::array& aLayer) {
  const char kind = aLayer.dtype().kind();
  if (kind != 'b' && kind != 'i' && kind != 'u')
    throw std::invalid_argument(std::string("a layer needs an array of bool or integers (got dtype ") +
                                std::string(py::str(aLayer.dtype())) + ")");
  const auto size = static_cast<py::ssize_t>(aCube.Size());
  if (aLayer.ndim() != 3 || aLayer.shape(0) != 6 || aLayer.shape(1) != size || aLayer.shape(2) != size)
    throw std::invalid_argument("a layer of the cube of size " + std::to_string(size) + " needs the shape (6, " +
                                std::to_string(size) + ", " + std::to_string(size) + ") (got " +
                                std::string(py::str(py::tuple(py::cast(aLayer.request().shape)))) + ")");
  // Any non-zero value lives: compare, then take the bytes in C order.
  const py::array alive = py::module_::import("numpy").attr("not_equal")(aLayer, 0);
  const auto bytes = py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast>::ensure(alive);
  if (!bytes) throw std::invalid_argument("a layer needs an array of bool or integers");
  aCube.WriteLayer(aGreen, bytes.data());
}

#ifdef TEVIX_PYTHON_PICTURES
int CellSizeOr(const TPyCube& aCube, std::optional<int> aCellSize) {
  return aCellSize.value_or(tevix::python::DefaultNetCellSize(aCube.Size()));
}
#endif

int ThreadsOr(std::optional<int> aThreads) {
  return aThreads.value_or(std::max(1, static_cast<int>(std::thread::hardware_concurrency())));
}

std::pair<int, int> ShardOf(const std::optional<std::pair<int, int>>& aShard) { return aShard.value_or(std::pair{0, 1}); }

bool RedLayerOf(const std::string& aLayer) {
  if (aLayer != "green" && aLayer != "red")
    throw std::invalid_argument("--layer takes green or red (got \"" + aLayer + "\")");
  return aLayer == "red";
}

// A survey runs with the GIL released; between its pieces it takes the GIL
// back to look for Ctrl+C, which cancels it.
template <typename TResult, typename TRun>
TResult RunSurvey(TRun aRun) {
  const tevix::python::TPyProgress progress = [](std::atomic<bool>& aCancel) {
    const py::gil_scoped_acquire gil;
    if (PyErr_Occurred() != nullptr || PyErr_CheckSignals() != 0) aCancel = true;
  };
  std::optional<TResult> result;
  {
    const py::gil_scoped_release release;
    result = aRun(progress);
  }
  if (PyErr_Occurred() != nullptr) throw py::error_already_set();
  if (!result) throw py::error_already_set();
  return std::move(*result);
}

py::object Column(bool aPresent, py::object aValue) { return aPresent ? std::move(aValue) : py::none(); }

py::object CycleObject(const std::optional<tevix::python::TPyCycle>& aCycle) {
  if (!aCycle) return py::none();
  py::dict cycle("start"_a = aCycle->Start, "period"_a = aCycle->Period);
  cycle["symmetric_start"] = aCycle->SymmetricStart ? py::cast(*aCycle->SymmetricStart) : py::none();
  cycle["symmetric_period"] = aCycle->SymmetricPeriod ? py::cast(*aCycle->SymmetricPeriod) : py::none();
  cycle["symmetry"] = aCycle->SymmetricStart ? py::cast(aCycle->Symmetry) : py::none();
  return cycle;
}

// The one translator: files to OSError (with errno where there is one),
// everything else a script can get wrong to ValueError.
void TranslateErrors(std::exception_ptr anError) {
  try {
    if (anError) std::rethrow_exception(anError);
  } catch (const std::system_error& error) {
    const int code = error.code().category() == std::generic_category() ? error.code().value() : 0;
    py::object exception = code != 0 ? py::reinterpret_steal<py::object>(PyObject_CallFunction(
                                           PyExc_OSError, "is", code, error.what()))
                                     : py::reinterpret_steal<py::object>(
                                           PyObject_CallFunction(PyExc_OSError, "s", error.what()));
    if (!exception) throw py::error_already_set();
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
  } catch (const tevix::EFileError& error) {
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

}  // namespace

PYBIND11_MODULE(tevix3d, m) {
  m.doc() = "The two-layer Life-like automaton on the surface of a cube, from Python.";
  py::register_exception_translator(&TranslateErrors);

  py::class_<TPyCube>(m, "Cube",
                      "A cube of N x N cells a face (N even, 4 to 1024), each with a green and a red layer.\n"
                      "Rules are rule strings (\"0,3,1;1,2,0\") or B/S (\"B3/S23\"); red=None switches the red\n"
                      "rule off; count8=None switches count 8 on where a B/S rule needs it.")
      .def(py::init<int, const std::string&, const std::optional<std::string>&, std::optional<bool>, bool>(),
           "size"_a = 4, "green"_a = std::string(tevix::StartUpRuleGreen),
           "red"_a = std::optional<std::string>(tevix::StartUpRuleRed), "count8"_a = py::none(), "use1"_a = false)
      .def_static("life", &TPyCube::Life, "size"_a = 4, "An empty cube in Life mode: B3/S23, red off, count 8 on.")
      .def_static("start_up", &TPyCube::StartUp,
                  "The cube the program and the runner start with: size 4, the start-up rules and pattern.")
      .def_static("from_grid_text", &TPyCube::FromGridText, "text"_a,
                  "A cube with the cells of a grid text (its size from the first line), default rules.")
      .def_static(
          "load",
          [](const std::string& aPath) {
            std::vector<std::string> warnings;
            auto cube = TPyCube::Load(aPath, warnings);
            Warn(warnings);
            return cube;
          },
          "path"_a,
          "A cube from a settings file, as the window loads it, with the red rule on (the files do not\n"
          "hold its switch).")
      .def_property_readonly("size", &TPyCube::Size, "Cells along a face's edge.")
      .def_property_readonly("green_rule", &TPyCube::GreenRule, "The green rule as a rule string (B/S given as one).")
      .def_property_readonly("red_rule", &TPyCube::RedRule, "None when the red rule is off.")
      .def_property_readonly("count8", &TPyCube::Count8, "Whether rule entries with a count of 8 take effect.")
      .def_property_readonly("use1", &TPyCube::Use1, "Whether corner cells count their missing neighbour as living.")
      .def_property_readonly("generation", &TPyCube::Generation, "Generations stepped since the cube was made.")
      .def_property_readonly("population", &TPyCube::Population, "Living cells as (green, red).")
      .def("randomize", &TPyCube::Randomize, "density"_a, "seed"_a, "index"_a = 0,
           "Sets the cells to soup `index` of `seed` at `density`, as the runner's --random D --seed S.")
      .def(
          "paste",
          [](TPyCube& aCube, const std::string& aText, int aFace, int aRow, int aColumn) {
            const tevix::python::TPyPaste paste = aCube.Paste(aText, aFace, aRow, aColumn);
            Warn(paste.Warnings);
            return py::make_tuple(paste.Placed, paste.Clipped);
          },
          "text"_a, "face"_a = 0, "row"_a = 0, "col"_a = 0,
          "Sets green the living cells of an RLE or plaintext Life pattern, its top-left cell at\n"
          "(face, row, col), as the window pastes. Returns (placed, clipped): cells beyond the\n"
          "face's edge are left out, with a warning.")
      .def("step", &Step, "n"_a = 1,
           "Runs n generations with the GIL released; Ctrl+C stops a long run between slices.")
      .def_property(
          "green", [](const TPyCube& aCube) { return ReadLayer(aCube, true); },
          [](TPyCube& aCube, const py::array& aLayer) { WriteLayer(aCube, true, aLayer); },
          "The green layer: a new bool array of shape (6, N, N), face, row, column; assign one to write it.")
      .def_property(
          "red", [](const TPyCube& aCube) { return ReadLayer(aCube, false); },
          [](TPyCube& aCube, const py::array& aLayer) { WriteLayer(aCube, false, aLayer); },
          "The red layer, as green.")
      .def("grid_text", &TPyCube::GridText, "The grid text: per face N lines of . G R Y and an empty line.")
      .def("save", &TPyCube::Save, "path"_a, "Writes a settings file (safely: the old file stays on failure).")
      .def(
          "find_cycle",
          [](const TPyCube& aCube, std::int64_t aMax) {
            if (aMax < 1) throw std::invalid_argument("--max-generations needs a whole number of 1 or more");
            std::optional<tevix::python::TPyCycle> cycle;
            {
              const py::gil_scoped_release release;
              cycle = aCube.FindCycle(static_cast<std::uint64_t>(aMax));
            }
            return CycleObject(cycle);
          },
          "max_generations"_a = 1'000'000,
          "The first repeat from here on, as the runner's --until-cycle: a dict of start, period,\n"
          "symmetric_start, symmetric_period and symmetry, or None when there is none within the bound.")
      .def(
          "objects",
          [](const TPyCube& aCube) {
            const tevix::python::TPyObjects objects = aCube.Objects();
            Warn(objects.Warnings);
            py::dict counts;
            for (const auto& [code, count] : objects.Counts) counts[py::str(code)] = count;
            return counts;
          },
          "The green layer's Life objects as {code: count}, the commonest first (run --print objects).")
#ifdef TEVIX_PYTHON_PICTURES
      .def(
          "picture",
          [](const TPyCube& aCube, std::optional<int> aCellSize) {
            const QImage picture = tevix::python::NetPicture(aCube, CellSizeOr(aCube, aCellSize));
            py::array_t<std::uint8_t> rgb({py::ssize_t{picture.height()}, py::ssize_t{picture.width()}, py::ssize_t{3}});
            tevix::python::CopyRgb(picture, rgb.mutable_data());
            return rgb;
          },
          "cell_size"_a = py::none(),
          "The readable net as paint --net-cell-size paints it: an (H, W, 3) uint8 array of\n"
          "4 N C x 3 N C pixels, black where the net has no face. cell_size C defaults to 4\n"
          "(8 at size 4, the least there).")
      .def(
          "save_png",
          [](const TPyCube& aCube, const std::string& aPath, std::optional<int> aCellSize) {
            tevix::python::SaveNetPicture(aCube, CellSizeOr(aCube, aCellSize), aPath);
          },
          "path"_a, "cell_size"_a = py::none(),
          "Writes the readable net as a PNG file, transparent where the net has no face (as picture).")
#endif
      .def("__repr__", [](const TPyCube& aCube) {
        const auto [green, red] = aCube.Population();
        return "<tevix3d.Cube size=" + std::to_string(aCube.Size()) + " generation=" +
               std::to_string(aCube.Generation()) + " green=" + std::to_string(green) +
               " red=" + std::to_string(red) + ">";
      });

  m.def(
      "census",
      [](const TPyCube* aCube, const std::string& aLayer, const std::string& aRules, std::uint64_t aSoups,
         std::uint64_t aSeed, double aDensity, int aMaxGenerations, std::optional<std::pair<int, int>> aShard,
         std::optional<int> aThreads) {
        const std::unique_ptr<TPyCube> start = TPyCube::StartUp();
        const TPyCube& rules = aCube != nullptr ? *aCube : *start;
        tevix::python::TPyCensusOptions options;
        options.RedLayer = RedLayerOf(aLayer);
        options.Rules = aRules;
        options.Soups = aSoups;
        options.Seed = aSeed;
        options.Density = aDensity;
        options.MaxGenerations = aMaxGenerations;
        std::tie(options.Shard, options.ShardCount) = ShardOf(aShard);
        options.Threads = ThreadsOr(aThreads);
        const auto entries = RunSurvey<std::vector<tevix::TCensusEntry>>(
            [&](const tevix::python::TPyProgress& aProgress) { return RunPyCensus(rules, options, aProgress); });
        py::list rule, ruleString, kind, period, symmetricPeriod, symmetry, green, red, code, count, firstSoup;
        for (const tevix::TCensusEntry& entry : entries) {
          const tevix::TAttractor& a = entry.Attractor;
          const bool cycle = a.Class != tevix::TCensusClass::None;
          const bool mover = a.Class == tevix::TCensusClass::Mover;
          rule.append(entry.Rule);
          ruleString.append(tevix::CanonicalRuleString(entry.Rule));
          kind.append(std::string(tevix::CensusClassName(a.Class)));
          period.append(Column(cycle, py::int_(a.Period)));
          symmetricPeriod.append(Column(mover, py::int_(a.SymmetricPeriod)));
          symmetry.append(Column(mover, py::str(mover ? tevix::CubeSymmetries()[static_cast<std::size_t>(a.Symmetry)].Name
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
      },
      "cube"_a = py::none(), "layer"_a = "green", "rules"_a = "all", "soups"_a = 100, "seed"_a = 0,
      "density"_a = 0.3, "max_generations"_a = 10000, "shard"_a = py::none(), "threads"_a = py::none(),
      "Runs soups 0 to soups - 1 of seed under each of the rules of one layer (\"all\", \"A-B\" or one\n"
      "rule) to their first repeat and counts what they settle into, as the runner's census. The\n"
      "size, the other layer's rule and the options are the cube's (default: the start-up cube of\n"
      "size 4); its cells do not matter. shard is (I, N); threads defaults to every core.\n"
      "Returns the columns of the census CSV as a dict of lists (pandas.DataFrame takes it):\n"
      "rule, rule_string, class, period, symmetric_period, symmetry, green, red, code, count,\n"
      "first_soup; None where the CSV field is empty. Ctrl+C cancels it.");

  m.def(
      "atlas",
      [](const TPyCube* aCube, const std::string& aLayer, int aMaxGenerations,
         std::optional<std::pair<int, int>> aShard, std::optional<int> aThreads) {
        const std::unique_ptr<TPyCube> start = TPyCube::StartUp();
        const TPyCube& from = aCube != nullptr ? *aCube : *start;
        tevix::python::TPyAtlasOptions options;
        options.RedLayer = RedLayerOf(aLayer);
        options.MaxGenerations = aMaxGenerations;
        std::tie(options.Shard, options.ShardCount) = ShardOf(aShard);
        options.Threads = ThreadsOr(aThreads);
        const auto rows = RunSurvey<std::vector<tevix::python::TPyAtlasRow>>(
            [&](const tevix::python::TPyProgress& aProgress) { return RunPyAtlas(from, options, aProgress); });
        py::list rule, ruleString, startColumn, period, green, red;
        for (const auto& row : rows) {
          const bool cycle = row.Cycle.Verdict == tevix::TLaneVerdict::Cycle;
          rule.append(row.Rule);
          ruleString.append(tevix::CanonicalRuleString(row.Rule));
          startColumn.append(Column(cycle, py::int_(row.Cycle.Start)));
          period.append(Column(cycle, py::int_(row.Cycle.Period)));
          green.append(row.Cycle.State.GreenCount());
          red.append(row.Cycle.State.RedCount());
        }
        return py::dict("rule"_a = rule, "rule_string"_a = ruleString, "start"_a = startColumn, "period"_a = period,
                        "green"_a = green, "red"_a = red);
      },
      "cube"_a = py::none(), "layer"_a = "green", "max_generations"_a = 100000, "shard"_a = py::none(),
      "threads"_a = py::none(),
      "Runs every rule of one layer from the cube's state (a cube of size 4; default the start-up\n"
      "cube) to its first repeat, the other layer's rule and the options fixed, as the runner's\n"
      "atlas. shard is (I, N): the rules r with r mod N = I. Returns the columns of the atlas CSV\n"
      "as a dict of lists: rule, rule_string, start, period (None without a cycle within\n"
      "max_generations), green, red (the counts at the cycle's start, or at the limit).\n"
      "Ctrl+C cancels it.");

  m.def(
      "_engine_seconds",
      [](const TPyCube& aCube, std::int64_t aCount) {
        if (aCount < 0) throw std::invalid_argument("a count of 0 or more");
        const py::gil_scoped_release release;
        return aCube.EngineSeconds(static_cast<std::uint64_t>(aCount));
      },
      "cube"_a, "n"_a,
      "For the benchmark: the engine's own seconds for n generations of a copy of cube, without\n"
      "the binding.");

  m.def(
      "neighbours",
      [](int aSize) {
        tevix::python::CheckCubeSize(aSize);
        py::array_t<std::int64_t> table({static_cast<py::ssize_t>(6) * aSize * aSize, py::ssize_t{8}});
        tevix::python::FillNeighbours(aSize, table.mutable_data());
        return table;
      },
      "size"_a,
      "The neighbours of every cell as flat indices (face, row, column order): shape (6 N^2, 8),\n"
      "-1 where a corner cell has no eighth neighbour.");
}
