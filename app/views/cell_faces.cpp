/*
 * Draws cubes other than size 4 from per-cell state textures. SetGrid turns the grid into six N by
 * N byte slices on the CPU. With the context current, Draw uploads them only when they or the size
 * changed and binds the preview's cells on texture unit 1. It then sets the look's uniforms once
 * and draws each face with its own texture, highlight cells and mark uniforms. Initialize must
 * come before Draw; Free drops the GL objects but keeps the texels, so a later Initialize sends
 * them up again.
 */
#include "app/views/cell_faces.h"

#include <QColor>
#include <QImage>
#include <QOpenGLShaderProgram>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

#include <algorithm>

#include "app/views/cube_shaders.h"
#include "app/views/face_texels.h"
#include "render/grid_painter.h"
#include "app/views/scene_math.h"

namespace tevix {

namespace {

// Length of the uHighlight uniform array: cells past the ninth on one face are not outlined.
constexpr int HighlightSlots = 9;

// Red, green and blue in 0..1 as a shader vector; alpha is dropped.
QVector3D Colour(QRgb aColour) {
  const QColor colour = QColor::fromRgba(aColour);
  return {static_cast<float>(colour.redF()), static_cast<float>(colour.greenF()),
          static_cast<float>(colour.blueF())};
}

}  // namespace

TCellFaces::TCellFaces() = default;
TCellFaces::~TCellFaces() = default;

void TCellFaces::Initialize(int aPositionAttribute, int aTexCoordAttribute, int aNormalAttribute) {
  initializeOpenGLFunctions();
  FProgram = std::make_unique<QOpenGLShaderProgram>();
  FProgram->addShaderFromSourceCode(QOpenGLShader::Vertex, CubeVertexShader());
  FProgram->addShaderFromSourceCode(QOpenGLShader::Fragment, CellShader());
  // Bound before linking, since a binding only takes effect at the link.
  FProgram->bindAttributeLocation("aPosition", aPositionAttribute);
  FProgram->bindAttributeLocation("aTexCoord", aTexCoordAttribute);
  FProgram->bindAttributeLocation("aNormal", aNormalAttribute);
  if (!FProgram->link()) qWarning("Cell shaders: %s", qPrintable(FProgram->log()));
  // Textures belong to the context; forgetting them makes Upload create fresh ones, and a grid
  // already held is marked to go up again.
  FTextureSize = 0;
  FDirty = FSize > 0;
}

void TCellFaces::Free() {
  if (FPreviewTexture != 0) glDeleteTextures(1, &FPreviewTexture);
  FPreviewTexture = 0;
  FPreviewUploaded = 0;
  if (FTextureSize > 0) glDeleteTextures(FaceCountOfCube, FTextures.data());
  // Zeroed so that the next Upload makes textures anew; FTexels and FSize stay.
  FTextures.fill(0);
  FTextureSize = 0;
  FProgram.reset();
}

bool TCellFaces::Ready() const { return FProgram != nullptr && FProgram->isLinked(); }

void TCellFaces::SetGrid(const TCubeGrid& aGrid) {
  FSize = aGrid.Size();
  // Faces lie back to back: at N = 8 each slice is 64 bytes, 384 in all, and face 2 starts at byte
  // 128.
  const auto face = static_cast<std::size_t>(FSize) * static_cast<std::size_t>(FSize);
  FTexels.resize(face * FaceCountOfCube);
  for (int f = 0; f < FaceCountOfCube; ++f)
    FaceTexels(aGrid, f, std::span<std::uint8_t>(FTexels).subspan(face * static_cast<std::size_t>(f), face));
  FDirty = true;
}

void TCellFaces::SetMarks(const TAreaMarks& aMarks) { FMarks = aMarks; }

void TCellFaces::UploadPreview() {
  if (!FMarks.Preview || FMarks.Preview->Cells.isNull()) return;
  const QImage cells = FMarks.Preview->Cells.convertToFormat(QImage::Format_Grayscale8);
  // The source image's cache key stands for its content, so cells already on the GPU need no
  // second upload.
  if (FPreviewTexture != 0 && FPreviewUploaded == FMarks.Preview->Cells.cacheKey()) return;
  // Draw has made unit 1 active, so this texture binds there.
  if (FPreviewTexture == 0) glGenTextures(1, &FPreviewTexture);
  glBindTexture(GL_TEXTURE_2D, FPreviewTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows one after the other, as the upload reads them.
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(cells.width()) * static_cast<std::size_t>(cells.height()));
  // Grayscale8 scanlines are padded to 4 bytes; copying width bytes a row drops the gap, so a
  // width of 5 gives 5 texels a row, not 8.
  for (int row = 0; row < cells.height(); ++row)
    std::copy_n(cells.constScanLine(row), cells.width(), texels.begin() + static_cast<std::ptrdiff_t>(row) * cells.width());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, cells.width(), cells.height(), 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
               texels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  FPreviewUploaded = FMarks.Preview->Cells.cacheKey();
}

void TCellFaces::SetMarkUniforms(int aFace) {
  // Column, row, width, height in cells; a width of 0 draws nothing.
  const auto area = [](const TFaceArea& anArea) {
    return QVector4D(static_cast<float>(anArea.Column), static_cast<float>(anArea.Row),
                     static_cast<float>(anArea.Width), static_cast<float>(anArea.Height));
  };
  // A mark shows only on its own face; elsewhere, or for a preview whose texture was never made,
  // its vector is all zero.
  const bool selection = FMarks.Selection && FMarks.Selection->Face == aFace;
  FProgram->setUniformValue("uSelection", selection ? area(*FMarks.Selection) : QVector4D());
  const bool preview = FMarks.Preview && FMarks.Preview->TopLeft.Face == aFace && FPreviewTexture != 0;
  FProgram->setUniformValue("uPreview", preview ? area(FMarks.Preview->Box()) : QVector4D());
}

void TCellFaces::Upload() {
  // Also true on the first call, when FTextureSize is 0: new storage of FSize by FSize bytes, then
  // every face marked to go up.
  if (FTextureSize != FSize) {
    if (FTextureSize > 0) glDeleteTextures(FaceCountOfCube, FTextures.data());
    glGenTextures(FaceCountOfCube, FTextures.data());
    for (const GLuint texture : FTextures) {
      glBindTexture(GL_TEXTURE_2D, texture);
      // One texel a cell, read at the cell's centre: never blended.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      // A null pointer only reserves the storage; the state arrives through glTexSubImage2D below.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, FSize, FSize, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
    }
    FTextureSize = FSize;
    FDirty = true;
  }
  // Nothing to send while the texels are unchanged since the last upload.
  if (!FDirty) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const auto face = static_cast<std::size_t>(FSize) * static_cast<std::size_t>(FSize);
  for (std::size_t f = 0; f < FTextures.size(); ++f) {
    glBindTexture(GL_TEXTURE_2D, FTextures[f]);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FSize, FSize, GL_LUMINANCE, GL_UNSIGNED_BYTE, FTexels.data() + face * f);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  FDirty = false;
}

void TCellFaces::Draw(const QMatrix4x4& aModelViewProjection, const QMatrix3x3& aNormalToEye, bool anOutlines) {
  // Nothing to draw before a linked program and a first grid.
  if (!Ready() || FSize <= 0) return;
  // The preview texture lives on unit 1 and the face textures on unit 0, so the order of these
  // active-unit switches decides where each binding lands.
  glActiveTexture(GL_TEXTURE1);
  UploadPreview();
  glBindTexture(GL_TEXTURE_2D, FPreviewTexture);
  glActiveTexture(GL_TEXTURE0);
  Upload();
  FProgram->bind();
  // Samplers are set by unit number: the preview cells at 1, the face state uState at 0.
  FProgram->setUniformValue("uPreviewCells", 1);
  FProgram->setUniformValue("uSelectionColour", Colour(SelectionColour));
  FProgram->setUniformValue("uPreviewColour", Colour(PreviewColour));
  FProgram->setUniformValue("uTints", QVector2D(static_cast<float>(SelectionTint), static_cast<float>(PreviewTint)));
  FProgram->setUniformValue("uModelViewProjection", aModelViewProjection);
  FProgram->setUniformValue("uNormalToEye", aNormalToEye);
  FProgram->setUniformValue("uState", 0);
  FProgram->setUniformValue("uSize", static_cast<float>(FSize));
  const char* colours[] = {"uColour0", "uColour1", "uColour2", "uColour3"};
  // One colour for each of the four cell states, from the palette.
  for (int state = 0; state < 4; ++state)
    FProgram->setUniformValue(colours[state], Colour(DiscColoursOf(FPalette, state).Disc));
  FProgram->setUniformValue("uCellBackground", Colour(CellBackgroundColour));
  FProgram->setUniformValue("uFrame", Colour(FrameColour));
  FProgram->setUniformValue("uRing", Colour(RingColour));
  FProgram->setUniformValue("uOutline", Colour(OutlineColour));
  FProgram->setUniformValue("uSides", QVector3D(static_cast<float>(DiscCellSide),
                                                static_cast<float>(LastCellSideWithoutLines), DiscBlend));
  FProgram->setUniformValue("uLook", QVector4D(static_cast<float>(LookCellSide), static_cast<float>(LookDisc),
                                               static_cast<float>(LookDiscCentre), static_cast<float>(LookRing)));
  FProgram->setUniformValue("uSmallestDisc", static_cast<float>(SmallestDisc));
  const int highlight = FProgram->uniformLocation("uHighlight");
  for (int face = 0; face < FaceCountOfCube; ++face) {
    std::array<QVector4D, HighlightSlots> cells{};
    std::size_t used = 0;
    // Packs this face's highlighted cells: z is 1 for the list's first entry, the cell itself, and
    // w is 1 for a used slot; unused slots stay zero, as do all slots when outlines are off.
    for (std::size_t i = 0; anOutlines && i < FHighlight.size() && used < cells.size(); ++i) {
      const TCellAddress& cell = FHighlight[i];
      if (cell.Face != face) continue;
      cells[used++] = QVector4D(static_cast<float>(cell.Column), static_cast<float>(cell.Row), i == 0 ? 1.0F : 0.0F,
                                1.0F);
    }
    FProgram->setUniformValueArray(highlight, cells.data(), HighlightSlots);
    if (anOutlines) {
      SetMarkUniforms(face);
    } else {
      FProgram->setUniformValue("uSelection", QVector4D());
      FProgram->setUniformValue("uPreview", QVector4D());
    }
    glBindTexture(GL_TEXTURE_2D, FTextures[static_cast<std::size_t>(face)]);
    // Face f's vertices start at f times VerticesPerFace in the bound buffer.
    glDrawArrays(GL_TRIANGLES, face * VerticesPerFace, VerticesPerFace);
  }
  // Unbinds both units and leaves unit 0 active.
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  FProgram->release();
}

}  // namespace tevix
