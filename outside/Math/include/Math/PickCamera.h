#pragma once
// What the viewport cameras share beyond the camera base: the hit tolerance, setting the view
// from three axes, moving points between world and camera space, moving the whole camera, the
// frustum's corners and planes in world space, the 2D segment test and the inverse view
// transform. Each calls the camera's overridable operations, so a derived camera's overrides are
// reached.
#include "Math/Camera.h"

namespace Varnoth::Math {

class CPickCamera : public CCamera {
public:
  // Hit tolerance in normalised screen units.
  void SetHitProjectedSize(float size) { m_hitProjectedSize = size; }
  float GetHitProjectedSize() const { return m_hitProjectedSize; }

  float GetWindowWidth() const { return GetRight() - GetLeft(); }
  float GetWindowHeight() const { return GetTop() - GetBottom(); }

  // The view rotation's columns become side, up and view, taken as they are (neither normalised
  // nor checked), and the translation follows so that the position stays where it was.
  void SetViewSideUp(const CPoint3f& view, const CPoint3f& side, const CPoint3f& up);

  // camera = world x R + t of the view transform.
  void TransformWorldToCam(const CPoint3f& world, CPoint3f& camera) const;
  // world = position + camera.x * side + camera.y * up + camera.z * view.
  void TransformCamToWorld(const CPoint3f& camera, CPoint3f& world) const;

  // Turns the camera's axes by the transform's rotation and moves its position through the
  // whole transform.
  void Transform(const CTransformf& transform);

  // Clip coordinates (x, y, z, w) of a world point: its camera coordinates times the projection.
  CPoint4f ProjectToClip(const CPoint3f& world) const;

  // Frustum corners in world space: the near rectangle (hw, hh), (-hw, hh), (-hw, -hh), (hw, -hh)
  // at the near plane, then the same scaled by far / near at the far plane, with hw and hh the
  // zoomed rectangle's half width and height (the far scaling is kept for both projection types).
  void CalcWorldspaceVerts(CPoint3f verts[8]) const;
  // Frustum planes in world space, in GetFrustumPlanes' order, of the view transform widened to
  // 4 x 4 times the projection matrix.
  void CalcWorldspacePlanes(CPoint4f planes[6]) const;

  // True when s lies strictly closer than the hit tolerance to the screen segment a-b (a segment
  // of no length is its point a).
  bool LineSegmentDistance(const CPoint2f& a, const CPoint2f& b, const CPoint2f& s) const;

  // The view transform inverted by the engine's one inverse rule (Math/Inverse.h).
  CTransformf GetInvViewMatrix() const;

private:
  float m_hitProjectedSize = 0.01f;
};

}  // namespace Varnoth::Math
