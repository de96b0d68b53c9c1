// The cube scene's geometry without GL: plane placement, orientation writes,
// camera, picking and the vertex data the GL widget draws.

#include "app/views/scene_math.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/cube/cube_life.h"

#include <cmath>
#include <limits>
#include <vector>

namespace tevix {
namespace {

constexpr float Tolerance = 1e-4F;
const QSize ViewportSize(400, 300);

void ExpectNear(const QVector3D& anActual, const QVector3D& anExpected, const char* aWhat) {
  EXPECT_LT((anActual - anExpected).length(), Tolerance)
      << aWhat << ": got (" << anActual.x() << ", " << anActual.y() << ", " << anActual.z() << "), expected ("
      << anExpected.x() << ", " << anExpected.y() << ", " << anExpected.z() << ")";
}

QVector3D SurfaceInCube(int aFace, QPointF aSurfacePoint) {
  return PlaneMatrix(aFace).map(SurfaceToPlane(aSurfacePoint));
}

QVector3D NormalInScene(const TCubeView& aView, int aFace) {
  return aView.Matrix().mapVector(ToVector(CubePlanes[static_cast<std::size_t>(aFace)].Normal));
}

bool SameOrientation(const QQuaternion& a, const QQuaternion& b) {
  // q and -q are the same turn.
  return std::abs(std::abs(QQuaternion::dotProduct(a, b)) - 1.0F) < Tolerance;
}

TEST(ScenePlanes, MatricesReproduceTheTable) {
  for (const TCubePlane& plane : CubePlanes) {
    SCOPED_TRACE(plane.Face);
    const QMatrix4x4 matrix = PlaneMatrix(plane.Face);
    ExpectNear(matrix.map(QVector3D()), ToVector(plane.Centre), "centre");
    ExpectNear(matrix.mapVector(QVector3D(0, 0, -1)), ToVector(plane.Normal), "normal");
    ExpectNear(matrix.mapVector(QVector3D(1, 0, 0)), ToVector(plane.Right), "right");
    ExpectNear(matrix.mapVector(QVector3D(0, 1, 0)), ToVector(plane.Down), "down");
    ExpectNear(SurfaceInCube(plane.Face, {0, 0}),
               ToVector(plane.Centre) - 4.0F * ToVector(plane.Right) - 4.0F * ToVector(plane.Down),
               "bitmap top-left");
  }
}

// Edges walked clockwise round a bitmap, as surface points.
enum class TEdge { Top, Right, Bottom, Left };
std::pair<QPointF, QPointF> EdgeEnds(TEdge anEdge) {
  switch (anEdge) {
    case TEdge::Top:
      return {{0, 0}, {400, 0}};
    case TEdge::Right:
      return {{400, 0}, {400, 400}};
    case TEdge::Bottom:
      return {{400, 400}, {0, 400}};
    case TEdge::Left:
      return {{0, 400}, {0, 0}};
  }
  return {};
}

TEST(ScenePlanes, FacesMeetAsInTheCrossNetWithEdgesRunningOppositeWays) {
  struct TSharedEdge {
    int FaceA;
    TEdge EdgeA;
    int FaceB;
    TEdge EdgeB;
  };
  const TSharedEdge edges[] = {
      {0, TEdge::Bottom, 2, TEdge::Top},   {0, TEdge::Left, 1, TEdge::Top},
      {0, TEdge::Right, 3, TEdge::Top},    {0, TEdge::Top, 4, TEdge::Top},
      {1, TEdge::Right, 2, TEdge::Left},   {2, TEdge::Right, 3, TEdge::Left},
      {3, TEdge::Right, 4, TEdge::Left},   {4, TEdge::Right, 1, TEdge::Left},
      {5, TEdge::Top, 2, TEdge::Bottom},   {5, TEdge::Left, 1, TEdge::Bottom},
      {5, TEdge::Right, 3, TEdge::Bottom}, {5, TEdge::Bottom, 4, TEdge::Bottom},
  };
  for (const TSharedEdge& edge : edges) {
    SCOPED_TRACE(::testing::Message() << "face " << edge.FaceA << " with face " << edge.FaceB);
    const auto [startA, endA] = EdgeEnds(edge.EdgeA);
    const auto [startB, endB] = EdgeEnds(edge.EdgeB);
    ExpectNear(SurfaceInCube(edge.FaceA, startA), SurfaceInCube(edge.FaceB, endB), "start");
    ExpectNear(SurfaceInCube(edge.FaceA, endA), SurfaceInCube(edge.FaceB, startB), "end");
  }
}

TEST(SceneCubeView, BuiltOrientationShowsFace2InFrontUprightWithFace0Above) {
  const TCubeView view;
  EXPECT_EQ(view.RotationAngleX(), 90.0F);
  EXPECT_EQ(view.RotationAngleY(), 90.0F);
  EXPECT_EQ(view.RotationAngleZ(), 90.0F);

  const QVector3D normals[FaceCountOfCube] = {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1},
                                            {1, 0, 0},  {0, 0, 1},  {0, 1, 0}};
  for (int face = 0; face < FaceCountOfCube; ++face) {
    SCOPED_TRACE(face);
    ExpectNear(NormalInScene(view, face), normals[face], "normal in the scene");
  }

