#pragma once
// The faces of cubes other than size 4 on the GPU: a state texture of one
// texel a cell for each face (face_texels.h: only the state goes up each
// generation, N^2 bytes a face), and a shader that draws from it what the
// grid painter paints, in the palette's colours: discs as the face pictures
// of size 4 show them while cells are large on screen, plain squares once
// they are small (the cell under each pixel, sampled, never blurred), grid
// lines that fade as cells get small, and the outlines of a cell and its
// neighbours at any size, the selection and the preview of a paste
// (area_marks.h).
// The GL widget owns it and calls it with its context current.

#include <QMatrix3x3>
#include <QMatrix4x4>
#include <QOpenGLFunctions>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry/cube_geometry.h"
#include "engine/grid/cube_grid.h"
#include "render/area_marks.h"
#include "render/palette.h"

class QOpenGLShaderProgram;

namespace tevix {

class TCellFaces : protected QOpenGLFunctions {
 public:
  // The grid painter's look (grid_painter.h) changes from squares to discs
  // at DiscCellSide; a face seen at a slant has cells of every side, so here
  // the two blend over this many pixels either side of it.
  static constexpr float DiscBlend = 2.0F;

  TCellFaces();
  ~TCellFaces();
  TCellFaces(const TCellFaces&) = delete;
  TCellFaces& operator=(const TCellFaces&) = delete;

  // With a context current: the program; textures come with the first grid.
  // The attribute locations are the ones given, as the widget's vertex
  // buffer lays them out.
  void Initialize(int aPositionAttribute, int aTexCoordAttribute, int aNormalAttribute);
  // With the same context current, before it goes.
  void Free();
  [[nodiscard]] bool Ready() const;

  // Need no context: kept until the next Draw.
  void SetGrid(const TCubeGrid& aGrid);
  void SetPalette(TPalette aPalette) { FPalette = aPalette; }
  // The cell first, then its neighbours; empty for none.
  void SetHighlight(std::vector<TCellAddress> aCells) { FHighlight = std::move(aCells); }
  // The preview's cells go up as a texture of their own when they change.
  void SetMarks(const TAreaMarks& aMarks);
  [[nodiscard]] int Size() const { return FSize; }

  // Draws the six faces, VerticesPerFace vertices each from the bound vertex
  // buffer, whose attributes the caller has enabled; the outlines with them
  // when asked.
  void Draw(const QMatrix4x4& aModelViewProjection, const QMatrix3x3& aNormalToEye, bool anOutlines);

 private:
  void Upload();
  void UploadPreview();
  // The marks' uniforms for one face.
  void SetMarkUniforms(int aFace);

  std::unique_ptr<QOpenGLShaderProgram> FProgram;
  std::array<GLuint, FaceCountOfCube> FTextures{};
  int FTextureSize = 0;  // of the textures made; 0 for none
  int FSize = 0;         // of the grid held
  std::vector<std::uint8_t> FTexels;  // six faces, FSize squared bytes each
  bool FDirty = false;
  TPalette FPalette = TPalette::Standard;
  std::vector<TCellAddress> FHighlight;
  TAreaMarks FMarks;
  GLuint FPreviewTexture = 0;
  qint64 FPreviewUploaded = 0;  // the cache key of the cells uploaded; 0 for none
};

}  // namespace tevix
