#include "app/views/scene_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QtMath>

namespace tevix {

namespace {

constexpr TIntVector3 Cross(const TIntVector3& a, const TIntVector3& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

constexpr bool Equal(const TIntVector3& a, const TIntVector3& b) {
  return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

// Every plane sits on the cube's surface along its normal, and right x down
// points inwards: seen from outside (the front, its own -z) a bitmap reads
// unmirrored.
constexpr bool PlaneTableIsConsistent() {
  for (std::size_t i = 0; i < CubePlanes.size(); ++i) {
    const TCubePlane& plane = CubePlanes[i];
    const TIntVector3& n = plane.Normal;
    if (plane.Face != static_cast<int>(i)) return false;
    if (!Equal(plane.Centre, {4 * n.X, 4 * n.Y, 4 * n.Z})) return false;
    if (!Equal(Cross(plane.Right, plane.Down), {-n.X, -n.Y, -n.Z})) return false;
  }
  return true;
}
static_assert(PlaneTableIsConsistent());

constexpr float NearPlane = 1.0F;
constexpr float FarPlane = 100.0F;
constexpr float NearestNearPlane = 0.001F;
// A face of 8 units, sixteen cells of it in a view of 45 degrees (tan 22.5).
constexpr float CellsInView = 16.0F;
constexpr float HalfViewSlope = 0.41421356F;

// The camera's direction from the cube's centre, in the cube's own frame.
QVector3D SightInCube(const TCubeView& aView) {
  return aView.Orientation().conjugated().rotatedVector(CameraPosition(1.0F)).normalized();
}

// The whole scene's projection and view for the camera CameraFor gives.
QMatrix4x4 ViewProjection(const TCubeView& aView, QSize aSize, float aCameraDistance) {
  const TCamera camera = CameraFor(aView, aCameraDistance);
  return ProjectionMatrix(aSize, camera.Near) * ViewMatrix(camera.Distance);
}

// Viewport pixel -> normalised device coordinates (GL: y up).
QPointF PixelToNdc(QPointF aPoint, QSize aSize) {
  const double width = aSize.width();
  const double height = aSize.height();
  return {2.0 * aPoint.x() / width - 1.0, 1.0 - 2.0 * aPoint.y() / height};
}

}  // namespace

QVector3D ToVector(const TIntVector3& aVector) {
  return {static_cast<float>(aVector.X), static_cast<float>(aVector.Y), static_cast<float>(aVector.Z)};
}

QMatrix4x4 PlaneMatrix(int aFace) {
  QMatrix4x4 matrix;
  if (aFace < 0 || aFace >= FaceCountOfCube) return matrix;
  const TCubePlane& plane = CubePlanes[static_cast<std::size_t>(aFace)];
  matrix.translate(ToVector(plane.Centre));
  // Each turn about the plane's own, already turned axes: post-multiplied.
  matrix.rotate(static_cast<float>(plane.Angles.X), 1.0F, 0.0F, 0.0F);
  matrix.rotate(static_cast<float>(plane.Angles.Y), 0.0F, 1.0F, 0.0F);
  matrix.rotate(static_cast<float>(plane.Angles.Z), 0.0F, 0.0F, 1.0F);
  return matrix;
}

QVector3D SurfaceToPlane(QPointF aSurfacePoint) {
  return {static_cast<float>(aSurfacePoint.x()) / SurfacePerUnit - PlaneHalfSize,
          static_cast<float>(aSurfacePoint.y()) / SurfacePerUnit - PlaneHalfSize, 0.0F};
}

int PickingPictureSize(int aCubeSize) {
  return aCubeSize == DefaultCubeSize ? FacePictureSize : aCubeSize * PickingPixelsPerCell;
}

int SurfaceToPixel(float aSurface, int aPictureSize) {
  // The default rounding mode sends halves to the even neighbour.
  return static_cast<int>(std::nearbyint(static_cast<double>(aSurface) * aPictureSize / double{SurfaceSize}));
}

std::optional<TCellAddress> CellAtSurface(int aCubeSize, int aFace, float X, float Y) {
  if (aFace < 0 || aFace >= FaceCountOfCube || !IsValidCubeSize(aCubeSize)) return std::nullopt;
  const int picture = PickingPictureSize(aCubeSize);
  const auto cell = CellAtPixel(aCubeSize, picture, SurfaceToPixel(X, picture), SurfaceToPixel(Y, picture));
  if (!cell) return std::nullopt;
  return TCellAddress{aFace, cell->Row, cell->Column};
}

float WrapAngle(float aDegrees) {
  if (aDegrees >= 0.0F && aDegrees < 360.0F) return aDegrees;
  double wrapped = std::fmod(static_cast<double>(aDegrees), 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const auto result = static_cast<float>(wrapped);
  // A tiny negative value plus 360 can round up to 360 in float.
  return result >= 360.0F ? 0.0F : result;
}

QMatrix4x4 TCubeView::Matrix() const {
  QMatrix4x4 matrix;
  matrix.rotate(FOrientation);
  return matrix;
}

void TCubeView::SetRotationAngle(int anAxis, float aValue) {
  if (!std::isfinite(aValue)) return;
  const auto axis = static_cast<std::size_t>(anAxis);
  const double delta = static_cast<double>(aValue) - static_cast<double>(FAngles[axis]);
  if (delta != 0.0) {
    QVector3D direction;
    direction[anAxis] = 1.0F;
    // Post-multiplied: the turn happens in the cube's own frame.
    FOrientation =
        (FOrientation * QQuaternion::fromAxisAndAngle(direction, static_cast<float>(delta))).normalized();
  }
  FAngles[axis] = WrapAngle(aValue);
}

QVector3D CameraPosition(float aDistance) {
  // Lifting towards -y (up on screen) is a negative turn about x.
  const QQuaternion lift = QQuaternion::fromAxisAndAngle(1.0F, 0.0F, 0.0F, -CameraLiftDegrees);
  return lift.rotatedVector(QVector3D(0.0F, 0.0F, -aDistance));
}

QMatrix4x4 ViewMatrix(float aCameraDistance) {
  // With up = -y, the eye's x comes out as the scene's x: the picture is
  // turned, not mirrored, from y-down to GL's y-up.
  QMatrix4x4 view;
  view.lookAt(CameraPosition(aCameraDistance), QVector3D(0.0F, 0.0F, 0.0F), QVector3D(0.0F, -1.0F, 0.0F));
  return view;
}

QMatrix4x4 ProjectionMatrix(QSize aSize, float aNear) {
  const float aspect =
      aSize.height() > 0 ? static_cast<float>(aSize.width()) / static_cast<float>(aSize.height()) : 1.0F;
  // The angle of view spans the narrower side: in a view taller than wide
  // (a half of the side-by-side view) the cube fits the width as it fits a
  // square view.
  float fieldOfView = CameraFieldOfView;
  if (aspect < 1.0F) {
    const double half = qDegreesToRadians(static_cast<double>(CameraFieldOfView)) / 2.0;
    fieldOfView = static_cast<float>(qRadiansToDegrees(2.0 * std::atan(std::tan(half) / static_cast<double>(aspect))));
  }
  QMatrix4x4 projection;
  projection.perspective(fieldOfView, aspect, aNear, FarPlane);
  return projection;
}

float NearestCameraDistanceFor(int aCubeSize) {
  const float cell = 2.0F * PlaneHalfSize / static_cast<float>(std::max(aCubeSize, 1));
  const float gap = CellsInView * cell / (2.0F * HalfViewSlope);
  return std::min(NearestCameraDistance, PlaneHalfSize + std::max(gap, 2.0F * CameraMargin));
}

float ZoomedCameraDistance(float aDistance, int anAngleDelta, float aNearest) {
  const double notches = anAngleDelta / 120.0;
  const double distance = static_cast<double>(aDistance) * std::pow(1.1, -notches);
  return static_cast<float>(
      std::clamp(distance, static_cast<double>(aNearest), static_cast<double>(FarthestCameraDistance)));
}

TCamera CameraFor(const TCubeView& aView, float aDistance) {
  const QVector3D sight = SightInCube(aView);
  const float most = std::max({std::abs(sight.x()), std::abs(sight.y()), std::abs(sight.z())});
  const float surface = PlaneHalfSize / most;
  const float distance = std::max(aDistance, surface + CameraMargin);
  // The camera's distance from the nearest point of the cube.
  const QVector3D camera = sight * distance;
  const QVector3D outside(std::max(std::abs(camera.x()) - PlaneHalfSize, 0.0F),
                          std::max(std::abs(camera.y()) - PlaneHalfSize, 0.0F),
                          std::max(std::abs(camera.z()) - PlaneHalfSize, 0.0F));
  return {distance, std::clamp(0.5F * outside.length(), NearestNearPlane, NearPlane), distance - surface};
}

QMatrix4x4 SceneMatrix(const TCubeView& aView, QSize aViewportSize, float aDistance) {
  return ViewProjection(aView, aViewportSize, aDistance) * aView.Matrix();
}

float DragScale(const TCubeView& aView, float aDistance) {
  // The least gap the camera of the cube of size 4 leaves: from its nearest
  // distance towards a corner of the cube.
  const float nearestGap = NearestCameraDistance - PlaneHalfSize * std::sqrt(3.0F);
  return std::min(1.0F, CameraFor(aView, aDistance).Gap / nearestGap);
}

QVector3D ScreenTurnInCubeAxes(const TCubeView& aView, float aDegreesRight, float aDegreesDown) {
  // A turn by a small vector in the eye's frame (x right, y up): about +y the
  // front moves right, about +x it moves down.
  const QVector3D inEye(aDegreesDown, aDegreesRight, 0.0F);
  const QVector3D inScene = ViewMatrix().inverted().mapVector(inEye);
  // Turning the scene by r is turning the cube's own frame by O^-1 r.
  return aView.Orientation().conjugated().rotatedVector(inScene);
}

std::optional<TFaceHit> PickFace(const TCubeView& aView, QPointF aPoint, QSize aViewportSize,
                                 float aCameraDistance) {
  if (aViewportSize.width() <= 0 || aViewportSize.height() <= 0) return std::nullopt;
  const QPointF ndc = PixelToNdc(aPoint, aViewportSize);
  const QMatrix4x4 unproject = ViewProjection(aView, aViewportSize, aCameraDistance).inverted();
  const auto x = static_cast<float>(ndc.x());
  const auto y = static_cast<float>(ndc.y());
  const QVector3D nearPoint = unproject.map(QVector3D(x, y, -1.0F));
  const QVector3D farPoint = unproject.map(QVector3D(x, y, 1.0F));

  std::optional<TFaceHit> best;
  float bestDistance = std::numeric_limits<float>::max();
  const QMatrix4x4 cube = aView.Matrix();
  for (int face = 0; face < FaceCountOfCube; ++face) {
    const QMatrix4x4 toPlane = (cube * PlaneMatrix(face)).inverted();
    const QVector3D origin = toPlane.map(nearPoint);
    const QVector3D direction = toPlane.map(farPoint) - origin;
    // Front faces only: the ray must come from the plane's -z side.
    if (origin.z() >= 0.0F || direction.z() <= 0.0F) continue;
    const float t = -origin.z() / direction.z();
    const QVector3D hit = origin + t * direction;
    if (std::abs(hit.x()) > PlaneHalfSize || std::abs(hit.y()) > PlaneHalfSize) continue;
    if (t >= bestDistance) continue;
    bestDistance = t;
    best = TFaceHit{face, (hit.x() + PlaneHalfSize) * SurfacePerUnit,
                    (hit.y() + PlaneHalfSize) * SurfacePerUnit};
  }
  return best;
}

std::optional<QPointF> SurfacePointOnPlane(const TCubeView& aView, int aFace, QPointF aPoint, QSize aViewportSize,
                                           float aCameraDistance) {
  if (aFace < 0 || aFace >= FaceCountOfCube || aViewportSize.width() <= 0 || aViewportSize.height() <= 0)
    return std::nullopt;
  const QPointF ndc = PixelToNdc(aPoint, aViewportSize);
  const QMatrix4x4 unproject = ViewProjection(aView, aViewportSize, aCameraDistance).inverted();
  const auto x = static_cast<float>(ndc.x());
  const auto y = static_cast<float>(ndc.y());
  const QMatrix4x4 toPlane = (aView.Matrix() * PlaneMatrix(aFace)).inverted();
  const QVector3D origin = toPlane.map(unproject.map(QVector3D(x, y, -1.0F)));
  const QVector3D direction = toPlane.map(unproject.map(QVector3D(x, y, 1.0F))) - origin;
  // The plane seen edge on, or from behind: no point of it under the pointer.
  if (std::abs(direction.z()) < 1e-6F || -origin.z() / direction.z() <= 0.0F) return std::nullopt;
  const QVector3D hit = origin + (-origin.z() / direction.z()) * direction;
  return QPointF((hit.x() + PlaneHalfSize) * SurfacePerUnit, (hit.y() + PlaneHalfSize) * SurfacePerUnit);
}

TCellAddress NearestCellOnFace(int aCubeSize, int aFace, QPointF aSurfacePoint) {
  const auto along = [aCubeSize](qreal aSurface) {
    return std::clamp(static_cast<int>(std::floor(aSurface / SurfaceSize * aCubeSize)), 0, aCubeSize - 1);
  };
  if (const auto cell = CellAtSurface(aCubeSize, aFace, static_cast<float>(aSurfacePoint.x()),
                                      static_cast<float>(aSurfacePoint.y())))
    return *cell;
  return {aFace, along(aSurfacePoint.y()), along(aSurfacePoint.x())};
}

std::optional<QPointF> SurfaceToViewport(const TCubeView& aView, int aFace, QPointF aSurfacePoint,
                                         QSize aViewportSize, float aCameraDistance) {
  if (aFace < 0 || aFace >= FaceCountOfCube) return std::nullopt;
  const QVector4D clip = SceneMatrix(aView, aViewportSize, aCameraDistance) * PlaneMatrix(aFace) *
                         QVector4D(SurfaceToPlane(aSurfacePoint), 1.0F);
  if (clip.w() <= 0.0F) return std::nullopt;
  const double ndcX = static_cast<double>(clip.x() / clip.w());
  const double ndcY = static_cast<double>(clip.y() / clip.w());
  return QPointF((ndcX + 1.0) / 2.0 * aViewportSize.width(), (1.0 - ndcY) / 2.0 * aViewportSize.height());
}

std::array<TCubeVertex, FaceCountOfCube * VerticesPerFace> CubeVertices() {
  // Bottom-left, bottom-right, top-right, then bottom-left, top-right,
  // top-left of the bitmap: counter-clockwise on a y-up screen.
  constexpr std::array<std::array<float, 2>, VerticesPerFace> corners{
      {{-1, 1}, {1, 1}, {1, -1}, {-1, 1}, {1, -1}, {-1, -1}}};
  std::array<TCubeVertex, FaceCountOfCube * VerticesPerFace> vertices{};
  std::size_t index = 0;
  for (int face = 0; face < FaceCountOfCube; ++face) {
    const QMatrix4x4 plane = PlaneMatrix(face);
    const QVector3D normal = ToVector(CubePlanes[static_cast<std::size_t>(face)].Normal);
    for (const auto& corner : corners) {
      const QVector3D position =
          plane.map(QVector3D(corner[0] * PlaneHalfSize, corner[1] * PlaneHalfSize, 0.0F));
      vertices[index++] = TCubeVertex{{position.x(), position.y(), position.z()},
                                      {(corner[0] + 1.0F) / 2.0F, (corner[1] + 1.0F) / 2.0F},
                                      {normal.x(), normal.y(), normal.z()}};
    }
  }
  return vertices;
}

}  // namespace tevix
