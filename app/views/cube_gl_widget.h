#pragma once
// Draws the cube scene with OpenGL (ES 2 / GL 2.1 shaders, so it runs on a
// software rasteriser too). The cube of size 4 shows its six face images,
// of which only those marked dirty are uploaded, into textures allocated
// once per context; cubes of other sizes show their cells through
// TCellFaces. Mouse events pass through to the parent, which picks with the
// scene math.

#include <QColor>
#include <QImage>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <array>
#include <memory>

#include "app/views/cell_faces.h"
#include "engine/grid/cube_grid.h"
#include "render/area_marks.h"
#include "render/neighbour_outline.h"
#include "render/palette.h"
#include "app/views/scene_math.h"

class QOpenGLShaderProgram;

namespace tevix {

class TCubeGlWidget : public QOpenGLWidget, protected QOpenGLFunctions {
  Q_OBJECT

 public:
  TCubeGlWidget(const TCubeView& aView, QColor aBackground, QWidget* aParent);
  ~TCubeGlWidget() override;

  // anImage must be FacePictureSize square, premultiplied ARGB32 (or RGB32),
  // rows packed.
  void SetFaceImage(int aFace, const QImage& anImage);
  void SetCameraDistance(float aDistance);
  // 4 shows the face images; other sizes the cells SetCubeGrid gives.
  void SetCubeSize(int aSize);
  void SetCubeGrid(const TCubeGrid& aGrid);
  void SetPalette(TPalette aPalette);
  // Rows and columns written in the cells of sizes other than 4.
  void SetShowNumbers(bool aShow);
  // Cells outlined at sizes other than 4: the cell, then its neighbours.
  void SetHighlight(std::vector<TCellAddress> aCells);
  // Outlines drawn over the faces (a transparent picture per face laid on
  // top), in face picture pixels; empty for none.
  void SetOutlines(const std::vector<TFaceOutline>& anOutlines);
  // The selection and a paste's preview: on the overlays at size 4, by the
  // cells' shader at other sizes.
  void SetMarks(const TAreaMarks& aMarks);
  // The frame as shown, drawn afresh without the outlines.
  [[nodiscard]] QImage PictureWithoutOutlines();

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  // Frees the GL objects with the context current.
  void ReleaseGl();
  void FreeGl();
  void UploadDirtyFaces();
  void DrawFaces(const std::array<GLuint, FaceCountOfCube>& aTextures, const std::array<bool, FaceCountOfCube>& aDraw);
  // The cube of size 4: its face images and the outlines laid over them.
  void DrawPictures(const QMatrix4x4& aModelViewProjection, const QMatrix3x3& aNormalToEye);
  // Paints the overlays of size 4 afresh from the outlines and the marks.
  void PaintOverlays();

  const TCubeView& FView;
  QColor FBackground;
  int FCubeSize = DefaultCubeSize;
  TCellFaces FCells;
  float FCameraDistance = CameraDistance;
  std::array<QImage, FaceCountOfCube> FImages;
  std::array<bool, FaceCountOfCube> FDirty{};
  std::unique_ptr<QOpenGLShaderProgram> FProgram;
  QOpenGLBuffer FVertices;
  std::array<GLuint, FaceCountOfCube> FTextures{};
  std::vector<TFaceOutline> FOutlines;
  TAreaMarks FMarks;
  // The overlays: one picture and texture per face, drawn where it has any.
  std::array<QImage, FaceCountOfCube> FOverlays;
  std::array<bool, FaceCountOfCube> FHasOverlay{};
  std::array<bool, FaceCountOfCube> FOverlayDirty{};
  std::array<GLuint, FaceCountOfCube> FOverlayTextures{};
  bool FHideOutlines = false;
  bool FShowNumbers = false;
  int FOverlayLocation = -1;
  int FMvpLocation = -1;
  int FNormalLocation = -1;
  int FBackgroundLocation = -1;
};

}  // namespace tevix
