/*
 * Keeps a mesh as arrays of positions, colours, texture coordinates and indices in memory, and
 * turns them into one interleaved vertex stream and one index buffer for the render system.
 * Setters change the arrays alone. A static mesh reaches its buffers when FillRenderBuffers is
 * called and draws what was written then; a dynamic one rewrites them in each RenderPrimitives
 * call, after making new buffers if the arrays have outgrown them or the vertex layout has
 * changed. The layout and the vertex writer must agree on order and sizes.
 */
#include "Mirevo/SuperSimpleMesh.h"

#include <cstring>

#include "ErrorHandler.h"
#include "Render/IRenderSystem.h"
#include "Render/IRenderSystemRasterizer.h"
#include "meshes/RunningRenderSystem.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;
using Math::CPoint4f;

namespace {

constexpr ULong kPositionBytes3 = 12;
constexpr ULong kPositionBytes4 = 16;
constexpr ULong kColourBytes = 4;
constexpr ULong kTexCoordBytes = 12;
constexpr ULong kIndexBytes = 2;

const Render::CRenderBufferLayout kIndexLayout{kIndexBytes, {{Render::eUsageIndex, 0, Render::eFormatIndex16}}};

// Sizes are compared first, so the loop can index both element lists. Order counts too: the same
// elements in another order give a different layout.
bool SameLayout(const Render::CRenderBufferLayout& a, const Render::CRenderBufferLayout& b) {
  if (a.stride != b.stride || a.elements.size() != b.elements.size()) return false;
  for (std::size_t i = 0; i < a.elements.size(); ++i) {
    const Render::CRenderBufferElement &x = a.elements[i], &y = b.elements[i];
    if (x.usage != y.usage || x.usageIndex != y.usageIndex || x.format != y.format) return false;
  }
  return true;
}

// Returns the address just past the copied bytes, so that successive calls lay the parts of a
// vertex end to end.
std::uint8_t* Put(std::uint8_t* at, const void* value, std::size_t bytes) {
  std::memcpy(at, value, bytes);
  return at + bytes;
}

}  // namespace

void CSuperSimpleMesh::Init(bool dynamic, bool threeFloatPositions) {
  m_dynamic = dynamic;
  m_threeFloatPositions = threeFloatPositions;
}

// PrimitiveCount has no case for point lists and would count none, so the type is refused here.
void CSuperSimpleMesh::SetPrimitiveType(ULong type) {
  if (type == Render::ePointList) Raise("PointList not supported in SuperSimpleMesh");
  m_primitiveType = type;
}

// The colour and texture coordinate channels are resized along with the positions, because
// WriteVertices reads every channel at each vertex's index.
void CSuperSimpleMesh::SetNumVertices(ULong count) {
  m_positions.resize(count);
  for (std::vector<ULong>& channel : m_colours) channel.resize(count);
  for (std::vector<CPoint3f>& channel : m_texCoords) channel.resize(count);
}

void CSuperSimpleMesh::SetVertex(ULong index, const CPoint3f& position) {
  CheckPlace("vertex", index, m_positions.size());
  CPoint4f& stored = m_positions[index];
  // The stored w is kept, so a three-float write changes only the place of a vertex whose w was
  // set through the four-float overload.
  stored = {position.x, position.y, position.z, stored.w};
}

void CSuperSimpleMesh::SetVertex(ULong index, const CPoint4f& position) {
  CheckPlace("vertex", index, m_positions.size());
  m_positions[index] = position;
}

void CSuperSimpleMesh::GetVertex(ULong index, CPoint3f& position) const {
  CheckPlace("vertex", index, m_positions.size());
  const CPoint4f& stored = m_positions[index];
  position = {stored.x, stored.y, stored.z};
}

void CSuperSimpleMesh::SetNumIndices(ULong count) { m_indices.resize(count); }

void CSuperSimpleMesh::SetIndex(ULong index, Word vertex) {
  CheckPlace("index", index, m_indices.size());
  m_indices[index] = vertex;
}

Word CSuperSimpleMesh::GetIndex(ULong index) const {
  CheckPlace("index", index, m_indices.size());
  return m_indices[index];
}

// Channels added here get an entry for each existing vertex, with colour zero until set, so the
// order of this call and SetNumVertices does not matter.
void CSuperSimpleMesh::SetNumColorChannels(ULong count) {
  m_colours.resize(count);
  for (std::vector<ULong>& channel : m_colours) channel.resize(m_positions.size());
}

void CSuperSimpleMesh::SetColor(ULong channel, ULong vertex, ULong colour) {
  CheckPlace("colour channel", channel, m_colours.size());
  CheckPlace("vertex", vertex, m_colours[channel].size());
  m_colours[channel][vertex] = colour;
}

