#pragma once
// A mesh made ready for rays: its own copy of the vertices and faces in an Embree scene built once.
// Face k is stored with its mesh corners 3k, 3k+1, 3k+2 reversed, so that a hit's (u, v) weigh
// mesh corners 3k+2, 3k+1 and 3k as (1 - u - v), u and v.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Colliders/MeshArrays.h"
#include "Math/Point.h"

struct RTCDeviceTy;
struct RTCSceneTy;

namespace Varnoth::Colliders {

class CCollisionModel {
public:
  // Raises when a face names a vertex past the vertex count (see FirstFaceOutOfRange) or Embree
  // cannot build the scene.
  explicit CCollisionModel(const CMeshArrays& mesh);
  CCollisionModel(const CCollisionModel&) = delete;
  CCollisionModel& operator=(const CCollisionModel&) = delete;

  std::size_t FaceCount() const { return m_faceCount; }
  // The corners of face k in stored order: mesh corners 3k+2, 3k+1, 3k.
  std::array<Math::CPoint3f, 3> StoredCorners(std::uint32_t face) const {
    const std::uint32_t* corners = m_triangles + 3 * std::size_t(face);
    return {Vertex(corners[0]), Vertex(corners[1]), Vertex(corners[2])};
  }
  RTCSceneTy* Scene() const { return m_scene.get(); }

private:
  Math::CPoint3f Vertex(std::uint32_t index) const {
    const float* p = m_vertices + 3 * std::size_t(index);
    return {p[0], p[1], p[2]};
  }
  void AttachTriangles(const CMeshArrays& mesh);

  std::shared_ptr<RTCDeviceTy> m_device;
  std::unique_ptr<RTCSceneTy, void (*)(RTCSceneTy*)> m_scene{nullptr, nullptr};
  // Embree's buffers, owned by the scene's geometry.
  const float* m_vertices = nullptr;
  const std::uint32_t* m_triangles = nullptr;
  std::size_t m_faceCount = 0;
};

}  // namespace Varnoth::Colliders
