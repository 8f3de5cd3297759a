/*
 * Copies a mesh into an Embree scene that is committed once, in the constructor. Face indices are
 * checked before Embree sees them, then the scene is made, given its geometry and committed, with
 * Embree's error state read after making and after committing. The pointers kept for reading
 * corners back lead into the geometry's own buffers, so they hold as long as the scene does.
 */
#include "Colliders/CollisionModel.h"

#include <algorithm>

#include "Device.h"
#include "ErrorHandler.h"
#include "HitFilters.h"

namespace Varnoth::Colliders {

CCollisionModel::CCollisionModel(const CMeshArrays& mesh) : m_device(SharedDevice()) {
  if (FirstFaceOutOfRange(mesh)) Raise("Colliders: a face names a vertex past the vertex count");
  // The deleter comes in with the pointer; until here the member holds null for both.
  m_scene = {rtcNewScene(m_device.get()), rtcReleaseScene};
  CheckDevice(m_device.get(), "making a scene");
  // A mesh without faces still gets a committed scene, just an empty one that no ray can touch.
  if (mesh.FaceCount() > 0) AttachTriangles(mesh);
  rtcCommitScene(m_scene.get());
  CheckDevice(m_device.get(), "building a collision model");
}

// The vertices are copied into buffers Embree allocates: it reads past the last vertex.
void CCollisionModel::AttachTriangles(const CMeshArrays& mesh) {
  RTCGeometry geometry = rtcNewGeometry(m_device.get(), RTC_GEOMETRY_TYPE_TRIANGLE);
  auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                               3 * sizeof(float), mesh.VertexCount()));
  auto* triangles = static_cast<std::uint32_t*>(rtcSetNewGeometryBuffer(
      geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(std::uint32_t), mesh.FaceCount()));
  // Nothing owns the geometry yet, so it is released by hand before raising; Embree's own error is
  // reported first when there is one.
  if (vertices == nullptr || triangles == nullptr) {
    rtcReleaseGeometry(geometry);
    CheckDevice(m_device.get(), "allocating a collision model");
    Raise("Colliders: no room for a collision model");
  }
  // Floats past the last whole vertex are left out: 10 floats make 3 vertices, so 9 are copied.
  std::copy(mesh.positions.begin(), mesh.positions.begin() + 3 * mesh.VertexCount(), vertices);
  for (std::size_t face = 0; face < mesh.FaceCount(); ++face) {
    const std::uint32_t* corners = &mesh.triangles[3 * face];
    // A face with mesh corners (4, 5, 6) is stored as (6, 5, 4).
    triangles[3 * face] = corners[2];
    triangles[3 * face + 1] = corners[1];
    triangles[3 * face + 2] = corners[0];
  }
  // Culling and recording are the ray collider's filters, given per run.
  rtcSetGeometryIntersectFilterFunction(geometry, RunFilter);
  rtcSetGeometryOccludedFilterFunction(geometry, RunFilter);
  rtcCommitGeometry(geometry);
  rtcAttachGeometry(m_scene.get(), geometry);
  // The scene took its own reference when the geometry was attached, so the buffers outlive this
  // release.
  rtcReleaseGeometry(geometry);
  m_vertices = vertices;
  m_triangles = triangles;
  m_faceCount = mesh.FaceCount();
}

}  // namespace Varnoth::Colliders
