#pragma once
// Where the scene's parts land in a frame, worked out from the camera: the ring's vertices (its
// sprites), the axes, the box's edges and the screen grid's lines, so that a test can choose
// pixels that show one part alone and say what they must hold.
#include <optional>
#include <vector>

#include "Math/Point.h"
#include "Mirevo/ViewportCamera.h"
#include "SceneViews.h"
#include "TestMesh.h"

namespace Mirevo::SceneTesting {

struct CPixelSegment {
  Varnoth::Math::CPoint2f a;
  Varnoth::Math::CPoint2f b;
  Varnoth::Math::CPoint3f worldA;
  Varnoth::Math::CPoint3f worldB;
};

// The box's twelve edges, corner to corner.
std::vector<std::pair<Varnoth::Math::CPoint3f, Varnoth::Math::CPoint3f>> BoxEdges();

class CSceneLayout {
public:
  // The scene through the camera into `frame` (a viewport covering the whole frame, as the grid
  // takes it).
  CSceneLayout(const CViewportCamera& camera, const CPixelRect& frame);

  const TestMeshes::CTestMesh& Torus() const { return m_torus; }
  const CViewportCamera& Camera() const { return m_camera; }
  const CPixelRect& Frame() const { return m_frame; }

  Varnoth::Math::CPoint2f PixelOf(const Varnoth::Math::CPoint3f& world) const;
  // True when nothing of the ring lies between the eye and the point.
  bool InSight(const Varnoth::Math::CPoint3f& world) const;

  // Pixels within `margin` of a sprite's square, a line of the axes or the box, or a grid line.
  bool NearSprite(const Varnoth::Math::CPoint2f& pixel, float margin) const;
  bool NearLine(const Varnoth::Math::CPoint2f& pixel, float margin) const;
  bool NearAxis(const Varnoth::Math::CPoint2f& pixel, float margin) const;
  bool NearGridLine(const Varnoth::Math::CPoint2f& pixel, float margin) const;
  bool NearHorizontalGridLine(const Varnoth::Math::CPoint2f& pixel, float margin) const;
  bool NearAnyOverlay(const Varnoth::Math::CPoint2f& pixel, float margin) const {
    return NearSprite(pixel, margin) || NearLine(pixel, margin) || NearGridLine(pixel, margin);
  }

  // The grid's vertical lines' and horizontal lines' places across and down the frame, in pixels
  // whose centres have whole numbers.
  const std::vector<float>& GridColumns() const { return m_gridColumns; }
  const std::vector<float>& GridRows() const { return m_gridRows; }

private:
  CPixelSegment Project(const Varnoth::Math::CPoint3f& a, const Varnoth::Math::CPoint3f& b) const;

  const CViewportCamera& m_camera;
  CPixelRect m_frame;
  TestMeshes::CTestMesh m_torus;
  std::vector<Varnoth::Math::CPoint2f> m_sprites;
  std::vector<CPixelSegment> m_axes;
  std::vector<CPixelSegment> m_boxEdges;
  std::vector<float> m_gridColumns;
  std::vector<float> m_gridRows;
};

// Half the sprites' size in pixels.
inline constexpr float kSpriteHalfSize = 8.0f;

}  // namespace Mirevo::SceneTesting