  int nearest = -1;
  float nearestDistance = std::numeric_limits<float>::max();
  for (int face = 0; face < FaceCountOfCube; ++face) {
    const float distance = (view.Matrix().map(SurfaceInCube(face, {200, 200})) - CameraPosition()).length();
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = face;
    }
  }
  EXPECT_EQ(nearest, 2);

  // On screen: face 2's bitmap reads left to right and top to bottom, and
  // face 0 shows above it.
  const auto topLeft = SurfaceToViewport(view, 2, {0, 0}, ViewportSize);
  const auto topRight = SurfaceToViewport(view, 2, {400, 0}, ViewportSize);
  const auto bottomLeft = SurfaceToViewport(view, 2, {0, 400}, ViewportSize);
  const auto face0 = SurfaceToViewport(view, 0, {200, 200}, ViewportSize);
  ASSERT_TRUE(topLeft && topRight && bottomLeft && face0);
  EXPECT_GT(topRight->x(), topLeft->x() + 100);
  EXPECT_NEAR(topRight->y(), topLeft->y(), 0.01);
  EXPECT_GT(bottomLeft->y(), topLeft->y() + 100);
  EXPECT_LT(bottomLeft->x(), 150.0);  // seen from above, the bottom edge is a little narrower
  EXPECT_LT(face0->y(), topLeft->y());
  EXPECT_NEAR(face0->x(), 200.0, 0.01);
}

