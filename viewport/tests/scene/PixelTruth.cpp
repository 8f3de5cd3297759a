/*
 * Casts rays through a grid of pixels against a test mesh to predict the face each one shows, and
 * reads faces and spots back out of images for comparison. SampleFaces builds one CSampling for
 * the whole run, and SampleAt asks it for nine rays per pixel, dropping pixels where they
 * disagree. The bounding ball is computed once up front, which spares rays far from the mesh the
 * search through its faces.
 */
#include "PixelTruth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "FaceColours.h"
#include "Math/PointOps.h"

namespace Mirevo::SceneTesting {

using Varnoth::Math::CPoint2f;
using Varnoth::Math::CPoint3f;

std::ostream& operator<<(std::ostream& out, const CRgb& colour) {
  return out << "(" << colour.r << ", " << colour.g << ", " << colour.b << ")";
}

CRgb RgbOf(std::uint32_t argb) {
  // The shift binds tighter than the mask, so 0xFFFFFF00 gives (255, 255, 0); alpha is dropped.
  return {static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF), static_cast<int>(argb & 0xFF)};
}

CRgb CImage::At(int x, int y) const {
  // Rows are packed without padding, four bytes a pixel: in an image 100 wide, pixel (3, 2) starts
  // at byte 812. The coordinates must lie inside the image, as nothing is checked here.
  const std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {pixel[0], pixel[1], pixel[2]};
}

namespace {

struct CMeeting {
  std::optional<std::size_t> face;
  std::size_t frontFaces = 0;
};

// A ball around the mesh: rays that pass it by meet nothing, without a look at each face.
struct CBounds {
  CPoint3f centre;
  float radius = 0;

  explicit CBounds(const TestMeshes::CTestMesh& mesh) {
    for (const CPoint3f& p : mesh.positions) centre += p;
    if (!mesh.positions.empty()) centre = centre / static_cast<float>(mesh.positions.size());
    for (const CPoint3f& p : mesh.positions) radius = std::max(radius, Varnoth::Math::Distance(p, centre));
  }

  bool Missed(const CPoint3f& origin, const CPoint3f& direction) const {
    using namespace Varnoth::Math;
    const CPoint3f toCentre = centre - origin;
    const float along = Dot(toCentre, direction) / Dot(direction, direction);
    // Clamping at 0 keeps the nearest point from falling behind the origin. An origin inside the
    // ball is therefore never counted as a miss.
    const CPoint3f nearest = origin + direction * std::max(along, 0.0f);
    // The slack over the radius absorbs rounding, so a grazing ray goes on to the exact face test
    // instead of being dropped.
    return Distance(nearest, centre) > radius * 1.001f + 1e-4f;
  }
};

struct CSampling {
  const CViewportCamera& camera;
  const CPixelRect& rect;
  const TestMeshes::CTestMesh& mesh;
  CBounds bounds;

  CMeeting Meet(float px, float py) const {
    CPoint3f origin, direction;
    camera.CalcPixelRay(ScreenOfPixel(rect, px, py), origin, direction);
    if (bounds.Missed(origin, direction)) return {};
    const std::vector<TestMeshes::CRayHit> hits = TestMeshes::FrontHits(mesh, origin, direction);
    if (hits.empty()) return {};
    // Takes the first hit as the face seen, which relies on FrontHits listing the nearest one
    // first.
    return {hits.front().face, hits.size()};
  }
};

// A pixel each way, diagonals too.
constexpr float kMargin = 1.0f;

std::optional<CFaceSample> SampleAt(const CSampling& sampling, int x, int y) {
  const CMeeting centre = sampling.Meet(static_cast<float>(x), static_cast<float>(y));
  for (float dx : {-kMargin, 0.0f, kMargin}) {
    for (float dy : {-kMargin, 0.0f, kMargin}) {
      if (dx == 0 && dy == 0) continue;
      // Two empty results compare equal, so a pixel whose nine rays all meet nothing is kept as
      // background. Only the face is compared; the front face count comes from the centre ray
      // alone.
      if (sampling.Meet(static_cast<float>(x) + dx, static_cast<float>(y) + dy).face != centre.face) return std::nullopt;
    }
  }
  return CFaceSample{x, y, centre.face, centre.frontFaces};
}

}  // namespace

std::vector<CFaceSample> SampleFaces(const CViewportCamera& camera, const CPixelRect& rect, const TestMeshes::CTestMesh& mesh,
                                     int stride, const std::function<bool(int, int)>& keep) {
  const CSampling sampling{camera, rect, mesh, CBounds(mesh)};
  std::vector<CFaceSample> samples;
  // Starts half a stride in, so a stride of 10 from 0 samples 5, 15, 25 and so on. The stride must
  // be positive or the loops would not advance.
  for (int y = rect.y + stride / 2; y < rect.y + rect.height; y += stride) {
    for (int x = rect.x + stride / 2; x < rect.x + rect.width; x += stride) {
      if (keep && !keep(x, y)) continue;
      if (auto sample = SampleAt(sampling, x, y)) samples.push_back(*sample);
    }
  }
  return samples;
}

std::optional<std::size_t> FaceShown(const CImage& image, int x, int y) {
  const CRgb colour = image.At(x, y);
  return TestMeshes::FaceOfColour(colour.r, colour.g, colour.b);
}

std::optional<CPoint2f> SpotCentre(const CImage& image, const CPoint2f& around, int radius, const CRgb& background) {
  double weight = 0, sumX = 0, sumY = 0;
  const int cx = static_cast<int>(std::lround(around.x)), cy = static_cast<int>(std::lround(around.y));
  for (int y = cy - radius; y <= cy + radius; ++y) {
    for (int x = cx - radius; x <= cx + radius; ++x) {
      if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
      const CRgb colour = image.At(x, y);
      // Pixels of the background colour weigh nothing. If x = 10 weighs 100 and x = 12 weighs 300,
      // the mean is 4600 / 400 = 11.5.
      const double w = std::abs(colour.r - background.r) + std::abs(colour.g - background.g) + std::abs(colour.b - background.b);
      weight += w;
      sumX += w * x;
      sumY += w * y;
    }
  }
  // Also the result when the whole window lies outside the image; it guards the division below.
  if (weight == 0) return std::nullopt;
  return CPoint2f{static_cast<float>(sumX / weight), static_cast<float>(sumY / weight)};
}

}  // namespace Mirevo::SceneTesting
