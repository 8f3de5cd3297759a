/*
 * Copies a mesh's arrays into render buffers, with the vertex channels divided between a static
 * and a dynamic stream. Write is the entry point: it keeps the current buffers while the mesh fits
 * them and otherwise has Make create new ones. The dynamic stream is rewritten on each call that
 * has vertices, the static stream and the indices only on a full write. LayoutOf describes the
 * bytes that WriteStream puts down, so the two must keep the same element order and conditions.
 */
#include "meshes/MeshRenderBuffers.h"

#include <cstring>

#include "ErrorHandler.h"

namespace Varnoth::Voxadel {

namespace {

// Masks the caller's channel bits, so that unknown ones neither reach a stream nor make Fits fail.
constexpr ULong kAllChannels = eMeshChannelColors | eMeshChannelPositions | eMeshChannelTexCoords;

// The elements of the channels, in the mesh's vertex order: position, colours, coordinates, and
// the normal, which goes with the position.
Render::CRenderBufferLayout LayoutOf(const CMeshArrays& arrays, ULong channels) {
  using namespace Render;
  // The stride grows with each element added. Position, one colour, one coordinate and a normal
  // take 12 + 4 + 12 + 12 = 40 bytes with 12-byte points and 4-byte colours.
  CRenderBufferLayout layout{0, {}};
  if (channels & eMeshChannelPositions) {
    layout.elements.push_back({eUsagePosition, 0, eFormatFloat3});
    layout.stride += sizeof(Math::CPoint3f);
  }
  if (channels & eMeshChannelColors) {
    for (ULong i = 0; i < arrays.colors.size(); ++i) layout.elements.push_back({eUsageColor, i, eFormatColor});
    layout.stride += static_cast<ULong>(arrays.colors.size() * sizeof(ULong));
  }
  if (channels & eMeshChannelTexCoords) {
    for (ULong j = 0; j < arrays.texCoords.size(); ++j) layout.elements.push_back({eUsageTexCoord, j, eFormatFloat3});
    layout.stride += static_cast<ULong>(arrays.texCoords.size() * sizeof(Math::CPoint3f));
  }
  if ((channels & eMeshChannelPositions) && arrays.hasNormals) {
    layout.elements.push_back({eUsageNormal, 0, eFormatFloat3});
    layout.stride += sizeof(Math::CPoint3f);
  }
  return layout;
}

// Copies bytewise, so the target needs no particular alignment, and returns where the next element
// goes.
template <class T>
std::uint8_t* Put(std::uint8_t* out, const T& value) {
  std::memcpy(out, &value, sizeof(T));
  return out + sizeof(T);
}

}  // namespace

void CMeshRenderBuffers::Write(Render::IRenderSystem& render, const CMeshArrays& arrays, ULong dynamicChannels,
                               Extent extent) {
  // A mesh without vertices keeps no buffers, and the next write that has some makes them anew.
  if (arrays.positions.empty()) return Release();
  // m_stale forces a full write even if less was asked for. After Make it is cleared only at the
  // end, so if a lock fails in between, the next call fills the static stream and the indices too.
  bool all = extent == Extent::eAll || m_stale;
  if (!Fits(arrays, dynamicChannels)) {
    Make(render, arrays, dynamicChannels);
    all = true;
  }
  WriteStream(m_dynamic, arrays);
  if (!all) return;
  WriteStream(m_static, arrays);
  WriteIndices(arrays);
  m_stale = false;
}

void CMeshRenderBuffers::Release() {
  m_static = {};
  m_dynamic = {};
  m_streams = nullptr;
  m_indices = nullptr;
  m_vertexCapacity = m_indexCapacity = 0;
  m_stale = true;
}

// Capacities may be larger than needed, so buffers made for 100 vertices also take 80, while 120
// need new ones. The channel split, channel counts and normals must match exactly because they
// determine the layouts.
bool CMeshRenderBuffers::Fits(const CMeshArrays& arrays, ULong dynamicChannels) const {
  return m_streams != nullptr && arrays.positions.size() <= m_vertexCapacity && arrays.indices.size() <= m_indexCapacity &&
         (dynamicChannels & kAllChannels) == m_dynamicChannels && arrays.colors.size() == m_colorChannels &&
         arrays.texCoords.size() == m_texCoordChannels && arrays.hasNormals == m_normals;
}

void CMeshRenderBuffers::Make(Render::IRenderSystem& render, const CMeshArrays& arrays, ULong dynamicChannels) {
  // Comes first because Release zeroes the capacities set below; it also marks the contents stale
  // for the new buffers.
  Release();
  m_vertexCapacity = static_cast<ULong>(arrays.positions.size());
  m_indexCapacity = static_cast<ULong>(arrays.indices.size());
  m_dynamicChannels = dynamicChannels & kAllChannels;
  m_colorChannels = static_cast<ULong>(arrays.colors.size());
  m_texCoordChannels = static_cast<ULong>(arrays.texCoords.size());
  m_normals = arrays.hasNormals;

  render.CreateMultiRenderBuffer(m_streams);
  // The two masks are complements, so a channel goes into exactly one stream, and the normals
  // follow the positions.
  m_static.channels = kAllChannels & ~m_dynamicChannels;
  m_dynamic.channels = m_dynamicChannels;
  std::vector<Stream*> made;
  for (Stream* stream : {&m_static, &m_dynamic}) {
    stream->layout = LayoutOf(arrays, stream->channels);
    // A stream with nothing in it gets no buffer and takes no stream number: when all channels are
    // dynamic, the dynamic buffer is stream 0.
    if (stream->layout.elements.empty()) continue;
    const bool dynamic = stream == &m_dynamic;
    render.CreateRenderBuffer(stream->buffer, m_vertexCapacity, stream->layout, dynamic, dynamic, false);
    made.push_back(stream);
  }
  m_streams->SetStreamCount(static_cast<ULong>(made.size()));
  for (ULong i = 0; i < made.size(); ++i) m_streams->SetStream(i, made[i]->buffer, 0, 0);
  m_streams->Finish();

  // Without indices no index buffer is made. The capacity of 0 makes Fits fail as soon as the mesh
  // has some, which leads back here.
  if (m_indexCapacity == 0) return;
  const Render::CRenderBufferLayout indexLayout{2, {{Render::eUsageIndex, 0, Render::eFormatIndex16}}};
  render.CreateRenderBuffer(m_indices, m_indexCapacity, indexLayout, m_dynamicChannels != 0, m_dynamicChannels != 0,
                            false);
}

// Writes vertices interleaved and without padding. Normals, when present, and each colour or
// coordinate channel need an entry for every position, since v runs over the positions.
void CMeshRenderBuffers::WriteStream(const Stream& stream, const CMeshArrays& arrays) const {
  if (stream.buffer == nullptr) return;
  const auto count = static_cast<ULong>(arrays.positions.size());
  // Locks just the vertices in use, which may be fewer than the buffer's capacity.
  auto* out = static_cast<std::uint8_t*>(stream.buffer->Lock(0, count));
  if (out == nullptr) Raise(Format("A mesh's vertex buffer refused a lock of %u vertices", count));
  for (ULong v = 0; v < count; ++v) {
    if (stream.channels & eMeshChannelPositions) out = Put(out, arrays.positions[v]);
    if (stream.channels & eMeshChannelColors)
      for (const auto& channel : arrays.colors) out = Put(out, channel[v]);
    if (stream.channels & eMeshChannelTexCoords)
      for (const auto& channel : arrays.texCoords) out = Put(out, channel[v]);
    if ((stream.channels & eMeshChannelPositions) && arrays.hasNormals) out = Put(out, arrays.normals[v]);
  }
  stream.buffer->Unlock();
}

// The indices are copied as one block, which works because the mesh stores them in the buffer's
// own 16-bit format.
void CMeshRenderBuffers::WriteIndices(const CMeshArrays& arrays) const {
  if (m_indices == nullptr || arrays.indices.empty()) return;
  const auto count = static_cast<ULong>(arrays.indices.size());
  void* out = m_indices->Lock(0, count);
  if (out == nullptr) Raise(Format("A mesh's index buffer refused a lock of %u indices", count));
  std::memcpy(out, arrays.indices.data(), arrays.indices.size() * sizeof(std::uint16_t));
  m_indices->Unlock();
}

}  // namespace Varnoth::Voxadel
