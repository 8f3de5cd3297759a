// The camera's projection: the viewing rectangle, the depth range and the matrix built from them.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "Math/Camera.h"
#include "Math/PointOps.h"

namespace Varnoth::Math {

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr int32_t kFrustumPlaneCount = 6;

bool AllFinite(const CMatrix4f& matrix) {
  for (const auto& row : matrix.m)
    for (float value : row)
      if (!std::isfinite(value)) return false;
  return true;
}

}  // namespace

// A perspective rectangle is only taken together with the matrix it makes, so that the rectangle
// and the matrix always agree.
void CCamera::SyncViewingRectWithProjection() {
  if (m_projectionType != Conic) {
    UpdateProjectionMatrix();
    return;
  }
  const float right = m_nearPlane * std::tan(m_fov / 2);
  const float top = right / m_aspectRatio;
  const CViewWindow rectangle{-right, right, -top, top, m_nearPlane, m_farPlane};
  if (const std::optional<CMatrix4f> projection = ProjectionOf(rectangle)) {
    m_left = rectangle.left;
    m_right = rectangle.right;
    m_bottom = rectangle.bottom;
    m_top = rectangle.top;
    m_projection = *projection;
  }
}

void CCamera::UpdateProjectionMatrix() {
  if (const std::optional<CMatrix4f> projection = ProjectionOf({m_left, m_right, m_bottom, m_top, m_nearPlane, m_farPlane}))
    m_projection = *projection;
}

// Nothing when the values make no projection. Written so that a NaN anywhere fails.
std::optional<CMatrix4f> CCamera::ProjectionOf(const CViewWindow& rectangle) const {
  if (!(m_aspectRatio > 0 && m_zoom > 0 && m_farPlane > m_nearPlane)) return std::nullopt;
  const bool perspective = m_projectionType == Conic;
  if (perspective && !(m_nearPlane > 0 && m_fov > 0 && m_fov < std::numbers::pi_v<float>)) return std::nullopt;
  const CViewWindow zoomed{rectangle.left * m_zoom, rectangle.right * m_zoom, rectangle.bottom * m_zoom,
                           rectangle.top * m_zoom, rectangle.nearPlane, rectangle.farPlane};
  const CMatrix4f projection = perspective ? PerspectiveMatrix(zoomed) : OrthographicMatrix(zoomed);
  // A rectangle of no width or height divides by zero here, as do values that overflow.
  if (!AllFinite(projection)) return std::nullopt;
  return projection;
}

const CMatrix4f& CCamera::GetProjectionMatrix() const { return m_projection; }

void CCamera::SetProjectionType(ProjectionType type) {
  m_projectionType = type;
  SyncViewingRectWithProjection();
}

ProjectionType CCamera::GetProjectionType() const { return m_projectionType; }

void CCamera::SetProjection(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  m_left = left;
  m_right = right;
  m_bottom = bottom;
  m_top = top;
  m_nearPlane = nearPlane;
  m_farPlane = farPlane;
  const float width = right - left, height = top - bottom;
  if (m_projectionType == Conic && nearPlane > 0 && width > 0 && height > 0) {
    m_fov = 2 * std::atan(width / 2 / nearPlane);
    m_aspectRatio = width / height;
  }
  UpdateProjectionMatrix();
}

void CCamera::SetProjection(float fovDegrees, float aspectRatio, float nearPlane, float farPlane) {
  m_fov = fovDegrees * kRadiansPerDegree;
  m_aspectRatio = aspectRatio;
  m_nearPlane = nearPlane;
  m_farPlane = farPlane;
  SyncViewingRectWithProjection();
}

void CCamera::SetNearPlane(float nearPlane) {
  m_nearPlane = nearPlane;
  SyncViewingRectWithProjection();
}

void CCamera::SetFarPlane(float farPlane) {
  m_farPlane = farPlane;
  SyncViewingRectWithProjection();
}

void CCamera::SetAspectRatio(float aspectRatio) {
  m_aspectRatio = aspectRatio;
  SyncViewingRectWithProjection();
}

void CCamera::SetFov(float degrees) {
  m_fov = degrees * kRadiansPerDegree;
  SyncViewingRectWithProjection();
}

void CCamera::SetZoom(float zoom) {
  m_zoom = zoom;
  SyncViewingRectWithProjection();
}

float CCamera::GetNearPlane() const { return m_nearPlane; }
float CCamera::GetFarPlane() const { return m_farPlane; }
float CCamera::GetAspectRatio() const { return m_aspectRatio; }
float CCamera::GetFov() const { return m_fov * kDegreesPerRadian; }
float CCamera::GetZoom() const { return m_zoom; }
float CCamera::GetTop() const { return m_top * m_zoom; }
float CCamera::GetBottom() const { return m_bottom * m_zoom; }
float CCamera::GetLeft() const { return m_left * m_zoom; }
float CCamera::GetRight() const { return m_right * m_zoom; }

// Inside the frustum -w <= x <= w, -w <= y <= w and 0 <= z <= w; each plane is the difference
// that turns positive outside one of those bounds.
void CCamera::GetFrustumPlanes(const CMatrix4f& clip, int32_t count, CPoint4f* planes) const {
  if (planes == nullptr) return;
  auto coefficients = [&](int j) { return CPoint4f{clip.m[0][j], clip.m[1][j], clip.m[2][j], clip.m[3][j]}; };
  const CPoint4f x = coefficients(0), y = coefficients(1), z = coefficients(2), w = coefficients(3);
  const CPoint4f all[kFrustumPlaneCount] = {-(x + w), x - w, y - w, -(y + w), -z, z - w};
  std::copy_n(all, std::clamp(count, 0, kFrustumPlaneCount), planes);
}

}  // namespace Varnoth::Math
