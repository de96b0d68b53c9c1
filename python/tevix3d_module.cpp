// The Python module tevix3d: the definitions, with their docstrings, over
// the C++ classes beside it (py_cube.h) and the glue between them and
// Python (py_glue.h).

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "engine/cube/start_up.h"
#include "python/py_cube.h"
#include "python/py_glue.h"

namespace py = pybind11;
using namespace pybind11::literals;
using namespace tevix::python;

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
      .def_static("load", &LoadCube, "path"_a,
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
      .def("paste", &PasteText, "text"_a, "face"_a = 0, "row"_a = 0, "col"_a = 0,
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
      .def("find_cycle", &FindCycleObject,
          "max_generations"_a = 1'000'000,
          "The first repeat from here on, as the runner's --until-cycle: a dict of start, period,\n"
          "symmetric_start, symmetric_period and symmetry, or None when there is none within the bound.")
      .def("objects", &ObjectCounts,
          "The green layer's Life objects as {code: count}, the commonest first (run --print objects).")
#ifdef TEVIX_PYTHON_PICTURES
      .def("picture", &PictureArray,
          "cell_size"_a = py::none(),
          "The readable net as paint --net-cell-size paints it: an (H, W, 3) uint8 array of\n"
          "4 N C x 3 N C pixels, black where the net has no face. cell_size C defaults to 4\n"
          "(8 at size 4, the least there).")
      .def("save_png", &SavePicture,
          "path"_a, "cell_size"_a = py::none(),
          "Writes the readable net as a PNG file, transparent where the net has no face (as picture).")
#endif
      .def("__repr__", &CubeText);

  m.def("census", &CensusColumns,
      "cube"_a = py::none(), "layer"_a = "green", "rules"_a = "all", "soups"_a = 100, "seed"_a = 0,
      "density"_a = 0.3, "max_generations"_a = 10000, "shard"_a = py::none(), "threads"_a = py::none(),
      "Runs soups 0 to soups - 1 of seed under each of the rules of one layer (\"all\", \"A-B\" or one\n"
      "rule) to their first repeat and counts what they settle into, as the runner's census. The\n"
      "size, the other layer's rule and the options are the cube's (default: the start-up cube of\n"
      "size 4); its cells do not matter. shard is (I, N); threads defaults to every core.\n"
      "Returns the columns of the census CSV as a dict of lists (pandas.DataFrame takes it):\n"
      "rule, rule_string, class, period, symmetric_period, symmetry, green, red, code, count,\n"
      "first_soup; None where the CSV field is empty. Ctrl+C cancels it.");

  m.def("atlas", &AtlasColumns,
      "cube"_a = py::none(), "layer"_a = "green", "max_generations"_a = 100000, "shard"_a = py::none(),
      "threads"_a = py::none(),
      "Runs every rule of one layer from the cube's state (a cube of size 4; default the start-up\n"
      "cube) to its first repeat, the other layer's rule and the options fixed, as the runner's\n"
      "atlas. shard is (I, N): the rules r with r mod N = I. Returns the columns of the atlas CSV\n"
      "as a dict of lists: rule, rule_string, start, period (None without a cycle within\n"
      "max_generations), green, red (the counts at the cycle's start, or at the limit).\n"
      "Ctrl+C cancels it.");

  m.def("_engine_seconds", &EngineSeconds,
      "cube"_a, "n"_a,
      "For the benchmark: the engine's own seconds for n generations of a copy of cube, without\n"
      "the binding.");

  m.def("neighbours", &NeighbourTable,
      "size"_a,
      "The neighbours of every cell as flat indices (face, row, column order): shape (6 N^2, 8),\n"
      "-1 where a corner cell has no eighth neighbour.");
}
