#pragma once
// The cube scene as plain geometry, with no GL call: the six face planes, the
// cube view's orientation, the camera and picking. The GL widget only uploads
// what is built here, so drawing and clicking share one set of matrices.
//
// Scene frame ("viewport frame"): x to the right, y downwards, z away from the
// viewer; right-handed, turns by positive angles follow the right-hand rule.
// Each plane lies in its own x-y plane, 8 x 8 units, its front facing its own
// -z, its bitmap's top-left at its own (-4, -4), bitmap x along +x, y along +y.

#include <QMatrix4x4>
#include <QPointF>
#include <QQuaternion>
#include <QSize>
#include <QVector3D>
#include <array>
#include <optional>

#include "engine/geometry/cube_geometry.h"

namespace tevix {

inline constexpr float PlaneHalfSize = 4.0F;
// Surface coordinates run 0..SurfaceSize along each side of a plane.
inline constexpr float SurfacePerUnit = static_cast<float>(SurfaceSize) / (2.0F * PlaneHalfSize);

struct TIntVector3 {
  int X;
  int Y;
  int Z;
};

// One face plane in the cube view's frame. Angles are degrees, applied as a
// turn about the plane's own x, then its own y, then its own z.
struct TCubePlane {
  int Face;
  TIntVector3 Centre;
  TIntVector3 Angles;
  TIntVector3 Normal;
  TIntVector3 Right;
  TIntVector3 Down;
};

// Folded so that every bitmap reads unmirrored from outside and the faces meet
// as in the cross net.
inline constexpr std::array<TCubePlane, FaceCountOfCube> CubePlanes{{
    {0, {0, 0, -4}, {0, 0, 270}, {0, 0, -1}, {0, -1, 0}, {1, 0, 0}},
    {1, {0, 4, 0}, {90, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {2, {4, 0, 0}, {0, 270, 270}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    {3, {0, -4, 0}, {270, 0, 180}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
    {4, {-4, 0, 0}, {0, 90, 90}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {5, {0, 0, 4}, {180, 0, 90}, {0, 0, 1}, {0, -1, 0}, {-1, 0, 0}},
}};

[[nodiscard]] QVector3D ToVector(const TIntVector3& aVector);

// Plane frame -> cube view frame for face aFace (0..5); identity for a bad index.
[[nodiscard]] QMatrix4x4 PlaneMatrix(int aFace);

// Maps a surface point (0..SurfaceSize) of a plane to the plane's own frame (z = 0).
[[nodiscard]] QVector3D SurfaceToPlane(QPointF aSurfacePoint);

// A plane's surface coordinate (0 to SurfaceSize along a side) as a pixel
// of its face picture of aPictureSize pixels, a half going to the even
// neighbour.
[[nodiscard]] int SurfaceToPixel(float aSurface, int aPictureSize = FacePictureSize);

// The side of the face picture a surface point is picked in: the face
// picture of the cube of size 4; for other sizes, whose faces are drawn
// from one texel a cell, a picture of PickingPixelsPerCell pixels a cell,
// where the pixel's rounding is far below a cell and the cell picked is the
// one drawn under the point.
inline constexpr int PickingPixelsPerCell = 1024;
[[nodiscard]] int PickingPictureSize(int aCubeSize);

// The cell of a cube of aCubeSize under surface point (X, Y) of face aFace,
// as picking its face picture of PickingPictureSize at that pixel finds it;
// none on the rim.
[[nodiscard]] std::optional<TCellAddress> CellAtSurface(int aCubeSize, int aFace, float X, float Y);

// Brings an angle in degrees into [0, 360); values already there stay as they are.
[[nodiscard]] float WrapAngle(float aDegrees);

// The cube's group node: an orientation and three angles about its own axes.
// Writing an angle turns the cube by the difference to the old angle about
// that axis of its own frame, on top of the orientation it already has; the
// angles alone do not determine the orientation.
class TCubeView {
 public:
  [[nodiscard]] QQuaternion Orientation() const { return FOrientation; }

  [[nodiscard]] float RotationAngleX() const { return FAngles[0]; }
  [[nodiscard]] float RotationAngleY() const { return FAngles[1]; }
  [[nodiscard]] float RotationAngleZ() const { return FAngles[2]; }
  // A value that is not finite is ignored.
  void SetRotationAngleX(float aValue) { SetRotationAngle(0, aValue); }
  void SetRotationAngleY(float aValue) { SetRotationAngle(1, aValue); }
  void SetRotationAngleZ(float aValue) { SetRotationAngle(2, aValue); }

  // Cube view frame -> scene frame.
  [[nodiscard]] QMatrix4x4 Matrix() const;

 private:
  void SetRotationAngle(int anAxis, float aValue);

  // A turn of 120 degrees about (-1, 1, 1): face 2 in front, face 0 on top.
  QQuaternion FOrientation{0.5F, -0.5F, 0.5F, 0.5F};
  std::array<float, 3> FAngles{90.0F, 90.0F, 90.0F};
};

// The camera: 20 units from the origin, lifted 20 degrees above the viewer's
// side, looking at the origin; an angle of view of 45 degrees across the
// narrower side of the view (vertical in a view wider than tall).
// The wheel moves the camera between the nearest and farthest distance.
inline constexpr float CameraDistance = 20.0F;
inline constexpr float NearestCameraDistance = 10.0F;
inline constexpr float FarthestCameraDistance = 40.0F;
inline constexpr float CameraLiftDegrees = 20.0F;
inline constexpr float CameraFieldOfView = 45.0F;
// The least gap the camera keeps from the cube's surface along its line of
// sight.
inline constexpr float CameraMargin = 0.05F;

// The nearest distance the wheel brings the camera to for a cube of aCubeSize:
// NearestCameraDistance up to size 16, then nearer, so that some sixteen cells
// fill the view's height face-on and one cell of any cube can be reached.
[[nodiscard]] float NearestCameraDistanceFor(int aCubeSize);

[[nodiscard]] QVector3D CameraPosition(float aDistance = CameraDistance);
// Scene frame -> GL eye coordinates (x right, y up, looking down -z).
[[nodiscard]] QMatrix4x4 ViewMatrix(float aCameraDistance = CameraDistance);

// The camera distance after a turn of the wheel by anAngleDelta (120 a notch,
// positive away from the user: closer), a tenth nearer or farther a notch,
// kept between aNearest and the farthest distance.
[[nodiscard]] float ZoomedCameraDistance(float aDistance, int anAngleDelta,
                                         float aNearest = NearestCameraDistance);
// GL projection for a viewport of aSize pixels, with the near plane at
// aNear (the far one at 100).
[[nodiscard]] QMatrix4x4 ProjectionMatrix(QSize aSize, float aNear = 1.0F);

// The camera as the cube is drawn and picked: the distance asked for, but
// kept at least CameraMargin outside the cube's surface along the line of
// sight, whatever the cube's orientation (close up, a corner turning towards
// the camera pushes it back); and a near plane in front of every point of
// the cube, 1 unless the camera is closer than that.
struct TCamera {
  float Distance;
  float Near;
  float Gap;  // from the camera to the surface along the line of sight
};
[[nodiscard]] TCamera CameraFor(const TCubeView& aView, float aDistance);
// Cube view frame -> GL clip coordinates for that camera.
[[nodiscard]] QMatrix4x4 SceneMatrix(const TCubeView& aView, QSize aViewportSize, float aDistance);
// Drags turn the cube slower as the camera comes near its surface, so the
// surface keeps up with the pointer: 1 wherever the camera can be for the
// cube of size 4 (NearestCameraDistance on), in proportion to the gap nearer.
[[nodiscard]] float DragScale(const TCubeView& aView, float aDistance);

// A turn of the cube seen from the camera, spread over turns about the cube's
// own x, y and z axes (the three angles' setters): aDegreesRight about the
// screen's vertical axis (the front moves right) and aDegreesDown about its
// horizontal axis (the front moves down). Exact to first order, so the small
// steps of a drag add up to a turn that follows the pointer whatever the
// cube's orientation; the result is the three angle changes in degrees.
[[nodiscard]] QVector3D ScreenTurnInCubeAxes(const TCubeView& aView, float aDegreesRight, float aDegreesDown);

// The front-most plane under a viewport point and the surface point hit there.
struct TFaceHit {
  int Face;
  float X;
  float Y;
};

// aPoint in pixels from the viewport's top-left; only front faces count.
[[nodiscard]] std::optional<TFaceHit> PickFace(const TCubeView& aView, QPointF aPoint, QSize aViewportSize,
                                               float aCameraDistance = CameraDistance);

// The surface point of face aFace's plane, stretched beyond the face, under
// aPoint of the viewport: where a drag begun on that face has got to when
// the pointer has left it. Nothing where the plane is seen from behind or
// edge on.
[[nodiscard]] std::optional<QPointF> SurfacePointOnPlane(const TCubeView& aView, int aFace, QPointF aPoint,
                                                         QSize aViewportSize, float aCameraDistance = CameraDistance);
// The cell of face aFace at a surface point (CellAtSurface), or beyond the
// face or on its rim, the cell nearest it.
[[nodiscard]] TCellAddress NearestCellOnFace(int aCubeSize, int aFace, QPointF aSurfacePoint);

// Where a surface point of face aFace shows in the viewport, in pixels from
// its top-left; nothing for a bad face or a point behind the camera.
[[nodiscard]] std::optional<QPointF> SurfaceToViewport(const TCubeView& aView, int aFace,
                                                       QPointF aSurfacePoint, QSize aViewportSize,
                                                       float aCameraDistance = CameraDistance);

// Vertex data for the GL widget: two triangles per face in the cube view's
// frame, wound counter-clockwise as seen from the front; texture coordinate
// (0, 0) at the bitmap's top-left, so an image uploaded top row first reads
// upright.
struct TCubeVertex {
  std::array<float, 3> Position;
  std::array<float, 2> TexCoord;
  std::array<float, 3> Normal;
};
inline constexpr int VerticesPerFace = 6;
[[nodiscard]] std::array<TCubeVertex, FaceCountOfCube * VerticesPerFace> CubeVertices();

}  // namespace tevix
