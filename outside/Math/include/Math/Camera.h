#pragma once
// The camera base: a view transform and a projection built from a viewing rectangle.
//
// View space is left-handed: the view rotation's columns are the camera's side, up and view
// axes, and a world point P has camera coordinates x = side . (P - position),
// y = up . (P - position), z = view . (P - position); points map as p' = p x R + t.
//
// Projection: clip = (x, y, z, 1) x P, depth 0 at the near plane and 1 at the far plane. The
// field of view is horizontal. A perspective camera's viewing rectangle lies on the near plane:
// right = near * tan(fov / 2), left = -right, top = right / aspect, bottom = -top. An orthographic
// camera's rectangle is the one SetProjection (six floats) gave, and a change of near, far,
// aspect, field of view, zoom or type keeps it. GetLeft ... GetRight are the rectangle times the
// zoom, and the projection matrix is built from exactly those zoomed values.
//
// Values that make no projection (aspect or zoom 0 or less, far not beyond near, for a perspective
// camera a near plane of 0 or less or a field of view outside (0, 180) degrees, a rectangle of no
// width or height, or values so large that the matrix overflows) are stored as given, but the
// matrix, and a perspective camera's rectangle, keep their last good values: a script cannot leave
// a NaN projection behind.
//
// The overridable operations, in slot order:
//   0 ~CCamera            7 GetView               14 SetNearPlane    21 GetAspectRatio   28 GetFrustumPlanes
//   1 SetViewMatrix       8 GetSide               15 SetFarPlane     22 GetFov
//   2 GetViewMatrix       9 GetUp                 16 SetAspectRatio  23 GetZoom
//   3 GetProjectionMatrix 10 SetProjectionType    17 SetFov          24 GetTop
//   4 SetPosition         11 GetProjectionType    18 SetZoom         25 GetBottom
//   5 GetPosition         12 SetProjection (six)  19 GetNearPlane    26 GetLeft
//   6 LookAt              13 SetProjection (four) 20 GetFarPlane     27 GetRight
#include <cstdint>
#include <optional>

#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Math/Projection.h"
#include "Math/Transform.h"

namespace Varnoth::Math {

enum ProjectionType : int32_t {
  Conic = 0,  // perspective
  Ortho = 1,  // any value but Conic projects orthographically
};

class CCamera {
public:
  // Aspect 1.3333334, zoom 1, field of view 90 degrees, near 1, far 2000, perspective, at the
  // origin looking along +z with +y up.
  CCamera();
  CCamera(const CCamera&) = default;
  CCamera& operator=(const CCamera&) = default;

  /* 0 */ virtual ~CCamera() = default;
  /* 1 */ virtual void SetViewMatrix(const CTransformf& view);
  /* 2 */ virtual const CTransformf& GetViewMatrix() const;
  /* 3 */ virtual const CMatrix4f& GetProjectionMatrix() const;
  // Moves the camera, keeping its axes.
  /* 4 */ virtual void SetPosition(const CPoint3f& position);
  /* 5 */ virtual CPoint3f GetPosition() const;
  // view = normalised (target - eye), side = normalised (up x view), up' = view x side. An eye on
  // the target, or an up along the view, changes nothing.
  /* 6 */ virtual void LookAt(const CPoint3f& eye, const CPoint3f& target, const CPoint3f& up);
  /* 7 */ virtual CPoint3f GetView() const;
  /* 8 */ virtual CPoint3f GetSide() const;
  /* 9 */ virtual CPoint3f GetUp() const;
  /* 10 */ virtual void SetProjectionType(ProjectionType type);
  /* 11 */ virtual ProjectionType GetProjectionType() const;
  // Six floats: the viewing rectangle (before the zoom) and the near and far planes, as a viewport
  // sets its orthographic view with -h/2, h/2, -v/2, v/2. On a perspective camera the rectangle
  // lies on the near plane, so the field of view and the aspect follow from its size; an
  // off-centre rectangle stays until the next change that rebuilds the rectangle.
  /* 12 */ virtual void SetProjection(float left, float right, float bottom, float top, float nearPlane, float farPlane);
  // Four floats: the field of view in degrees, the aspect (width / height), near and far.
  /* 13 */ virtual void SetProjection(float fovDegrees, float aspectRatio, float nearPlane, float farPlane);
  /* 14 */ virtual void SetNearPlane(float nearPlane);
  /* 15 */ virtual void SetFarPlane(float farPlane);
  /* 16 */ virtual void SetAspectRatio(float aspectRatio);
  // Degrees in, radians kept (x 0.017453292); GetFov gives degrees back (x 57.29578).
  /* 17 */ virtual void SetFov(float degrees);
  /* 18 */ virtual void SetZoom(float zoom);
  /* 19 */ virtual float GetNearPlane() const;
  /* 20 */ virtual float GetFarPlane() const;
  /* 21 */ virtual float GetAspectRatio() const;
  /* 22 */ virtual float GetFov() const;
  /* 23 */ virtual float GetZoom() const;
  /* 24 */ virtual float GetTop() const;
  /* 25 */ virtual float GetBottom() const;
  /* 26 */ virtual float GetLeft() const;
  /* 27 */ virtual float GetRight() const;
  // The first count (at most six) planes (a, b, c, d) of the frustum of the clip matrix given:
  // left, right, top, bottom, near, far, each facing out (a x + b y + c z + d > 0 outside), not
  // normalised. Points are rows, so clip x, y, z, w take the matrix's columns as coefficients.
  /* 28 */ virtual void GetFrustumPlanes(const CMatrix4f& clip, int32_t count, CPoint4f* planes) const;

  // A perspective camera's rectangle follows the field of view, aspect and near plane again; an
  // orthographic camera keeps its rectangle. Either way the matrix is rebuilt.
  void SyncViewingRectWithProjection();
  // Builds the matrix from the zoomed rectangle and the depth range, when they make a projection.
  void UpdateProjectionMatrix();

protected:
  // The view transform of a camera at position with these axes as its rotation's columns and the
  // translation (-position . side, -position . up, -position . view). The axes are used as given.
  static CTransformf MakeViewTransform(const CPoint3f& side, const CPoint3f& up, const CPoint3f& view,
                                       const CPoint3f& position);

private:
  std::optional<CMatrix4f> ProjectionOf(const CViewWindow& rectangle) const;

  float m_aspectRatio = 1.3333334f;
  float m_zoom = 1.0f;
  float m_fov = 1.5707964f;  // radians
  float m_nearPlane = 1.0f;
  float m_farPlane = 2000.0f;
  float m_left = -1.0f;
  float m_right = 1.0f;
  float m_top = 1.0f;
  float m_bottom = -1.0f;
  ProjectionType m_projectionType = Conic;
  CTransformf m_view = CTransformf::Identity();
  CMatrix4f m_projection;
};

}  // namespace Varnoth::Math