TEST(SceneCubeView, AWriteTurnsTheCubeAboutItsOwnAxis) {
  // Built: cube x points at the viewer (-z), cube y to the left, cube z down.
  struct TCase {
    const char* Name;
    void (TCubeView::*Write)(float);
    int Face;
    QVector3D Normal;
  };
  const TCase cases[] = {
      {"x spins face 2 in place, face 0 goes left", &TCubeView::SetRotationAngleX, 0, {-1, 0, 0}},
      {"x keeps face 2 in front", &TCubeView::SetRotationAngleX, 2, {0, 0, -1}},
      {"y tips face 2 up", &TCubeView::SetRotationAngleY, 2, {0, -1, 0}},
      {"z swings face 2 left", &TCubeView::SetRotationAngleZ, 2, {-1, 0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCubeView view;
    (view.*c.Write)(180.0F);
    ExpectNear(NormalInScene(view, c.Face), c.Normal, "normal in the scene");
  }
}

TEST(SceneCubeView, WritesUndoneInReverseOrderRestoreTheOrientation) {
  TCubeView view;
  const QQuaternion built = view.Orientation();
  view.SetRotationAngleX(130.0F);
  view.SetRotationAngleY(10.5F);
  view.SetRotationAngleZ(300.0F);
  EXPECT_FALSE(SameOrientation(view.Orientation(), built));
  view.SetRotationAngleZ(90.0F);
  view.SetRotationAngleY(90.0F);
  view.SetRotationAngleX(90.0F);
  EXPECT_TRUE(SameOrientation(view.Orientation(), built));

  // Going round past 360 and back is a whole number of turns.
  view.SetRotationAngleY(350.0F);
  view.SetRotationAngleY(10.0F);
  view.SetRotationAngleY(90.0F);
  EXPECT_TRUE(SameOrientation(view.Orientation(), built));
}

TEST(SceneCubeView, AnglesAreKeptInZeroTo360) {
  struct TCase {
    float Written;
    float Stored;
  };
  const TCase cases[] = {
      {0.0F, 0.0F},    {359.5F, 359.5F}, {123.456F, 123.456F}, {360.0F, 0.0F},
      {370.0F, 10.0F}, {-10.0F, 350.0F}, {-360.0F, 0.0F},      {725.0F, 5.0F},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Written);
    EXPECT_FLOAT_EQ(WrapAngle(c.Written), c.Stored);
    TCubeView view;
    view.SetRotationAngleX(c.Written);
    view.SetRotationAngleY(c.Written);
    view.SetRotationAngleZ(c.Written);
    EXPECT_FLOAT_EQ(view.RotationAngleX(), c.Stored);
    EXPECT_FLOAT_EQ(view.RotationAngleY(), c.Stored);
    EXPECT_FLOAT_EQ(view.RotationAngleZ(), c.Stored);
  }
  const float tiny = WrapAngle(-1e-6F);
  EXPECT_GE(tiny, 0.0F);
  EXPECT_LT(tiny, 360.0F);

  TCubeView view;
  const QQuaternion before = view.Orientation();
  view.SetRotationAngleX(std::numeric_limits<float>::quiet_NaN());
  view.SetRotationAngleY(std::numeric_limits<float>::infinity());
  EXPECT_EQ(view.RotationAngleX(), 90.0F);
  EXPECT_EQ(view.RotationAngleY(), 90.0F);
  EXPECT_TRUE(SameOrientation(view.Orientation(), before));
}

TEST(SceneCamera, SitsLiftedInFrontOfTheCube) {
  ExpectNear(CameraPosition(), QVector3D(0.0F, -6.8404F, -18.7939F), "camera");
}

// Every corner of the cube shows inside the view, whatever its shape and the
// cube's orientation: a view taller than wide (a half of the side-by-side
// view) widens its angle of view; a wide one keeps the 45 degrees upright.
TEST(SceneCamera, TheCubeFitsViewsOfAnyShape) {
  std::vector<TCubeView> views(3);
  views[1].SetRotationAngleX(130.0F);
  views[2].SetRotationAngleY(45.0F);
  views[2].SetRotationAngleZ(35.0F);
  for (const QSize size : {QSize(400, 300), QSize(300, 400), QSize(240, 450), QSize(150, 600), QSize(900, 150)})
    for (const TCubeView& view : views)
      for (int face = 0; face < FaceCountOfCube; ++face)
        for (const QPointF corner : {QPointF(0, 0), QPointF(400, 0), QPointF(0, 400), QPointF(400, 400)}) {
          const auto shown = SurfaceToViewport(view, face, corner, size);
          ASSERT_TRUE(shown);
          EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(*shown))
              << size.width() << "x" << size.height() << ": face " << face << " corner at " << shown->x() << ", "
              << shown->y();
        }
  // A wide view is drawn as before: 45 degrees from top to bottom.
  const QPointF top = *SurfaceToViewport(views[0], 2, {200, 0}, {900, 300});
  const QPointF wideTop = *SurfaceToViewport(views[0], 2, {200, 0}, {400, 300});
  EXPECT_NEAR(top.y(), wideTop.y(), 0.01);
}

TEST(ScenePicking, CentreRayHitsFace2AboveItsMiddle) {
  const TCubeView view;
  const auto hit = PickFace(view, QPointF(200, 150), ViewportSize);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Face, 2);
  EXPECT_NEAR(hit->X, 200.0F, 0.01F);
  EXPECT_NEAR(hit->Y, 127.2F, 0.1F);
}

TEST(ScenePicking, MissesOutsideTheCube) {
  const TCubeView view;
  for (const QPointF point : {QPointF(0, 0), QPointF(399, 299), QPointF(5, 150), QPointF(200, 295)})
    EXPECT_FALSE(PickFace(view, point, ViewportSize)) << point.x() << ", " << point.y();
  EXPECT_FALSE(PickFace(view, QPointF(0, 0), QSize(0, 0)));
}

