#pragma once
// What the module's definitions (tevix3d_module.cpp) call beyond the C++
// classes: NumPy arrays and Python objects in and out, warnings, the GIL
// given up for long work and taken back between its pieces to look for
// Ctrl+C, and the one translator of C++ errors.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "python/py_cube.h"

namespace tevix::python {

namespace py = pybind11;

// Each line as a UserWarning.
void Warn(const std::vector<std::string>& aWarnings);

std::unique_ptr<TPyCube> LoadCube(const std::string& aPath);
// (placed, clipped), with a warning when cells are left out.
py::tuple PasteText(TPyCube& aCube, const std::string& aText, int aFace, int aRow, int aColumn);
// aCount generations in slices, the GIL given up during each.
void Step(TPyCube& aCube, std::int64_t aCount);
py::array_t<bool> ReadLayer(const TPyCube& aCube, bool aGreen);
// Any array of shape (6, N, N) of bool or integers; non-zero lives.
void WriteLayer(TPyCube& aCube, bool aGreen, const py::array& aLayer);
py::object FindCycleObject(const TPyCube& aCube, std::int64_t aMaxGenerations);
py::dict ObjectCounts(const TPyCube& aCube);
std::string CubeText(const TPyCube& aCube);
double EngineSeconds(const TPyCube& aCube, std::int64_t aCount);
py::array_t<std::int64_t> NeighbourTable(int aSize);

// The columns of the runner's census and atlas CSV files, None where a
// field is empty; a null cube is the start-up cube.
py::dict CensusColumns(const TPyCube* aCube, const std::string& aLayer, const std::string& aRules,
                       std::uint64_t aSoups, std::uint64_t aSeed, double aDensity, int aMaxGenerations,
                       std::optional<std::pair<int, int>> aShard, std::optional<int> aThreads);
py::dict AtlasColumns(const TPyCube* aCube, const std::string& aLayer, int aMaxGenerations,
                      std::optional<std::pair<int, int>> aShard, std::optional<int> aThreads);

#ifdef TEVIX_PYTHON_PICTURES
py::array_t<std::uint8_t> PictureArray(const TPyCube& aCube, std::optional<int> aCellSize);
void SavePicture(const TPyCube& aCube, const std::string& aPath, std::optional<int> aCellSize);
#endif

// Files to OSError (with errno where there is one), everything else a
// script can get wrong to ValueError.
void TranslateErrors(std::exception_ptr anError);

}  // namespace tevix::python