ULong CSuperSimpleMesh::GetColor(ULong channel, ULong vertex) const {
  CheckPlace("colour channel", channel, m_colours.size());
  CheckPlace("vertex", vertex, m_colours[channel].size());
  return m_colours[channel][vertex];
}

void CSuperSimpleMesh::SetNumTexCoordChannels(ULong count) {
  m_texCoords.resize(count);
  for (std::vector<CPoint3f>& channel : m_texCoords) channel.resize(m_positions.size());
}

void CSuperSimpleMesh::SetTexCoord(ULong channel, ULong vertex, const CPoint3f& coordinates) {
  CheckPlace("texture coordinate channel", channel, m_texCoords.size());
  CheckPlace("vertex", vertex, m_texCoords[channel].size());
  m_texCoords[channel][vertex] = coordinates;
}

CPoint3f CSuperSimpleMesh::GetTexCoord(ULong channel, ULong vertex) const {
  CheckPlace("texture coordinate channel", channel, m_texCoords.size());
  CheckPlace("vertex", vertex, m_texCoords[channel].size());
  return m_texCoords[channel][vertex];
}

// The index is unsigned, so one comparison covers both ends: a size of 4 admits 0 to 3, and an
// empty array admits nothing.
void CSuperSimpleMesh::CheckPlace(const char* array, ULong index, std::size_t size) {
  if (index >= size)
    Raise(Format("SuperSimpleMesh: %s %u lies past the %u it holds", array, index, static_cast<ULong>(size)));
}

void CSuperSimpleMesh::FillRenderBuffers() {
  if (m_positions.empty()) return;
  CreateBuffers();
  // A dynamic mesh only gets its buffers allocated here, since RenderPrimitives writes them before
  // each draw. For a static mesh this is the only write, so later changes to the arrays show after
  // another call.
  if (!m_dynamic) WriteBuffers();
  m_range = {0, GetNumVertices(), 0, GetNumIndices()};
}

// The arrays stay as they are. With no vertex buffer BuffersFitArrays fails, so a dynamic mesh
// makes new ones when next asked; a static mesh draws nothing until FillRenderBuffers runs again.
void CSuperSimpleMesh::Reset() {
  m_vertexBuffer = nullptr;
  m_streams = nullptr;
  m_indexBuffer = nullptr;
  m_vertexCapacity = 0;
  m_indexCapacity = 0;
}

// Adds up the stride as elements are appended, in the order WriteVertices copies them; change both
// together. Four-float positions with one colour channel and no texture coordinates give 16 + 4 =
// 20 bytes per vertex.
Render::CRenderBufferLayout CSuperSimpleMesh::VertexLayout() const {
  Render::CRenderBufferLayout layout;
  if (m_threeFloatPositions) {
    layout.elements.push_back({Render::eUsagePosition, 0, Render::eFormatFloat3});
    layout.stride = kPositionBytes3;
  } else {
    layout.elements.push_back({Render::eUsagePositionT, 0, Render::eFormatFloat4});
    layout.stride = kPositionBytes4;
  }
  for (ULong i = 0; i < GetNumColorChannels(); ++i) {
    layout.elements.push_back({Render::eUsageColor, i, Render::eFormatColor});
    layout.stride += kColourBytes;
  }
  for (ULong j = 0; j < GetNumTexCoordChannels(); ++j) {
    layout.elements.push_back({Render::eUsageTexCoord, j, Render::eFormatFloat3});
    layout.stride += kTexCoordBytes;
  }
  return layout;
}

// A buffer rewritten before every draw is made for writing only, as the render system advises.
void CSuperSimpleMesh::CreateBuffers() {
  Render::IRenderSystem& render = RunningRenderSystem();
  Render::CRenderBufferLayout layout = VertexLayout();
  render.CreateRenderBuffer(m_vertexBuffer, GetNumVertices(), layout, m_dynamic, m_dynamic, false);
  // Kept so that BuffersFitArrays can notice a channel added or removed, or another position
  // format, even when the vertex count still fits.
  m_declaration = layout;
  m_vertexCapacity = GetNumVertices();
  render.CreateMultiRenderBuffer(m_streams);
  m_streams->SetStreamCount(1);
  m_streams->SetStream(0, m_vertexBuffer, 0, 0);
  m_streams->Finish();
  // Cleared before the early return, so a mesh that has lost its indices does not keep an index
  // buffer from an earlier call.
  m_indexBuffer = nullptr;
  m_indexCapacity = 0;
  if (m_indices.empty()) return;
  render.CreateRenderBuffer(m_indexBuffer, GetNumIndices(), kIndexLayout, m_dynamic, m_dynamic, false);
  m_indexCapacity = GetNumIndices();
}

