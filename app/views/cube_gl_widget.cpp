#include "app/views/cube_gl_widget.h"

#include "app/views/cell_labels.h"
#include "app/views/cube_shaders.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QPainter>
#include <QSysInfo>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace tevix {

namespace {

constexpr int TextureSize = FacePictureSize;
constexpr int PositionAttribute = 0;
constexpr int TexCoordAttribute = 1;
constexpr int NormalAttribute = 2;

}  // namespace

TCubeGlWidget::TCubeGlWidget(const TCubeView& aView, QColor aBackground, QWidget* aParent)
    : QOpenGLWidget(aParent), FView(aView), FBackground(aBackground) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  QSurfaceFormat surfaceFormat = format();
  surfaceFormat.setDepthBufferSize(24);
  surfaceFormat.setSamples(4);  // smooth edges while the cube turns
  setFormat(surfaceFormat);
}

TCubeGlWidget::~TCubeGlWidget() {
  // The base class destroys the context after this part of the object is
  // gone; its signal must not reach ReleaseGl then.
  if (QOpenGLContext* glContext = context(); glContext != nullptr)
    disconnect(glContext, nullptr, this, nullptr);
  ReleaseGl();
}

void TCubeGlWidget::ReleaseGl() {
  makeCurrent();
  FreeGl();
  doneCurrent();
}

void TCubeGlWidget::SetFaceImage(int aFace, const QImage& anImage) {
  if (aFace < 0 || aFace >= FaceCountOfCube) return;
  const auto face = static_cast<std::size_t>(aFace);
  FImages[face] = anImage;
  FDirty[face] = true;
  update();
}

void TCubeGlWidget::SetCameraDistance(float aDistance) {
  FCameraDistance = aDistance;
  update();
}

void TCubeGlWidget::SetCubeSize(int aSize) {
  if (aSize == FCubeSize) return;
  FCubeSize = aSize;
  // The marks move between the overlays and the cells' shader.
  PaintOverlays();
}

void TCubeGlWidget::SetCubeGrid(const TCubeGrid& aGrid) {
  SetCubeSize(aGrid.Size());
  FCells.SetGrid(aGrid);
  update();
}

void TCubeGlWidget::SetPalette(TPalette aPalette) {
  FCells.SetPalette(aPalette);
  update();
}

void TCubeGlWidget::SetHighlight(std::vector<TCellAddress> aCells) {
  FCells.SetHighlight(std::move(aCells));
  update();
}

void TCubeGlWidget::SetOutlines(const std::vector<TFaceOutline>& anOutlines) {
  FOutlines = anOutlines;
  PaintOverlays();
}

void TCubeGlWidget::SetMarks(const TAreaMarks& aMarks) {
  FMarks = aMarks;
  FCells.SetMarks(aMarks);
  if (FCubeSize == DefaultCubeSize)
    PaintOverlays();
  else
    update();
}

void TCubeGlWidget::PaintOverlays() {
  for (int face = 0; face < FaceCountOfCube; ++face) {
    const auto f = static_cast<std::size_t>(face);
    const bool marked = FCubeSize == DefaultCubeSize && FMarks.On(face);
    const bool any = marked || std::any_of(FOutlines.begin(), FOutlines.end(),
                                           [face](const TFaceOutline& anOutline) { return anOutline.Face == face; });
    if (!any && !FHasOverlay[f]) continue;
    FHasOverlay[f] = any;
    if (!any) continue;
    QImage& overlay = FOverlays[f];
    if (overlay.isNull()) overlay = QImage(TextureSize, TextureSize, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::transparent);
    QPainter painter(&overlay);
    if (marked) PaintFaceMarks(painter, DefaultCubeSize, TextureSize, face, FMarks);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintFaceOutlines(painter, face, FOutlines);
    FOverlayDirty[f] = true;
  }
  update();
}

