/*
 * Answers the render system's questions about one subset by asking the mesh: the material and the
 * index range come from the mesh's drawn subset, the vertex and index buffers from the buffer set
 * that its subsets share.
 */
#include "meshes/MeshSubsetClient.h"

#include <algorithm>

#include "meshes/MeshRenderBuffers.h"

namespace Varnoth::Voxadel {

Render::IMaterialResource* CMeshSubsetClient::GetMaterial() { return m_mesh.DrawnSubset(m_subset).material; }

Render::IMultiRenderBuffer* CMeshSubsetClient::GetVertexBuffer() { return m_mesh.m_buffers->GetVertexBuffer(); }

Render::IRenderBuffer* CMeshSubsetClient::GetIndexBuffer() { return m_mesh.m_buffers->GetIndexBuffer(); }

void CMeshSubsetClient::RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) {
  const CSimpleMesh::Subset& subset = m_mesh.DrawnSubset(m_subset);
  const ULong indices = m_mesh.GetNumIndices();
  const ULong vertices = m_mesh.GetNumVertices();
  // Cutting the start first keeps the subtraction below from wrapping: with 6 indices, a range of
  // 12 from 4 becomes 2 from 4, and a start of 9 leaves nothing to draw.
  const ULong first = std::min(subset.firstIndex, indices);
  const ULong count = std::min(subset.indexCount, indices - first);
  const ULong primitives = m_mesh.CountPrimitives(count);
  if (primitives == 0 || subset.baseVertex >= vertices) return;
  rasterizer->DrawIndexedPrimitive(m_mesh.GetPrimitiveType(), static_cast<Long>(subset.baseVertex), 0,
                                   vertices - subset.baseVertex, first, primitives);
}

}  // namespace Varnoth::Voxadel
