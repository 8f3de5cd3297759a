/*
 * Fills a vertex and an index buffer once, in the constructor, and draws them with one indexed
 * call at each RenderPrimitives. A mesh given without indices gets them made up, so both kinds
 * take the same path. The primitive count comes from the index count at construction and is what
 * the draw call uses later. Sub-objects are kept as plain pointers, so whoever adds them must keep
 * them alive while this client is drawn.
 */
#include "MeshClient.h"

#include <cstring>
#include <numeric>
#include <utility>

namespace RenderTesting {

// Whole-number division drops an unfinished primitive: 7 indices make 2 triangles of a list, but 5
// of a strip or fan. The guards give 0 for too few indices, where the unsigned subtraction would
// wrap to a huge count.
ULong PrimitivesOf(ULong type, ULong indices) {
  switch (type) {
    case Render::ePointList: return indices;
    case Render::eLineList: return indices / 2;
    case Render::eLineStrip: return indices > 0 ? indices - 1 : 0;
    case Render::eTriangleList: return indices / 3;
    case Render::eTriangleStrip:
    case Render::eTriangleFan: return indices > 1 ? indices - 2 : 0;
    default: return 0;
  }
}

CMeshClient::CMeshClient(Render::IRenderSystem& render, ULong type, std::vector<SpaceVertex> vertices,
                         std::vector<std::uint16_t> indices)
    : CMeshClient(render, type, {16, {{Render::eUsagePosition, 0, Render::eFormatFloat3}, {Render::eUsageColor, 0, Render::eFormatColor}}},
                  vertices.data(), static_cast<ULong>(vertices.size()), std::move(indices)) {}

CMeshClient::CMeshClient(Render::IRenderSystem& render, ULong type, const Render::CRenderBufferLayout& layout, const void* vertices,
                         ULong vertexCount, std::vector<std::uint16_t> indices)
    : m_type(type), m_vertexCount(vertexCount) {
  using namespace Render;
  if (indices.empty()) {
    // The made-up indices are 16 bits wide, so they stay distinct only up to 65536 vertices.
    indices.resize(vertexCount);
    std::iota(indices.begin(), indices.end(), std::uint16_t{0});
  }
  m_primitives = PrimitivesOf(type, static_cast<ULong>(indices.size()));
  render.CreateRenderBuffer(m_vertices, m_vertexCount, layout, false, false, false);
  render.CreateRenderBuffer(m_indices, static_cast<ULong>(indices.size()), {2, {{eUsageIndex, 0, eFormatIndex16}}}, false, false,
                            false);
  // `vertices` must hold vertexCount times stride bytes: 160 for ten vertices of 16 bytes.
  std::memcpy(m_vertices->Lock(0, m_vertexCount), vertices, static_cast<std::size_t>(vertexCount) * layout.stride);
  m_vertices->Unlock();
  std::memcpy(m_indices->Lock(0, static_cast<ULong>(indices.size())), indices.data(), indices.size() * 2);
  m_indices->Unlock();
  render.CreateMultiRenderBuffer(m_streams);
  m_streams->SetStreamCount(1);
  m_streams->SetStream(0, m_vertices, 0, 0);
  m_streams->Finish();
}

void CMeshClient::AddSubObject(IRenderSystemClient* client, const Math::CTransformf* transform) {
  m_subObjects.push_back({client, transform != nullptr, transform != nullptr ? *transform : Math::CTransformf{}});
}

ULong CMeshClient::GetNumSubObjects(ICommon* camera) {
  camerasSeen.push_back(camera);
  return static_cast<ULong>(m_subObjects.size());
}

void CMeshClient::GetSubObject(ULong index, IRenderSystemClient*& client, Math::CTransformf& transform) {
  client = m_subObjects[index].client;
  if (m_subObjects[index].placed) transform = m_subObjects[index].transform;
}

void CMeshClient::RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) {
  rasterizer->DrawIndexedPrimitive(m_type, 0, 0, m_vertexCount, 0, m_primitives);
}

}  // namespace RenderTesting
