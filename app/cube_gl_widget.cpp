/*
 * Renders the cube's six faces with a small shader program: each face is textured from an image
 * set by the owner and lit by how far its normal turns toward the camera. A face can also carry a
 * second, blended texture of outlines painted with QPainter. Setters store images and set per-face
 * dirty flags; paintGL uploads only the dirty faces into textures made once per context in
 * initializeGL. It then draws the faces and, unless hidden, an overlay pass at equal depth.
 * ReleaseGl frees the GL objects when the context is about to go, and the next initializeGL
 * rebuilds them and marks the stored images dirty again.
 */
#include "cube_gl_widget.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QPainter>
#include <QSysInfo>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace tevix {

namespace {

// Face textures have the face pictures' size, so an image is copied in with glTexSubImage2D
// without scaling.
constexpr int TextureSize = FacePictureSize;
// Fixed attribute slots, bound before linking, let paintGL pass these numbers to
// setAttributeBuffer without looking locations up.
constexpr int PositionAttribute = 0;
constexpr int TexCoordAttribute = 1;
constexpr int NormalAttribute = 2;

// GLSL that compiles as ES 1.00 and as desktop 1.10; Qt defines the precision
// qualifiers away on desktop GL.
constexpr const char* VertexShader = R"(
attribute highp vec3 aPosition;
attribute mediump vec2 aTexCoord;
attribute mediump vec3 aNormal;
uniform highp mat4 uModelViewProjection;
uniform mediump mat3 uNormalToEye;
varying mediump vec2 vTexCoord;
varying mediump float vShade;
void main() {
  vTexCoord = aTexCoord;
  // Light from the camera: faces turned away from it darken, but never below 0.6.
  vShade = 0.6 + 0.4 * max(normalize(uNormalToEye * aNormal).z, 0.0);
  gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

// The texture holds the QImage's bytes as they lie in memory: B, G, R, A on a
// little-endian machine, A, R, G, B on a big-endian one. ES 2 has no BGRA
// upload format, so the channels are put in order here. Premultiplied colour
// is laid over the background colour; an overlay (uOverlay 1) keeps its
// alpha and is blended over the face drawn before it.
QByteArray FragmentShader() {
  // The swizzle is chosen when the source is built, so one upload path with GL_RGBA serves both
  // byte orders.
  const char* swizzle = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "bgra" : "gbar";
  return QByteArray(R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D uTexture;
uniform vec3 uBackground;
uniform float uOverlay;
varying vec2 vTexCoord;
varying float vShade;
void main() {
  vec4 texel = texture2D(uTexture, vTexCoord).)") +
         swizzle + R"(;
  gl_FragColor = mix(vec4(texel.rgb * vShade + (1.0 - texel.a) * uBackground, 1.0), texel, uOverlay);
}
)";
}

}  // namespace

TCubeGlWidget::TCubeGlWidget(const TCubeView& aView, QColor aBackground, QWidget* aParent)
    : QOpenGLWidget(aParent), FView(aView), FBackground(aBackground) {
  // Mouse events pass through to the parent, which does the picking.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  QSurfaceFormat surfaceFormat = format();
  surfaceFormat.setDepthBufferSize(24);
  // The depth buffer and multisampling must be requested before the context is created, hence here
  // in the constructor.
  surfaceFormat.setSamples(4);  // smooth edges while the cube turns
  setFormat(surfaceFormat);
}

TCubeGlWidget::~TCubeGlWidget() {
  // The base class destroys the context after this part of the object is
  // gone; its signal must not reach ReleaseGl then.
  if (QOpenGLContext* glContext = context(); glContext != nullptr)
    disconnect(glContext, nullptr, this, nullptr);
  // ReleaseGl makes the context current first, so the deletions act on this widget's own textures
  // and buffer.
  ReleaseGl();
}

void TCubeGlWidget::ReleaseGl() {
  // GL deletions apply to the current context; ReleaseGl runs outside paintGL (from the destructor
  // or the aboutToBeDestroyed signal), so it must make the context current itself.
  makeCurrent();
  FreeGl();
  doneCurrent();
}