// Every surface point of every face turned towards the camera is found again
// where it is drawn, near the corners too; faces turned away are never hit.
TEST(ScenePicking, FindsTheSurfacePointWhereItIsDrawn) {
  std::vector<TCubeView> views(3);
  views[1].SetRotationAngleX(130.0F);
  views[1].SetRotationAngleY(20.0F);
  views[2].SetRotationAngleZ(37.0F);
  views[2].SetRotationAngleY(300.0F);
  const QPointF points[] = {{1, 1}, {200, 200}, {399, 1}, {25, 380}, {399, 399}};
  for (std::size_t v = 0; v < views.size(); ++v) {
    for (int face = 0; face < FaceCountOfCube; ++face) {
      const QVector3D centre = views[v].Matrix().map(SurfaceInCube(face, {200, 200}));
      if (QVector3D::dotProduct(NormalInScene(views[v], face), centre - CameraPosition()) >= -0.5F) continue;
      for (const QPointF& point : points) {
        SCOPED_TRACE(::testing::Message()
                     << "view " << v << " face " << face << " point " << point.x() << ", " << point.y());
        const auto pixel = SurfaceToViewport(views[v], face, point, ViewportSize);
        ASSERT_TRUE(pixel);
        const auto hit = PickFace(views[v], *pixel, ViewportSize);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->Face, face);
        EXPECT_NEAR(hit->X, point.x(), 0.05);
        EXPECT_NEAR(hit->Y, point.y(), 0.05);
      }
    }
  }
}

TEST(SceneGeometry, VerticesMatchTheSurfaceAndWindCounterClockwiseFromTheFront) {
  const auto vertices = CubeVertices();
  for (int face = 0; face < FaceCountOfCube; ++face) {
    for (int i = 0; i < VerticesPerFace; ++i) {
      const TCubeVertex& vertex = vertices[static_cast<std::size_t>(face * VerticesPerFace + i)];
      const QPointF surface(vertex.TexCoord[0] * SurfaceSize, vertex.TexCoord[1] * SurfaceSize);
      ExpectNear(QVector3D(vertex.Position[0], vertex.Position[1], vertex.Position[2]),
                 SurfaceInCube(face, surface), "position against texture coordinate");
    }
  }

  // A face's triangles show counter-clockwise (GL's front) exactly when the
  // face is turned towards the camera, so culling back faces keeps the right ones.
  TCubeView turned;
  turned.SetRotationAngleX(200.0F);
  turned.SetRotationAngleZ(45.0F);
  for (const TCubeView& view : {TCubeView(), turned}) {
    const QMatrix4x4 toClip = ProjectionMatrix(ViewportSize) * ViewMatrix() * view.Matrix();
    for (int face = 0; face < FaceCountOfCube; ++face) {
      const QVector3D centre = view.Matrix().map(SurfaceInCube(face, {200, 200}));
      const float facing = QVector3D::dotProduct(NormalInScene(view, face), centre - CameraPosition());
      if (std::abs(facing) < 0.5F) continue;  // seen edge-on
      for (int triangle = 0; triangle < 2; ++triangle) {
        QPointF ndc[3];
        for (int corner = 0; corner < 3; ++corner) {
          const auto& position =
              vertices[static_cast<std::size_t>(face * VerticesPerFace + triangle * 3 + corner)].Position;
          const QVector3D mapped = toClip.map(QVector3D(position[0], position[1], position[2]));
          ndc[corner] = QPointF(mapped.x(), mapped.y());
        }
        const double area = (ndc[1].x() - ndc[0].x()) * (ndc[2].y() - ndc[0].y()) -
                            (ndc[2].x() - ndc[0].x()) * (ndc[1].y() - ndc[0].y());
        EXPECT_EQ(area > 0.0, facing < 0.0F) << "face " << face << " triangle " << triangle;
      }
    }
  }
}