// Capacities are upper limits: buffers made for 100 vertices still serve 60, and only 101 or more
// call for new ones.
bool CSuperSimpleMesh::BuffersFitArrays() const {
  return m_vertexBuffer != nullptr && GetNumVertices() <= m_vertexCapacity && GetNumIndices() <= m_indexCapacity &&
         SameLayout(VertexLayout(), m_declaration);
}

void CSuperSimpleMesh::KeepDynamicBuffersFitting() {
  if (m_dynamic && !m_positions.empty() && !BuffersFitArrays()) CreateBuffers();
}

// The render system asks for the buffers before each draw: new ones are made here, before it holds them.
Render::IMultiRenderBuffer* CSuperSimpleMesh::GetVertexBuffer() {
  // Either getter may be asked first; the check replaces both buffers together, so the second
  // getter finds them fitting and returns the matching one.
  KeepDynamicBuffersFitting();
  return m_streams;
}

Render::IRenderBuffer* CSuperSimpleMesh::GetIndexBuffer() {
  KeepDynamicBuffersFitting();
  return m_indexBuffer;
}

void CSuperSimpleMesh::WriteBuffers() {
  if (m_positions.empty()) {
    // An empty range makes RenderPrimitives count no primitives, so the contents of an earlier
    // frame are not drawn again.
    m_range = {};
    return;
  }
  WriteVertices();
  WriteIndices();
  m_range = {0, GetNumVertices(), 0, GetNumIndices()};
}

// Interleaved per vertex: the position, the colours in channel order, the texture coordinates in
// channel order.
void CSuperSimpleMesh::WriteVertices() {
  auto* at = static_cast<std::uint8_t*>(m_vertexBuffer->Lock(0, GetNumVertices()));
  if (at == nullptr) Raise(Format("SuperSimpleMesh: %u vertices cannot be written into its buffer", GetNumVertices()));
  // Positions are stored with four floats either way; the shorter size copies x, y and z and
  // leaves w out.
  const std::size_t positionBytes = m_threeFloatPositions ? kPositionBytes3 : kPositionBytes4;
  for (std::size_t v = 0; v < m_positions.size(); ++v) {
    at = Put(at, &m_positions[v], positionBytes);
    for (const std::vector<ULong>& channel : m_colours) at = Put(at, &channel[v], kColourBytes);
    for (const std::vector<CPoint3f>& channel : m_texCoords) at = Put(at, &channel[v], kTexCoordBytes);
  }
  m_vertexBuffer->Unlock();
}

void CSuperSimpleMesh::WriteIndices() {
  if (m_indices.empty()) return;
  void* at = m_indexBuffer->Lock(0, GetNumIndices());
  if (at == nullptr) Raise(Format("SuperSimpleMesh: %u indices cannot be written into its buffer", GetNumIndices()));
  // One block copy, which needs the stored indices to be exactly kIndexBytes wide and packed
  // without gaps.
  std::memcpy(at, m_indices.data(), m_indices.size() * kIndexBytes);
  m_indexBuffer->Unlock();
}

void CSuperSimpleMesh::RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) {
  if (m_dynamic) {
    // Checked again before writing, because the arrays may have grown since the buffers were
    // fetched, and writing past their capacity must not happen.
    KeepDynamicBuffersFitting();
    WriteBuffers();
  }
  const ULong primitives = PrimitiveCount(m_primitiveType, m_range.indexCount);
  // Covers empty arrays, too few indices for one primitive, and a mesh whose index buffer was
  // never made.
  if (primitives == 0 || m_indexBuffer == nullptr) return;
  rasterizer->DrawIndexedPrimitive(m_primitiveType, 0, m_range.firstVertex, m_range.vertexCount, m_range.firstIndex,
                                   primitives);
}

// Incomplete primitives are dropped by the integer division: 7 indices make 3 separate lines or 2
// separate triangles, but a strip of 6 lines or 5 triangles. The strip and fan cases test the
// count first because the unsigned subtraction would wrap round to a huge number.
ULong CSuperSimpleMesh::PrimitiveCount(ULong type, ULong indices) {
  switch (type) {
    case Render::eLineList: return indices / 2;
    case Render::eLineStrip: return indices >= 1 ? indices - 1 : 0;
    case Render::eTriangleList: return indices / 3;
    case Render::eTriangleStrip:
    case Render::eTriangleFan: return indices >= 2 ? indices - 2 : 0;
    default: return 0;
  }
}

}  // namespace Mirevo
