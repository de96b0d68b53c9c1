#include "engine/cycles/symmetry.h"

#include <algorithm>
#include <bit>
#include <map>
#include <tuple>
#include <vector>

#include "engine/geometry/cube_geometry.h"
#include "engine/cube/cube_life.h"

namespace tevix {

namespace {

using TVec = std::array<int, 3>;
using TMatrix = std::array<std::array<int, 3>, 3>;

// Twice the centre of face grid square (row, column) of aFace, about the
// cube's centre, so that every coordinate is a whole number.
TVec Centre(int aFace, double aRow, double aColumn) {
  const TFaceFrame& frame = FaceFrames[static_cast<std::size_t>(aFace)];
  const auto coordinate = [&](int anO, int anU, int aV) {
    return static_cast<int>(2 * DefaultCubeSize * anO + (2 * aColumn + 1) * anU + (2 * aRow + 1) * aV) - 4;
  };
  return {coordinate(frame.O.X, frame.U.X, frame.V.X), coordinate(frame.O.Y, frame.U.Y, frame.V.Y),
          coordinate(frame.O.Z, frame.U.Z, frame.V.Z)};
}

TVec CellCentre(int aCell) {
  const int panel = aCell / 4 % 4;
  const int cell = aCell % 4;
  return Centre(aCell / 16, FaceRow(panel, cell), FaceColumn(panel, cell));
}

TVec Times(const TMatrix& aMatrix, const TVec& aVec) {
  TVec r{};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) r[i] += aMatrix[i][j] * aVec[j];
  return r;
}

TVec Cross(const TVec& a, const TVec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

int Dot(const TVec& a, const TVec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

int Determinant(const TMatrix& m) { return Dot(m[0], Cross(m[1], m[2])); }

int Trace(const TMatrix& m) { return m[0][0] + m[1][1] + m[2][2]; }

// The face whose outward direction is the axis direction aUnit (one
// coordinate +-1, the others 0).
int FaceOf(const TVec& aUnit) {
  for (int f = 0; f < FaceCountOfCube; ++f) {
    const TVec c = Centre(f, 1.5, 1.5);
    if (Dot(c, aUnit) > 0 && Cross(c, aUnit) == TVec{}) return f;
  }
  return -1;
}

// The faces that meet where the direction aDir leaves the cube: one face for
// an axis, two for an edge's middle, three for a corner; ascending.
std::vector<int> FacesAt(const TVec& aDir) {
  std::vector<int> faces;
  for (std::size_t i = 0; i < 3; ++i)
    if (aDir[i] != 0) {
      TVec unit{};
      unit[i] = aDir[i] > 0 ? 1 : -1;
      faces.push_back(FaceOf(unit));
    }
  std::sort(faces.begin(), faces.end());
  return faces;
}

TVec Negated(const TVec& a) { return {-a[0], -a[1], -a[2]}; }

// The directions an axis of the cube can take: through faces, edges' middles
// and corners.
std::vector<TVec> AxisDirections() {
  std::vector<TVec> dirs;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      for (int z = -1; z <= 1; ++z)
        if (x != 0 || y != 0 || z != 0) dirs.push_back({x, y, z});
  return dirs;
}

// The end of the axis through aDir that is named: the one whose faces come
// first.
TVec NamedEnd(const TVec& aDir) { return FacesAt(aDir) <= FacesAt(Negated(aDir)) ? aDir : Negated(aDir); }

// An axis direction that aMatrix takes to aSign times itself.
TVec AxisWith(const TMatrix& aMatrix, int aSign) {
  for (const TVec& d : AxisDirections()) {
    const TVec image = Times(aMatrix, d);
    if (image == TVec{aSign * d[0], aSign * d[1], aSign * d[2]}) return NamedEnd(d);
  }
  return {};
}

std::string FaceList(const std::vector<int>& aFaces) {
  std::string text;
  for (std::size_t i = 0; i < aFaces.size(); ++i) {
    if (i > 0) text += i + 1 == aFaces.size() ? " and " : ", ";
    text += std::to_string(aFaces[i]);
  }
  return text;
}

// Where the axis through anEnd goes, and from where its turn is seen.
struct TAxisWords {
  std::string Axis;  // "the axis through faces 0 and 5"
  std::string Seen;  // "face 0"
};

TAxisWords AxisWords(const TVec& anEnd) {
  const std::vector<int> faces = FacesAt(anEnd);
  if (faces.size() == 1)
    return {"the axis through faces " + FaceList({faces[0], FacesAt(Negated(anEnd))[0]}),
            "face " + std::to_string(faces[0])};
  if (faces.size() == 2)
    return {"the axis through the middle of the edge where faces " + FaceList(faces) + " meet", "that edge"};
  return {"the axis through the corner where faces " + FaceList(faces) + " meet", "that corner"};
}

// A vector at right angles to the axis through anEnd: what a turn about
// that axis does to it tells the turn.
TVec Across(const TVec& anEnd) {
  const TVec across = Cross(anEnd, {1, 0, 0});
  return across == TVec{} ? Cross(anEnd, {0, 1, 0}) : across;
}

// Seen from outside at anEnd, does aMatrix turn the plane across the axis
// clockwise?
bool Clockwise(const TMatrix& aMatrix, const TVec& anEnd) {
  const TVec across = Across(anEnd);
  return Dot(anEnd, Cross(across, Times(aMatrix, across))) < 0;
}

// The cosine of the turn across the axis: 0 a quarter, 1/2 a sixth, -1/2 a
// third, -1 a half.
double TurnCosine(const TMatrix& aMatrix, const TVec& anEnd) {
  const TVec across = Across(anEnd);
  return static_cast<double>(Dot(across, Times(aMatrix, across))) / Dot(across, across);
}

// ", clockwise seen from face 0"
std::string Sense(const TMatrix& aMatrix, const TVec& anEnd, const TAxisWords& aWords) {
  return (Clockwise(aMatrix, anEnd) ? ", clockwise" : ", anticlockwise") + std::string(" seen from ") + aWords.Seen;
}

std::string TurnName(double aCosine) {
  if (aCosine > 0.25) return "a sixth of a turn";
  if (aCosine > -0.25) return "a quarter turn";
  if (aCosine > -0.75) return "a third of a turn";
  return "a half turn";
}

// Name, kind and a rank that orders the list from the plainest.
std::tuple<int, std::string, std::string> Describe(const TMatrix& aMatrix) {
  const int trace = Trace(aMatrix);
  if (Determinant(aMatrix) > 0) {
    if (trace == 3) return {0, "the identity", "the identity"};
    const TVec end = AxisWith(aMatrix, 1);
    const TAxisWords words = AxisWords(end);
    const std::string turn = TurnName(TurnCosine(aMatrix, end));
    std::string name = turn + " about " + words.Axis;
    if (turn != "a half turn") name += Sense(aMatrix, end, words);
    const int rank = turn == "a quarter turn" ? 1 : turn == "a third of a turn" ? 3 : FacesAt(end).size() == 1 ? 2 : 4;
    return {rank, name, turn};
  }
  if (trace == -3) return {7, "the point reflection through the cube's centre", "the point reflection"};
  const TVec normal = AxisWith(aMatrix, -1);
  if (trace == 1) {
    const std::vector<int> faces = FacesAt(normal);
    if (faces.size() == 1)
      return {5, "a reflection in the plane halfway between faces " + FaceList({faces[0], FacesAt(Negated(normal))[0]}),
              "a reflection"};
    // A plane across an edge's axis holds the two edges at right angles to it.
    TVec edge = normal;
    for (std::size_t i = 0; i < 3; ++i)
      if (edge[i] != 0) {
        edge[i] = -edge[i];
        break;
      }
    edge = NamedEnd(edge);
    return {6, "a reflection in the plane through the edge where faces " + FaceList(FacesAt(edge)) +
                   " meet and the opposite edge",
            "a reflection"};
  }
  const TAxisWords words = AxisWords(normal);
  const std::string turn = TurnName(TurnCosine(aMatrix, normal));
  const std::string name =
      turn + " about " + words.Axis + Sense(aMatrix, normal, words) + ", with the reflection in the plane across that axis";
  return {turn == "a quarter turn" ? 8 : 9, name, turn + " and a reflection"};
}

std::array<TSymmetry, SymmetryCount> BuildSymmetries() {
  std::map<TVec, int> cellAt;
  for (int k = 0; k < CellCountOfCube; ++k) cellAt[CellCentre(k)] = k;

  std::vector<std::pair<int, TSymmetry>> all;
  std::array<int, 3> axes{0, 1, 2};
  do {
    for (int signs = 0; signs < 8; ++signs) {
      TSymmetry s;
      for (std::size_t col = 0; col < 3; ++col)
        s.Matrix[static_cast<std::size_t>(axes[col])][col] = (signs >> col & 1) != 0 ? -1 : 1;
      for (int k = 0; k < CellCountOfCube; ++k)
        s.Map[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(cellAt.at(Times(s.Matrix, CellCentre(k))));
      s.Rotation = Determinant(s.Matrix) > 0;
      auto [rank, name, kind] = Describe(s.Matrix);
      s.Name = std::move(name);
      s.Kind = std::move(kind);
      all.emplace_back(rank, std::move(s));
    }
  } while (std::next_permutation(axes.begin(), axes.end()));

  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first, a.second.Name) < std::tie(b.first, b.second.Name);
  });
  std::array<TSymmetry, SymmetryCount> result;
  for (std::size_t i = 0; i < result.size(); ++i) result[i] = std::move(all[i].second);
  return result;
}

bool Less(const TCubeState& a, const TCubeState& b) {
  return std::tie(a.GreenLow, a.GreenHigh, a.RedLow, a.RedHigh) < std::tie(b.GreenLow, b.GreenHigh, b.RedLow, b.RedHigh);
}

template <typename TVisit>
void ForEachBit(std::uint64_t aLow, std::uint32_t aHigh, TVisit aVisit) {
  for (; aLow != 0; aLow &= aLow - 1) aVisit(std::countr_zero(aLow));
  for (; aHigh != 0; aHigh &= aHigh - 1) aVisit(64 + std::countr_zero(aHigh));
}

}  // namespace