// A screen turn spread over the three angle setters follows the pointer in
// any orientation: many small steps to the right bring the front-most point
// of the cube to the right, steps down bring it down, and the turn equals
// the one about the screen's axis.
TEST(SceneDragTurn, TheCubeFollowsThePointerInAnyOrientation) {
  struct TCase {
    const char* Name;
    float AngleX, AngleY, AngleZ;
  };
  const TCase orientations[] = {
      {"built", 90, 90, 90},
      {"turned about x", 150, 90, 90},
      {"turned about all", 20, 300, 45},
      {"upside down", 270, 90, 90}};
  const std::pair<QPointF, QVector3D> drags[] = {
      // 45 degrees as 90 steps of half a degree; eye axes: y up, x right.
      {{0.5, 0}, {0, 1, 0}},
      {{0, 0.5}, {1, 0, 0}},
      {{-0.5, 0}, {0, -1, 0}},
  };
  for (const TCase& c : orientations) {
    for (const auto& [step, eyeAxis] : drags) {
      SCOPED_TRACE(c.Name);
      TCubeView view;
      view.SetRotationAngleX(c.AngleX);
      view.SetRotationAngleY(c.AngleY);
      view.SetRotationAngleZ(c.AngleZ);
      const QQuaternion before = view.Orientation();
      for (int i = 0; i < 90; ++i) {
        const QVector3D turn = ScreenTurnInCubeAxes(view, static_cast<float>(step.x()), static_cast<float>(step.y()));
        view.SetRotationAngleX(WrapAngle(view.RotationAngleX() + turn.x()));
        view.SetRotationAngleY(WrapAngle(view.RotationAngleY() + turn.y()));
        view.SetRotationAngleZ(WrapAngle(view.RotationAngleZ() + turn.z()));
      }
      const QVector3D axisInScene = ViewMatrix().inverted().mapVector(eyeAxis);
      const QQuaternion expected = QQuaternion::fromAxisAndAngle(axisInScene, 45.0F) * before;
      EXPECT_LT(std::abs(std::abs(QQuaternion::dotProduct(view.Orientation(), expected)) - 1.0F), 1e-3F)
          << "drag step " << step.x() << ", " << step.y();
    }
  }
}

TEST(SceneZoom, TheWheelMovesTheCameraWithinItsRange) {
  struct TCase {
    float From;
    int Delta;
    float To;
  };
  const TCase cases[] = {
      {20.0F, 0, 20.0F},
      {20.0F, 120, 20.0F / 1.1F},
      {20.0F, -120, 22.0F},
      {20.0F, 60, 20.0F / std::sqrt(1.1F)},
      {10.5F, 240, NearestCameraDistance},
      {39.0F, -120, FarthestCameraDistance},
  };
  for (const TCase& c : cases)
    EXPECT_NEAR(ZoomedCameraDistance(c.From, c.Delta), c.To, 1e-4F) << c.From << " by " << c.Delta;

  // Nearer, the same point of the cube shows farther from the centre.
  TCubeView view;
  const auto corner = [&view](float aDistance) {
    return *SurfaceToViewport(view, 2, {20, 20}, ViewportSize, aDistance) - QPointF(200, 150);
  };
  EXPECT_GT(corner(NearestCameraDistance).manhattanLength(), corner(CameraDistance).manhattanLength());
  const auto hit =
      PickFace(view, QPointF(200, 150) + corner(NearestCameraDistance), ViewportSize, NearestCameraDistance);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Face, 2);
  EXPECT_NEAR(hit->X, 20.0F, 0.5F);
  EXPECT_NEAR(hit->Y, 20.0F, 0.5F);
}

// A click's cell is the cell tree's face picking at the pixel of the click,
// point for point over every face, the rims included.
TEST(SceneCellPicking, CellAtSurfaceIsTheTreesFacePicking) {
  const TCubeLife cube(1);
  const TRect bounds{0, 0, FacePictureSize, FacePictureSize};
  const float points[] = {0.0F, 25.0F / 64.0F, 75.0F / 64.0F, 99.609375F, 100.0F, 199.9F, 200.0F, 312.3F,
                          399.0F, 400.0F - 25.0F / 64.0F, 399.8F, 400.0F, -0.2F, -1.0F};
  for (int face = -1; face <= FaceCountOfCube; ++face)
    for (const float x : points)
      for (const float y : points) {
        const TCubeCell* expected = cube.MouseToFaceCell(face, SurfaceToPixel(x), SurfaceToPixel(y), bounds);
        const auto cell = CellAtSurface(4, face, x, y);
        ASSERT_EQ(cell.has_value(), expected != nullptr) << face << ": " << x << ", " << y;
        if (!cell) continue;
        EXPECT_EQ(*cell, AddressOfCell(expected->Face(), expected->Panel(), expected->Cell()))
            << face << ": " << x << ", " << y;
      }
}