void TCubeGlWidget::SetFaceImage(int aFace, const QImage& anImage) {
  // Face numbers outside 0..FaceCountOfCube-1 are ignored; the image is stored even before a
  // context exists and is uploaded on the next paint.
  if (aFace < 0 || aFace >= FaceCountOfCube) return;
  const auto face = static_cast<std::size_t>(aFace);
  FImages[face] = anImage;
  FDirty[face] = true;
  // Only schedules a repaint; the upload waits for paintGL, where the context is current.
  update();
}

void TCubeGlWidget::SetCameraDistance(float aDistance) {
  FCameraDistance = aDistance;
  update();
}

// A face's overlay is redrawn only when some outline lies on it, or when it had one before and
// must be cleared. Example: outlines only on face 2, with face 4 outlined before: face 2 is
// repainted, face 4's flag clears, and the rest are skipped untouched.
void TCubeGlWidget::SetOutlines(const std::vector<TFaceOutline>& anOutlines) {
  for (int face = 0; face < FaceCountOfCube; ++face) {
    const auto f = static_cast<std::size_t>(face);
    const bool any = std::any_of(anOutlines.begin(), anOutlines.end(),
                                 [face](const TFaceOutline& anOutline) { return anOutline.Face == face; });
    if (!any && !FHasOverlay[f]) continue;
    FHasOverlay[f] = any;
    if (!any) continue;
    QImage& overlay = FOverlays[f];
    // The overlay image is allocated once per face at texture size and reused; it is cleared to
    // transparent each time so old outlines vanish.
    if (overlay.isNull()) overlay = QImage(TextureSize, TextureSize, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::transparent);
    QPainter painter(&overlay);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintFaceOutlines(painter, face, anOutlines);
    FOverlayDirty[f] = true;
  }
  update();
}

// Grabs one frame with the outline pass off: grabFramebuffer renders again while FHideOutlines is
// set. The flag is then cleared and a repaint requested, so the screen shows the outlines again.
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
  FProgram->addShaderFromSourceCode(QOpenGLShader::Vertex, VertexShader);
  FProgram->addShaderFromSourceCode(QOpenGLShader::Fragment, FragmentShader());
  FProgram->bindAttributeLocation("aPosition", PositionAttribute);
  FProgram->bindAttributeLocation("aTexCoord", TexCoordAttribute);
  FProgram->bindAttributeLocation("aNormal", NormalAttribute);
  // A failed link is only logged; paintGL then checks isLinked and just clears to the background.
  if (!FProgram->link()) qWarning("Cube shaders: %s", qPrintable(FProgram->log()));
  FProgram->bind();
  // The sampler reads texture unit 0, which paintGL selects with glActiveTexture(GL_TEXTURE0).
  FProgram->setUniformValue("uTexture", 0);
  FMvpLocation = FProgram->uniformLocation("uModelViewProjection");
  FNormalLocation = FProgram->uniformLocation("uNormalToEye");
  FBackgroundLocation = FProgram->uniformLocation("uBackground");
  FOverlayLocation = FProgram->uniformLocation("uOverlay");
  FProgram->release();

  const auto vertices = CubeVertices();
  FVertices.create();
  FVertices.bind();
  FVertices.allocate(vertices.data(), static_cast<int>(sizeof(vertices)));
  FVertices.release();

  // Zero is fully transparent: a face without an image shows the background.
  const std::vector<unsigned char> clear(std::size_t{TextureSize} * TextureSize * 4, 0);
  // Every texture gets full-size storage of zeroed pixels here, because glTexSubImage2D in
  // UploadDirtyFaces can only write into storage that already exists.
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
  // A fresh context starts with blank textures, so each face holding an image and each face with
  // an overlay is marked for upload.
  for (std::size_t face = 0; face < FImages.size(); ++face) {
    FDirty[face] = !FImages[face].isNull();
    FOverlayDirty[face] = FHasOverlay[face];
  }
}