QImage TCubeGlWidget::PictureWithoutOutlines() {
  FHideOutlines = true;
  QImage picture = grabFramebuffer();
  FHideOutlines = false;
  update();
  return picture;
}

void TCubeGlWidget::initializeGL() {
  initializeOpenGLFunctions();
  // A context may be destroyed and made again (the widget moved to another
  // window); everything is then built anew and every face uploaded again.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TCubeGlWidget::ReleaseGl,
          Qt::UniqueConnection);

  FProgram = std::make_unique<QOpenGLShaderProgram>();
  FProgram->addShaderFromSourceCode(QOpenGLShader::Vertex, CubeVertexShader());
  FProgram->addShaderFromSourceCode(QOpenGLShader::Fragment, FacePictureShader());
  FProgram->bindAttributeLocation("aPosition", PositionAttribute);
  FProgram->bindAttributeLocation("aTexCoord", TexCoordAttribute);
  FProgram->bindAttributeLocation("aNormal", NormalAttribute);
  if (!FProgram->link()) qWarning("Cube shaders: %s", qPrintable(FProgram->log()));
  FProgram->bind();
  FProgram->setUniformValue("uTexture", 0);
  FMvpLocation = FProgram->uniformLocation("uModelViewProjection");
  FNormalLocation = FProgram->uniformLocation("uNormalToEye");
  FBackgroundLocation = FProgram->uniformLocation("uBackground");
  FOverlayLocation = FProgram->uniformLocation("uOverlay");
  FProgram->release();
  FCells.Initialize(PositionAttribute, TexCoordAttribute, NormalAttribute);

  const auto vertices = CubeVertices();
  FVertices.create();
  FVertices.bind();
  FVertices.allocate(vertices.data(), static_cast<int>(sizeof(vertices)));
  FVertices.release();

  // Zero is fully transparent: a face without an image shows the background.
  const std::vector<unsigned char> clear(std::size_t{TextureSize} * TextureSize * 4, 0);
  glGenTextures(FaceCountOfCube, FTextures.data());
  glGenTextures(FaceCountOfCube, FOverlayTextures.data());
  std::array<GLuint, 2 * FaceCountOfCube> all{};
  std::copy(FTextures.begin(), FTextures.end(), all.begin());
  std::copy(FOverlayTextures.begin(), FOverlayTextures.end(), all.begin() + FaceCountOfCube);
  for (const GLuint texture : all) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TextureSize, TextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 clear.data());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  for (std::size_t face = 0; face < FImages.size(); ++face) {
    FDirty[face] = !FImages[face].isNull();
    FOverlayDirty[face] = FHasOverlay[face];
  }
}

void TCubeGlWidget::FreeGl() {
  if (FProgram == nullptr) return;
  FCells.Free();
  glDeleteTextures(FaceCountOfCube, FTextures.data());
  glDeleteTextures(FaceCountOfCube, FOverlayTextures.data());
  FTextures.fill(0);
  FOverlayTextures.fill(0);
  FVertices.destroy();
  FProgram.reset();
}

