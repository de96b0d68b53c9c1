#include "engine/surveys/object_charts.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace tevix {

namespace {

int EdgeBit(int aFace, int anOther) {
  return aFace < anOther ? 6 * aFace + anOther : 6 * anOther + aFace;
}

}  // namespace

TCubeCharts::TCubeCharts(int aSize) : FSize(aSize) {
  if (!IsValidCubeSize(aSize)) throw std::invalid_argument("not a cube size: " + std::to_string(aSize));
  for (int f = 0; f < FaceCountOfCube; ++f) {
    const TFaceFrame& frame = FaceFrames[static_cast<std::size_t>(f)];
    const TVec u{frame.U.X, frame.U.Y, frame.U.Z};
    const TVec v{frame.V.X, frame.V.Y, frame.V.Z};
    const TVec o{frame.O.X, frame.O.Y, frame.O.Z};
    TFacePlane& plane = FPlanes[static_cast<std::size_t>(f)];
    for (int axis = 0; axis < 3; ++axis)
      if (u[static_cast<std::size_t>(axis)] == 0 && v[static_cast<std::size_t>(axis)] == 0) plane.Axis = axis;
    const int at = o[static_cast<std::size_t>(plane.Axis)];
    plane.Sign = at == 0 ? -1 : 1;
    plane.Level = 2 * aSize * at;
    for (std::size_t i = 0; i < 3; ++i) plane.Origin[i] = 2 * aSize * o[i];

    auto& across = FAcross[static_cast<std::size_t>(f)];
    across[0] = CellAcross(aSize, f, -1, 0)->Face;
    across[1] = CellAcross(aSize, f, aSize, 0)->Face;
    across[2] = CellAcross(aSize, f, 0, -1)->Face;
    across[3] = CellAcross(aSize, f, 0, aSize)->Face;
  }
}

TCubeCharts::TVec TCubeCharts::Centre(int aFace, int aRow, int aColumn) const {
  const TFaceFrame& frame = FaceFrames[static_cast<std::size_t>(aFace)];
  const TVec& o = FPlanes[static_cast<std::size_t>(aFace)].Origin;
  const int c = 2 * aColumn + 1;
  const int r = 2 * aRow + 1;
  return {o[0] + frame.U.X * c + frame.V.X * r, o[1] + frame.U.Y * c + frame.V.Y * r,
          o[2] + frame.U.Z * c + frame.V.Z * r};
}

void TCubeCharts::Add(TChartReach& aReach, std::int32_t aCell) const {
  const int n = FSize;
  const int face = aCell / (n * n);
  const int row = aCell / n % n;
  const int column = aCell % n;
  const auto& across = FAcross[static_cast<std::size_t>(face)];
  aReach.Faces = static_cast<std::uint8_t>(aReach.Faces | (1U << face));
  if (row < 2) aReach.Edges |= std::uint64_t{1} << EdgeBit(face, across[0]);
  if (row > n - 3) aReach.Edges |= std::uint64_t{1} << EdgeBit(face, across[1]);
  if (column < 2) aReach.Edges |= std::uint64_t{1} << EdgeBit(face, across[2]);
  if (column > n - 3) aReach.Edges |= std::uint64_t{1} << EdgeBit(face, across[3]);
}