const std::array<TSymmetry, SymmetryCount>& CubeSymmetries() {
  static const std::array<TSymmetry, SymmetryCount> symmetries = BuildSymmetries();
  return symmetries;
}

TCubeState Apply(const TSymmetry& aSymmetry, const TCubeState& aState) {
  TCubeState image;
  ForEachBit(aState.GreenLow, aState.GreenHigh,
             [&](int k) { image.SetGreen(aSymmetry.Map[static_cast<std::size_t>(k)], true); });
  ForEachBit(aState.RedLow, aState.RedHigh,
             [&](int k) { image.SetRed(aSymmetry.Map[static_cast<std::size_t>(k)], true); });
  return image;
}

namespace {

// Where each cell goes under each symmetry, as the bit it sets: all 48
// images of a state are built side by side, one pass over its set bits.
struct TImageBits {
  std::array<std::array<std::uint64_t, SymmetryCount>, CellCountOfCube> Low{};
  std::array<std::array<std::uint32_t, SymmetryCount>, CellCountOfCube> High{};
};

const TImageBits& ImageBits() {
  static const TImageBits bits = [] {
    TImageBits b;
    for (std::size_t s = 0; s < SymmetryCount; ++s)
      for (std::size_t k = 0; k < CellCountOfCube; ++k) {
        const int to = CubeSymmetries()[s].Map[k];
        if (to < 64)
          b.Low[k][s] = std::uint64_t{1} << to;
        else
          b.High[k][s] = std::uint32_t{1} << (to - 64);
      }
    return b;
  }();
  return bits;
}

// The 48 images of one layer.
struct TLayerImages {
  std::array<std::uint64_t, SymmetryCount> Low{};
  std::array<std::uint32_t, SymmetryCount> High{};
};

TLayerImages LayerImages(std::uint64_t aLow, std::uint32_t aHigh) {
  const TImageBits& bits = ImageBits();
  TLayerImages images;
  ForEachBit(aLow, aHigh, [&](int k) {
    const auto cell = static_cast<std::size_t>(k);
    for (std::size_t s = 0; s < SymmetryCount; ++s) {
      images.Low[s] |= bits.Low[cell][s];
      images.High[s] |= bits.High[cell][s];
    }
  });
  return images;
}

}  // namespace

TCubeState CanonicalState(const TCubeState& aState) {
  const TLayerImages green = LayerImages(aState.GreenLow, aState.GreenHigh);
  const TLayerImages red = LayerImages(aState.RedLow, aState.RedHigh);
  TCubeState least = aState;
  for (std::size_t s = 0; s < SymmetryCount; ++s) {
    const TCubeState image{green.Low[s], red.Low[s], green.High[s], red.High[s]};
    if (Less(image, least)) least = image;
  }
  return least;
}

int SymmetryBetween(const TCubeState& aFrom, const TCubeState& aTo) {
  const auto& symmetries = CubeSymmetries();
  for (std::size_t i = 0; i < symmetries.size(); ++i)
    if (Apply(symmetries[i], aFrom) == aTo) return static_cast<int>(i);
  return -1;
}

}  // namespace tevix
