#pragma once
// What a drawn frame must show, worked out from the camera and the test mesh alone: the face a
// pick ray through a pixel's centre meets first is the face whose colour the pixel holds, and a
// pixel whose ray meets nothing holds the clear colour. Samples are kept only well inside a face
// (or well away from the mesh), where the rays a pixel and a half around the centre all agree, so
// that how the rasteriser treats face edges never decides a result.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "BruteForceRay.h"
#include "Math/Point.h"
#include "Mirevo/ViewportCamera.h"
#include "SceneViews.h"
#include "TestMesh.h"

namespace Mirevo::SceneTesting {

struct CRgb {
  int r = 0;
  int g = 0;
  int b = 0;

  bool operator==(const CRgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const CRgb& colour);
// Of a packed 0xAARRGGBB colour.
CRgb RgbOf(std::uint32_t argb);

// A frame read back or saved: RGBA bytes, the top row first.
struct CImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  CRgb At(int x, int y) const;
};

struct CFaceSample {
  int x = 0;
  int y = 0;
  std::optional<std::size_t> face;  // none: the ray meets nothing
  std::size_t frontFaces = 0;       // how many front faces lie along the ray
};

// Pixels every `stride` across the rectangle (and that `keep` accepts, when given) where the rays
// around the centre agree on what they meet.
std::vector<CFaceSample> SampleFaces(const CViewportCamera& camera, const CPixelRect& rect, const TestMeshes::CTestMesh& mesh,
                                     int stride, const std::function<bool(int, int)>& keep = {});

// The face a pixel's colour names; none for a colour of no face.
std::optional<std::size_t> FaceShown(const CImage& image, int x, int y);

// Where a bright spot on `background` is centred: the mean of the pixel positions within `radius`
// of `around`, each weighted by how far its colour lies from the background. None without any.
std::optional<Varnoth::Math::CPoint2f> SpotCentre(const CImage& image, const Varnoth::Math::CPoint2f& around, int radius,
                                                  const CRgb& background);

}  // namespace Mirevo::SceneTesting
