#include "engine/cycles/grid_symmetry.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "engine/grid/bit_rows.h"
#include "engine/cycles/symmetry.h"

namespace tevix {

namespace {

using TVec = std::array<int, 3>;

TVec Product(const std::array<std::array<int, 3>, 3>& aMatrix, const TVec& aVec) {
  TVec r{};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) r[i] += aMatrix[i][j] * aVec[j];
  return r;
}

int Dot3(const TVec& a, const TVec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
TVec Of(const TVec3& a) { return {a.X, a.Y, a.Z}; }

// Twice a face corner's place about the cube's centre.
TVec DoubledCorner(int aSize, const TFaceFrame& aFrame) {
  return {2 * aSize * aFrame.O.X - aSize, 2 * aSize * aFrame.O.Y - aSize, 2 * aSize * aFrame.O.Z - aSize};
}

// Twice the centre of a cell about the cube's centre: whole numbers.
TVec DoubledCentre(int aSize, const TCellAddress& aCell) {
  const TFaceFrame& frame = FaceFrames[static_cast<std::size_t>(aCell.Face)];
  const TVec corner = DoubledCorner(aSize, frame);
  const TVec u = Of(frame.U);
  const TVec v = Of(frame.V);
  TVec p{};
  for (std::size_t i = 0; i < 3; ++i) p[i] = corner[i] + u[i] * (2 * aCell.Column + 1) + v[i] * (2 * aCell.Row + 1);
  return p;
}

TCellAddress CellWithCentre(int aSize, const TVec& aCentre) {
  for (int f = 0; f < FaceCountOfCube; ++f) {
    const TFaceFrame& frame = FaceFrames[static_cast<std::size_t>(f)];
    const TVec corner = DoubledCorner(aSize, frame);
    const TVec d{aCentre[0] - corner[0], aCentre[1] - corner[1], aCentre[2] - corner[2]};
    const TVec u = Of(frame.U);
    const TVec v = Of(frame.V);
    const TVec normal{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    if (Dot3(d, normal) != 0) continue;
    const TCellAddress cell{f, (Dot3(d, v) - 1) / 2, (Dot3(d, u) - 1) / 2};
    if (IsInCube(aSize, cell)) return cell;
  }
  throw std::logic_error("a symmetry took a cell off the cube");
}

// 64 rows of 64 cells turned over the diagonal: bit c of row r to bit r of row c.
void Transpose64(std::array<std::uint64_t, 64>& aRows) {
  std::uint64_t mask = 0x00000000FFFFFFFFU;
  for (unsigned j = 32; j != 0; j >>= 1, mask ^= mask << j)
    for (unsigned k = 0; k < 64; k = ((k | j) + 1) & ~j) {
      const std::uint64_t t = ((aRows[k] >> j) ^ aRows[k | j]) & mask;
      aRows[k] ^= t << j;
      aRows[k | j] ^= t;
    }
}

// A face's rows (aSize of them, aWords words each) turned over the diagonal.
void TransposeFace(const std::uint64_t* aFrom, std::uint64_t* aTo, int aSize, std::size_t aWords) {
  const auto size = static_cast<std::size_t>(aSize);
  if (aSize <= 16) {
    // Small faces bit by bit: a block of 64 would be mostly empty.
    std::fill(aTo, aTo + size, 0);
    for (std::size_t r = 0; r < size; ++r)
      for (std::uint64_t bits = aFrom[r]; bits != 0; bits &= bits - 1)
        aTo[std::countr_zero(bits)] |= std::uint64_t{1} << r;
    return;
  }
  std::array<std::uint64_t, 64> block{};
  for (std::size_t across = 0; across < aWords; ++across)
    for (std::size_t down = 0; down < aWords; ++down) {
      for (std::size_t i = 0; i < 64; ++i) {
        const std::size_t row = 64 * down + i;
        block[i] = row < size ? aFrom[row * aWords + across] : 0;
      }
      Transpose64(block);
      for (std::size_t i = 0; i < 64; ++i) {
        const std::size_t row = 64 * across + i;
        if (row < size) aTo[row * aWords + down] = block[i];
      }
    }
}

// At the first cell where rows a and b differ, is a's off? 0 when equal.
int CompareRows(const std::uint64_t* a, const std::uint64_t* b, std::size_t aWords) {
  for (std::size_t w = 0; w < aWords; ++w)
    if (const std::uint64_t differ = a[w] ^ b[w]; differ != 0)
      return (a[w] & differ & (~differ + 1)) == 0 ? -1 : 1;
  return 0;
}

}  // namespace

TCellAddress SymmetryImage(int aSize, int aSymmetry, const TCellAddress& aCell) {
  const auto& matrix = CubeSymmetries()[static_cast<std::size_t>(aSymmetry)].Matrix;
  return CellWithCentre(aSize, Product(matrix, DoubledCentre(aSize, aCell)));
}

const std::array<std::array<TGridImages::TRowSource, FaceCountOfCube>, SymmetryCount>& TGridImages::Sources() {
  // How a symmetry lays one face onto another does not depend on the size:
  // worked out once, at size 4.
  static const auto sources = [] {
    constexpr int Size = DefaultCubeSize;
    std::array<std::array<TRowSource, FaceCountOfCube>, SymmetryCount> all{};
    for (int s = 0; s < SymmetryCount; ++s)
      for (int f = 0; f < FaceCountOfCube; ++f) {
        // The symmetry lays face f onto a face as an affine map of rows and
        // columns; three cells tell which.
        const TCellAddress origin = SymmetryImage(Size, s, {f, 0, 0});
        const TCellAddress down = SymmetryImage(Size, s, {f, 1, 0});
        const TCellAddress right = SymmetryImage(Size, s, {f, 0, 1});
        TRowSource& source = all[static_cast<std::size_t>(s)][static_cast<std::size_t>(origin.Face)];
        source.Face = f;
        if (right.Row == origin.Row) {
          source.Copy = right.Column < origin.Column ? 1 : 0;
          source.Upward = down.Row < origin.Row;
        } else {
          // The image's rows are f's columns: rows of f turned over.
          source.Copy = 2 + (down.Column < origin.Column ? 1 : 0);
          source.Upward = right.Row < origin.Row;
        }
      }
    return all;
  }();
  return sources;
}

TGridImages::TGridImages(const TCubeGrid& aGrid)
    : FSize(aGrid.Size()), FWordsPerRow(static_cast<std::size_t>(aGrid.WordsPerRow())), FSources(Sources()) {
  const int n = FSize;
  const std::size_t faceWords = static_cast<std::size_t>(n) * FWordsPerRow;
  for (int red = 0; red < 2; ++red) {
    const auto plane = red != 0 ? aGrid.RedWords() : aGrid.GreenWords();
    auto& same = FCopies[static_cast<std::size_t>(red)];
    auto& mirrored = FCopies[static_cast<std::size_t>(2 + red)];
    auto& turned = FCopies[static_cast<std::size_t>(4 + red)];
    auto& both = FCopies[static_cast<std::size_t>(6 + red)];
    same.assign(plane.begin(), plane.end());
    mirrored.resize(same.size());
    turned.resize(same.size());
    both.resize(same.size());
    for (std::size_t f = 0; f < FaceCountOfCube; ++f)
      TransposeFace(same.data() + f * faceWords, turned.data() + f * faceWords, n, FWordsPerRow);
    for (std::size_t row = 0; row < same.size() / FWordsPerRow; ++row) {
      MirrorRow(same.data() + row * FWordsPerRow, mirrored.data() + row * FWordsPerRow, n, FWordsPerRow);
      MirrorRow(turned.data() + row * FWordsPerRow, both.data() + row * FWordsPerRow, n, FWordsPerRow);
    }
  }
}

const std::uint64_t* TGridImages::Row(int aSymmetry, bool aGreen, int aFace, int aRow) const {
  const TRowSource& source = FSources[static_cast<std::size_t>(aSymmetry)][static_cast<std::size_t>(aFace)];
  const int row = source.Upward ? FSize - 1 - aRow : aRow;
  const auto& copy = FCopies[static_cast<std::size_t>(2 * source.Copy + (aGreen ? 0 : 1))];
  return copy.data() + static_cast<std::size_t>(source.Face * FSize + row) * FWordsPerRow;
}

TCubeGrid TGridImages::Image(int aSymmetry) const {
  TCubeGrid image(FSize);
  for (const bool green : {true, false}) {
    auto plane = green ? image.GreenWords() : image.RedWords();
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int r = 0; r < FSize; ++r)
        std::copy_n(Row(aSymmetry, green, f, r), FWordsPerRow, plane.data() + image.RowStart(f, r));
  }
  return image;
}

int TGridImages::Least() const {
  std::vector<int> candidates(SymmetryCount);
  for (int s = 0; s < SymmetryCount; ++s) candidates[static_cast<std::size_t>(s)] = s;
  for (const bool green : {true, false})
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int r = 0; r < FSize; ++r) {
        if (candidates.size() == 1) return candidates.front();
        const std::uint64_t* least = Row(candidates.front(), green, f, r);
        std::size_t kept = 1;
        for (std::size_t i = 1; i < candidates.size(); ++i) {
          const std::uint64_t* row = Row(candidates[i], green, f, r);
          const int order = CompareRows(row, least, FWordsPerRow);
          if (order < 0) {
            least = row;
            kept = 0;
          }
          if (order <= 0) candidates[kept++] = candidates[i];
        }
        candidates.resize(kept);
      }
  return candidates.front();
}

int TGridImages::Find(const TCubeGrid& aGrid) const {
  if (aGrid.Size() != FSize) return -1;
  for (int s = 0; s < SymmetryCount; ++s) {
    bool same = true;
    for (const bool green : {true, false}) {
      const auto plane = green ? aGrid.GreenWords() : aGrid.RedWords();
      for (int f = 0; f < FaceCountOfCube && same; ++f)
        for (int r = 0; r < FSize && same; ++r)
          same = CompareRows(Row(s, green, f, r), plane.data() + aGrid.RowStart(f, r), FWordsPerRow) == 0;
    }
    if (same) return s;
  }
  return -1;
}

TCubeGrid ApplySymmetry(int aSymmetry, const TCubeGrid& aGrid) { return TGridImages(aGrid).Image(aSymmetry); }

TCubeGrid CanonicalGrid(const TCubeGrid& aGrid) {
  const TGridImages images(aGrid);
  return images.Image(images.Least());
}

int SymmetryBetween(const TCubeGrid& aFrom, const TCubeGrid& aTo) { return TGridImages(aFrom).Find(aTo); }

}  // namespace tevix
