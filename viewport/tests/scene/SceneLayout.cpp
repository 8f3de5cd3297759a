/*
 * Projects the scene's parts into pixel positions once, at construction, and then answers how near
 * a given pixel lies to them. Sprites are tested as squares, axes and box edges as segments, and
 * grid lines by one coordinate alone. Visibility is the exception: it is worked out at each call
 * by casting a ray at the ring. The layout keeps a reference to the camera, which must outlive it
 * and stay unchanged, or the stored positions and the live projections would no longer agree.
 */
#include "SceneLayout.h"

#include <algorithm>
#include <cmath>

#include "BruteForceRay.h"
#include "FaceColours.h"
#include "Math/PointOps.h"
#include "SceneContents.h"
#include "Shapes.h"

namespace Mirevo::SceneTesting {

using Varnoth::Math::CPoint2f;
using Varnoth::Math::CPoint3f;

namespace {

float DistanceToSegment(const CPoint2f& p, const CPoint2f& a, const CPoint2f& b) {
  using namespace Varnoth::Math;
  const CPoint2f d = b - a;
  const float length = Dot(d, d);
  // The divisor is the squared length, making t a fraction of the segment, clamped to its ends.
  // For a = (0, 0), b = (10, 0), p = (13, 4), t is 130 / 100, cut to 1, and the distance is 5. A
  // segment of no length is treated as its point a.
  const float t = length > 0 ? std::clamp(Dot(p - a, d) / length, 0.0f, 1.0f) : 0.0f;
  return Distance(p, a + d * t);
}

// The grid's cells are a quarter of the frame's tenth each way; its lines lie half a cell and then
// whole cells on each side of the frame's centre.
std::vector<float> GridLines(int size) {
  const float cell = static_cast<float>(size) / kGridCells * 0.25f;
  const float centre = static_cast<float>(size) / 2;
  std::vector<float> lines;
  // For a size of 800 the cell is 20 and the centre 400, giving 390 and 410, then 370 and 430, out
  // to 10 and 790. The next pair, -10 and 810, is computed but filtered out.
  for (float offset = cell / 2; offset < centre + cell; offset += cell) {
    for (float place : {centre - offset, centre + offset}) {
      if (place > -1 && place < static_cast<float>(size)) lines.push_back(place);
    }
  }
  // Lines were added in pairs from the centre outwards; callers get them in ascending order.
  std::sort(lines.begin(), lines.end());
  return lines;
}

bool NearAnyOf(const std::vector<CPixelSegment>& lines, const CPoint2f& pixel, float margin) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const CPixelSegment& line) { return DistanceToSegment(pixel, line.a, line.b) <= margin; });
}

bool NearAny(const std::vector<float>& places, float value, float margin) {
  return std::any_of(places.begin(), places.end(), [&](float place) { return std::abs(place - value) <= margin; });
}

}  // namespace

std::vector<std::pair<CPoint3f, CPoint3f>> BoxEdges() {
  const CPoint3f& lo = kBoxMin;
  const CPoint3f& hi = kBoxMax;
  const CPoint3f corners[8] = {{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z},
                               {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}};
  // Corner i + 4 is corner i moved from the low z face to the high one, so the pairs that differ
  // by 4 are the edges along z.
  const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {3, 7}, {2, 6}, {1, 5}};
  std::vector<std::pair<CPoint3f, CPoint3f>> made;
  for (const auto& edge : edges) made.emplace_back(corners[edge[0]], corners[edge[1]]);
  return made;
}

CSceneLayout::CSceneLayout(const CViewportCamera& camera, const CPixelRect& frame)
    : m_camera(camera), m_frame(frame), m_torus(TestMeshes::WithFaceColours(TestMeshes::MakeTorus(SceneTorus()))),
      m_gridColumns(GridLines(frame.width)), m_gridRows(GridLines(frame.height)) {
  // PixelOf reads the camera and the frame, both already set by the initialiser list.
  for (const CPoint3f& vertex : TestMeshes::MakeTorus(SceneTorus()).positions) m_sprites.push_back(PixelOf(vertex));
  for (const CAxis& axis : kAxes) m_axes.push_back(Project({0, 0, 0}, axis.end));
  for (const auto& [a, b] : BoxEdges()) m_boxEdges.push_back(Project(a, b));
}

CPoint2f CSceneLayout::PixelOf(const CPoint3f& world) const {
  CPoint2f screen;
  m_camera.GetProjectedPoint(world, screen);
  return PixelOfScreen(m_frame, screen);
}

CPixelSegment CSceneLayout::Project(const CPoint3f& a, const CPoint3f& b) const { return {PixelOf(a), PixelOf(b), a, b}; }

bool CSceneLayout::InSight(const CPoint3f& world) const {
  using namespace Varnoth::Math;
  CPoint3f origin, direction;
  CPoint2f screen;
  m_camera.GetProjectedPoint(world, screen);
  m_camera.CalcPixelRay(screen, origin, direction);
  // The ray runs through the point's own projection, so whatever it hits on the ring lies on the
  // same line of sight.
  const std::optional<TestMeshes::CRayHit> hit = TestMeshes::FirstHit(m_torus, origin, direction);
  if (!hit) return true;
  const float along = Dot(world - origin, direction) / Dot(direction, direction);
  // Both sides must count in multiples of the ray's direction, which is why along is divided by
  // its squared length. A tie counts as hidden, so a point exactly on the surface that is hit is
  // not in sight.
  return hit->distance > along;
}

bool CSceneLayout::NearSprite(const CPoint2f& pixel, float margin) const {
  // Measured on each axis separately, since a sprite covers a square: with a margin of 2, pixels
  // up to 10 away across and down are near.
  const float reach = kSpriteHalfSize + margin;
  return std::any_of(m_sprites.begin(), m_sprites.end(), [&](const CPoint2f& centre) {
    return std::abs(centre.x - pixel.x) <= reach && std::abs(centre.y - pixel.y) <= reach;
  });
}

bool CSceneLayout::NearLine(const CPoint2f& pixel, float margin) const {
  return NearAxis(pixel, margin) || NearAnyOf(m_boxEdges, pixel, margin);
}

bool CSceneLayout::NearAxis(const CPoint2f& pixel, float margin) const { return NearAnyOf(m_axes, pixel, margin); }

bool CSceneLayout::NearGridLine(const CPoint2f& pixel, float margin) const {
  return NearAny(m_gridColumns, pixel.x, margin) || NearHorizontalGridLine(pixel, margin);
}

bool CSceneLayout::NearHorizontalGridLine(const CPoint2f& pixel, float margin) const {
  return NearAny(m_gridRows, pixel.y, margin);
}

}  // namespace Mirevo::SceneTesting