TChart TCubeCharts::ChartOf(const TChartReach& aReach) const {
  TChart chart;
  const unsigned faces = aReach.Faces;
  if (aReach.Edges == 0) {
    if (std::popcount(faces) == 1) {
      chart.Kind = TChartKind::Face;
      chart.Faces[0] = std::countr_zero(faces);
    }
    return chart;
  }
  // The faces of the edges the object comes near.
  unsigned near = 0;
  for (std::uint64_t edges = aReach.Edges; edges != 0; edges &= edges - 1) {
    const int bit = std::countr_zero(edges);
    near |= (1U << (bit / 6)) | (1U << (bit % 6));
  }
  if ((faces & ~near) != 0) return chart;
  if (std::popcount(aReach.Edges) == 1) {
    chart.Kind = TChartKind::Edge;
    chart.Faces[0] = std::countr_zero(near);
    chart.Faces[1] = 31 - std::countl_zero(near);
    return chart;
  }
  if (std::popcount(near) != 3) return chart;
  // Three faces meet at a corner when no two are opposite: then each keeps
  // another coordinate, and sheet k is the face that keeps coordinate k + 2.
  std::array<int, 3> byAxis{-1, -1, -1};
  for (unsigned rest = near; rest != 0; rest &= rest - 1) {
    const int f = std::countr_zero(rest);
    int& slot = byAxis[static_cast<std::size_t>(FPlanes[static_cast<std::size_t>(f)].Axis)];
    if (slot >= 0) return chart;
    slot = f;
  }
  chart.Kind = TChartKind::Corner;
  for (std::size_t k = 0; k < 3; ++k) chart.Faces[k] = byAxis[(k + 2) % 3];
  return chart;
}

TChart TCubeCharts::Unfolded(unsigned aFaces) const {
  TChart chart;
  if (std::popcount(aFaces) == 1) {
    chart.Kind = TChartKind::Face;
    chart.Faces[0] = std::countr_zero(aFaces);
  } else if (std::popcount(aFaces) == 2) {
    const int first = std::countr_zero(aFaces);
    const int second = 31 - std::countl_zero(aFaces);
    if (FPlanes[static_cast<std::size_t>(first)].Axis != FPlanes[static_cast<std::size_t>(second)].Axis) {
      chart.Kind = TChartKind::Edge;
      chart.Faces[0] = first;
      chart.Faces[1] = second;
    }
  }
  return chart;
}

TChartCell TCubeCharts::Place(const TChart& aChart, std::int32_t aCell) const {
  const int n = FSize;
  const int face = aCell / (n * n);
  const int row = aCell / n % n;
  const int column = aCell % n;
  switch (aChart.Kind) {
    case TChartKind::Face:
    case TChartKind::Cube:
      return {aChart.Kind == TChartKind::Face ? 0 : face, row, column};
    case TChartKind::Edge: {
      // The second face turned about the edge into the first one's plane.
      const TFacePlane& first = FPlanes[static_cast<std::size_t>(aChart.Faces[0])];
      const TFacePlane& second = FPlanes[static_cast<std::size_t>(aChart.Faces[1])];
      TVec p = Centre(face, row, column);
      if (face == aChart.Faces[1]) {
        const int depth = first.Sign * (first.Level - p[static_cast<std::size_t>(first.Axis)]);
        p[static_cast<std::size_t>(first.Axis)] += depth * first.Sign;
        p[static_cast<std::size_t>(second.Axis)] += depth * second.Sign;
      }
      const int across = second.Sign * (p[static_cast<std::size_t>(second.Axis)] - second.Level);
      const int along = p[static_cast<std::size_t>(3 - first.Axis - second.Axis)];
      return {0, (across - 1) / 2, (along - 1) / 2};
    }
    case TChartKind::Corner: {
      // Edge k runs along coordinate k from the corner into the cube.
      TVec corner{};
      for (std::size_t k = 0; k < 3; ++k) {
        const TFacePlane& plane = FPlanes[static_cast<std::size_t>(aChart.Faces[(k + 1) % 3])];
        corner[static_cast<std::size_t>(plane.Axis)] = plane.Level;
      }
      const TVec p = Centre(face, row, column);
      int sheet = 0;
      while (aChart.Faces[static_cast<std::size_t>(sheet)] != face) ++sheet;
      const auto along = [&](int anAxis) {
        const auto a = static_cast<std::size_t>(anAxis % 3);
        const int d = p[a] - corner[a];
        return ((corner[a] == 0 ? d : -d) - 1) / 2;
      };
      return {sheet, along(sheet), along(sheet + 1)};
    }
  }
  return {};
}

}  // namespace tevix