// Other sizes are drawn from a texel a cell: the cell picked is the one
// whose square holds the surface point, to far below a cell at size 1024.
TEST(SceneCellPicking, AtOtherSizesTheCellIsTheOneDrawnAtThePoint) {
  for (const int size : {6, 16, 100, 256, 1024}) {
    const double cell = static_cast<double>(SurfaceSize) / size;
    for (const int index : {0, 1, size / 2 - 1, size / 2, size - 1})
      for (const double within : {0.02, 0.5, 0.98}) {
        const auto x = static_cast<float>((index + within) * cell);
        const auto y = static_cast<float>((size - 1 - index + within) * cell);
        const auto picked = CellAtSurface(size, 3, x, y);
        ASSERT_TRUE(picked) << size << ": " << x << ", " << y;
        EXPECT_EQ(*picked, (TCellAddress{3, size - 1 - index, index})) << size << ": " << x << ", " << y;
      }
    EXPECT_FALSE(CellAtSurface(size, 3, 400.0F, 10.0F));
    EXPECT_FALSE(CellAtSurface(size, 3, -1.0F, 10.0F));
  }
  EXPECT_FALSE(CellAtSurface(7, 3, 10.0F, 10.0F)) << "no cube of that size";
}

TEST(SceneZoom, LargerCubesLetTheCameraNearerAndItStaysOutsideTheCube) {
  struct TCase {
    int Size;
    float Nearest;
  };
  // Some sixteen cells across the view face-on, NearestCameraDistance at most.
  const TCase cases[] = {{4, 10.0F}, {16, 10.0F}, {32, 8.83F}, {64, 6.41F}, {256, 4.60F}, {1024, 4.151F}};
  for (const TCase& c : cases) EXPECT_NEAR(NearestCameraDistanceFor(c.Size), c.Nearest, 0.01F) << c.Size;
  EXPECT_NEAR(ZoomedCameraDistance(4.8F, 120, NearestCameraDistanceFor(1024)), 4.8F / 1.1F, 1e-5F);
  EXPECT_EQ(ZoomedCameraDistance(4.2F, 120, NearestCameraDistanceFor(1024)), NearestCameraDistanceFor(1024));

  // Whatever the orientation, the camera keeps its margin along its line of
  // sight and the near plane lies in front of the whole cube; far off it is
  // the camera asked for, as the cube of size 4 always has it.
  std::mt19937 random(5);
  std::uniform_real_distribution<float> angle(0.0F, 360.0F);
  for (int run = 0; run < 200; ++run) {
    TCubeView view;
    view.SetRotationAngleX(angle(random));
    view.SetRotationAngleY(angle(random));
    view.SetRotationAngleZ(angle(random));
    const TCamera near = CameraFor(view, NearestCameraDistanceFor(1024));
    EXPECT_GE(near.Gap, CameraMargin - 1e-4F) << run;
    EXPECT_GE(near.Distance, NearestCameraDistanceFor(1024));
    const QVector3D camera = view.Orientation().conjugated().rotatedVector(CameraPosition(near.Distance));
    const float outside = std::max({std::abs(camera.x()), std::abs(camera.y()), std::abs(camera.z())}) - PlaneHalfSize;
    EXPECT_GT(outside, 0.0F) << run;
    EXPECT_LE(near.Near, outside) << run;
    const TCamera far = CameraFor(view, NearestCameraDistance);
    EXPECT_EQ(far.Distance, NearestCameraDistance);
    EXPECT_EQ(far.Near, 1.0F);
    EXPECT_EQ(DragScale(view, NearestCameraDistance), 1.0F) << "drags of the cube of size 4 keep their speed";
    EXPECT_LT(DragScale(view, NearestCameraDistanceFor(1024)), 0.1F);
  }
}

}  // namespace
}  // namespace tevix