void TCubeGlWidget::UploadDirtyFaces() {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const auto upload = [this](GLuint aTexture, const QImage& anImage) {
    glBindTexture(GL_TEXTURE_2D, aTexture);
    // Row 0 (the bitmap's top) goes to texture row 0; the texture
    // coordinates account for that, so no flipped copy is needed.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, TextureSize, TextureSize, GL_RGBA, GL_UNSIGNED_BYTE,
                    anImage.constBits());
  };
  for (std::size_t face = 0; face < FImages.size(); ++face) {
    if (FDirty[face] && !FImages[face].isNull()) upload(FTextures[face], FImages[face]);
    FDirty[face] = false;
    if (FOverlayDirty[face] && FHasOverlay[face]) upload(FOverlayTextures[face], FOverlays[face]);
    FOverlayDirty[face] = false;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

void TCubeGlWidget::DrawFaces(const std::array<GLuint, FaceCountOfCube>& aTextures,
                              const std::array<bool, FaceCountOfCube>& aDraw) {
  for (int face = 0; face < FaceCountOfCube; ++face) {
    const auto f = static_cast<std::size_t>(face);
    if (!aDraw[f]) continue;
    glBindTexture(GL_TEXTURE_2D, aTextures[f]);
    glDrawArrays(GL_TRIANGLES, face * VerticesPerFace, VerticesPerFace);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

void TCubeGlWidget::paintGL() {
  glClearColor(static_cast<GLfloat>(FBackground.redF()), static_cast<GLfloat>(FBackground.greenF()),
               static_cast<GLfloat>(FBackground.blueF()), 1.0F);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (FProgram == nullptr || !FProgram->isLinked()) return;

  UploadDirtyFaces();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);

  const QMatrix4x4 modelView = ViewMatrix(CameraFor(FView, FCameraDistance).Distance) * FView.Matrix();
  const QMatrix4x4 modelViewProjection = SceneMatrix(FView, size(), FCameraDistance);
  // Both programs bind the attributes to the same locations.
  FVertices.bind();
  constexpr int stride = sizeof(TCubeVertex);
  const auto attribute = [this](int aLocation, std::size_t anOffset, int aCount) {
    glEnableVertexAttribArray(static_cast<GLuint>(aLocation));
    glVertexAttribPointer(static_cast<GLuint>(aLocation), aCount, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(anOffset));
  };
  attribute(PositionAttribute, offsetof(TCubeVertex, Position), 3);
  attribute(TexCoordAttribute, offsetof(TCubeVertex, TexCoord), 2);
  attribute(NormalAttribute, offsetof(TCubeVertex, Normal), 3);
  if (FCubeSize != DefaultCubeSize)
    FCells.Draw(modelViewProjection, modelView.normalMatrix(), !FHideOutlines);
  else
    DrawPictures(modelViewProjection, modelView.normalMatrix());
  for (const int location : {PositionAttribute, TexCoordAttribute, NormalAttribute})
    glDisableVertexAttribArray(static_cast<GLuint>(location));
  FVertices.release();
  if (FShowNumbers && FCubeSize != DefaultCubeSize) {
    // Over the frame, with the GL state Qt's painter keeps for itself.
    const int needed = NeededCellSide(FCubeSize, font());
    const std::vector<TCellLabel> labels = CellLabels(FView, FCubeSize, size(), FCameraDistance, needed);
    if (!labels.empty()) {
      QPainter painter(this);
      PaintCellLabels(painter, labels, font());
    }
  }
}

void TCubeGlWidget::SetShowNumbers(bool aShow) {
  if (aShow == FShowNumbers) return;
  FShowNumbers = aShow;
  update();
}

void TCubeGlWidget::DrawPictures(const QMatrix4x4& aModelViewProjection, const QMatrix3x3& aNormalToEye) {
  FProgram->bind();
  FProgram->setUniformValue(FMvpLocation, aModelViewProjection);
  FProgram->setUniformValue(FNormalLocation, aNormalToEye);
  FProgram->setUniformValue(FBackgroundLocation, QVector3D(static_cast<float>(FBackground.redF()),
                                                           static_cast<float>(FBackground.greenF()),
                                                           static_cast<float>(FBackground.blueF())));
  glActiveTexture(GL_TEXTURE0);
  FProgram->setUniformValue(FOverlayLocation, 0.0F);
  std::array<bool, FaceCountOfCube> every{};
  every.fill(true);
  DrawFaces(FTextures, every);
  if (!FHideOutlines && std::find(FHasOverlay.begin(), FHasOverlay.end(), true) != FHasOverlay.end()) {
    // The outlines lie on the faces just drawn: same depth, blended over.
    FProgram->setUniformValue(FOverlayLocation, 1.0F);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawFaces(FOverlayTextures, FHasOverlay);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
  }
  FProgram->release();
}

}  // namespace tevix
