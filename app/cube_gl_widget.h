#pragma once
// Draws the cube scene with OpenGL (ES 2 / GL 2.1 shaders, so it runs on a
// software rasteriser too). Holds the six face images and uploads only those
// marked dirty, into textures allocated once per context. Mouse events pass
// through to the parent, which picks with the scene math.

#include <QColor>
#include <QImage>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <array>
#include <memory>

#include "scene_math.h"

class QOpenGLShaderProgram;

namespace tevix {

class TCubeGlWidget : public QOpenGLWidget, protected QOpenGLFunctions {
  Q_OBJECT

 public:
  TCubeGlWidget(const TCubeView& aView, QColor aBackground, QWidget* aParent);
  ~TCubeGlWidget() override;

  // anImage must be 512 x 512, premultiplied ARGB32 (or RGB32), rows packed.
  void SetFaceImage(int aFace, const QImage& anImage);
  void SetCameraDistance(float aDistance);

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  // Frees the GL objects with the context current.
  void ReleaseGl();
  void FreeGl();
  void UploadDirtyFaces();

  const TCubeView& FView;
  QColor FBackground;
  float FCameraDistance = CameraDistance;
  std::array<QImage, CubeFaceCount> FImages;
  std::array<bool, CubeFaceCount> FDirty{};
  std::unique_ptr<QOpenGLShaderProgram> FProgram;
  QOpenGLBuffer FVertices;
  std::array<GLuint, CubeFaceCount> FTextures{};
  int FMvpLocation = -1;
  int FNormalLocation = -1;
  int FBackgroundLocation = -1;
};

}  // namespace tevix