void TCubeGlWidget::FreeGl() {
  // FProgram doubles as the mark that GL objects exist, so a second call (signal, then destructor)
  // does nothing.
  if (FProgram == nullptr) return;
  glDeleteTextures(FaceCountOfCube, FTextures.data());
  glDeleteTextures(FaceCountOfCube, FOverlayTextures.data());
  FTextures.fill(0);
  FOverlayTextures.fill(0);
  FVertices.destroy();
  FProgram.reset();
}

void TCubeGlWidget::UploadDirtyFaces() {
  // Rows of four-byte pixels are whole multiples of four bytes, so alignment 4 reads them with no
  // padding.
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
    // The flag is cleared even for a face with no image, which then keeps its transparent texture
    // and shows the background.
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
    // Face n's vertices start at n * VerticesPerFace in the buffer, so each face can be drawn with
    // its own texture bound.
    glDrawArrays(GL_TRIANGLES, face * VerticesPerFace, VerticesPerFace);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

void TCubeGlWidget::paintGL() {
  glClearColor(static_cast<GLfloat>(FBackground.redF()), static_cast<GLfloat>(FBackground.greenF()),
               static_cast<GLfloat>(FBackground.blueF()), 1.0F);
  // The clear comes before the program check, so a failed link still shows the background colour.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (FProgram == nullptr || !FProgram->isLinked()) return;

  UploadDirtyFaces();
  glEnable(GL_DEPTH_TEST);
  // With back faces culled and counter-clockwise winding as front, only faces turned toward the
  // camera are drawn.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);

  // The cube's rotation is followed by the camera's placement at FCameraDistance; the normal
  // matrix of the same product turns the normals, so the shading follows the rotation.
  const QMatrix4x4 modelView = ViewMatrix(FCameraDistance) * FView.Matrix();
  FProgram->bind();
  FProgram->setUniformValue(FMvpLocation, ProjectionMatrix(size()) * modelView);
  FProgram->setUniformValue(FNormalLocation, modelView.normalMatrix());
  FProgram->setUniformValue(FBackgroundLocation, QVector3D(static_cast<float>(FBackground.redF()),
                                                           static_cast<float>(FBackground.greenF()),
                                                           static_cast<float>(FBackground.blueF())));

  FVertices.bind();
  // The stride is one whole TCubeVertex, and offsetof gives each attribute's place inside it.
  constexpr int stride = sizeof(TCubeVertex);
  FProgram->enableAttributeArray(PositionAttribute);
  FProgram->enableAttributeArray(TexCoordAttribute);
  FProgram->enableAttributeArray(NormalAttribute);
  FProgram->setAttributeBuffer(PositionAttribute, GL_FLOAT, offsetof(TCubeVertex, Position), 3, stride);
  FProgram->setAttributeBuffer(TexCoordAttribute, GL_FLOAT, offsetof(TCubeVertex, TexCoord), 2, stride);
  FProgram->setAttributeBuffer(NormalAttribute, GL_FLOAT, offsetof(TCubeVertex, Normal), 3, stride);

  glActiveTexture(GL_TEXTURE0);
  // uOverlay 0 makes the shader write opaque shaded colour, with transparent parts showing the
  // background.
  FProgram->setUniformValue(FOverlayLocation, 0.0F);
  std::array<bool, FaceCountOfCube> every{};
  every.fill(true);
  DrawFaces(FTextures, every);
  if (!FHideOutlines && std::find(FHasOverlay.begin(), FHasOverlay.end(), true) != FHasOverlay.end()) {
    // The outlines lie on the faces just drawn: same depth, blended over.
    FProgram->setUniformValue(FOverlayLocation, 1.0F);
    // GL_LEQUAL lets overlay fragments at exactly the face's depth pass, where GL_LESS would
    // reject them; GL_ONE with GL_ONE_MINUS_SRC_ALPHA blends premultiplied colour.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawFaces(FOverlayTextures, FHasOverlay);
    glDisable(GL_BLEND);
    // Restores the default depth test, so the next frame's face pass starts from it.
    glDepthFunc(GL_LESS);
  }

  FProgram->disableAttributeArray(PositionAttribute);
  FProgram->disableAttributeArray(TexCoordAttribute);
  FProgram->disableAttributeArray(NormalAttribute);
  FVertices.release();
  FProgram->release();
}

}  // namespace tevix
