/*
 * Draws land in a list a test can inspect, without a graphics device. CRenderSystem hands out
 * CBuffer and CStreams objects, and a client fills them through Lock and SetStream. DrawClient
 * then sets the client's material, streams and indices on CRasterizer, whose DrawIndexedPrimitive
 * appends a Draw and checks its index and vertex ranges. The draws hold plain pointers, so the
 * client's objects must outlive any look at them.
 */
#pragma once
// A render system that only makes buffers, and a walk that draws a client the way the render system
// does (its own primitives, then its sub-objects in order), recording each draw call. Buffers keep
// their layout, flags and bytes and refuse locks that reach past them, as the real ones do; every
// draw is checked against the buffers it reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Render/IMaterialResource.h"
#include "Render/IRenderSystem.h"
#include "Render/IRenderSystemRasterizer.h"

namespace recording {

using Varnoth::AutoPtr;
using Varnoth::CBaseObject;
using Varnoth::CObject;
using Varnoth::ICommon;
using Varnoth::Long;
using Varnoth::ULong;
namespace Render = Varnoth::Render;
namespace Math = Varnoth::Math;

class CBuffer : public CObject<CBaseObject, Render::IRenderBuffer> {
public:
  CBuffer(ULong count, const Render::CRenderBufferLayout& layout, bool dynamic)
      : count(count), layout(layout), dynamic(dynamic), bytes(static_cast<std::size_t>(count) * layout.stride) {}
  const char* GetName() override { return "RecordedBuffer"; }
  // Comparing n with count - first, once first is known to be within count, keeps the sum from
  // wrapping. With count 4, first 3 and n 0xFFFFFFFF, first + n would wrap to 2 and pass, while
  // count - first is 1 and refuses. A second Lock before Unlock is refused as well.
  void* Lock(ULong first, ULong n) override {
    if (locked || first > count || n > count - first) {
      ++refusedLocks;
      return nullptr;
    }
    locked = true;
    return bytes.data() + static_cast<std::size_t>(first) * layout.stride;
  }
  void Unlock() override { locked = false; }

  // Reads one value of type T out of an element's bytes. The range is not checked: element must be
  // below count, and offset plus the size of T must fit in the stride.
  template <class T>
  T At(ULong element, ULong offset) const {
    T value;
    // Copied rather than read through a cast pointer, because a layout's offset need not be
    // aligned for T.
    std::memcpy(&value, bytes.data() + static_cast<std::size_t>(element) * layout.stride + offset, sizeof(T));
    return value;
  }

  ULong count;
  Render::CRenderBufferLayout layout;
  bool dynamic;
  std::vector<std::uint8_t> bytes;
  bool locked = false;
  int refusedLocks = 0;
};

class CStreams : public CObject<CBaseObject, Render::IMultiRenderBuffer> {
public:
  const char* GetName() override { return "RecordedStreams"; }
  void SetStreamCount(ULong n) override { streams.resize(n); }
  // SetStreamCount must come first. An index past it fails the test and leaves the streams as they
  // were, as ASSERT_LT returns from this method.
  void SetStream(ULong index, Render::IRenderBuffer* buffer, ULong, ULong) override {
    ASSERT_LT(index, streams.size());
    streams[index] = dynamic_cast<CBuffer*>(buffer);
  }
  void Finish() override { finished = true; }

  std::vector<AutoPtr<CBuffer>> streams;
  bool finished = false;
};

class CRenderSystem : public CObject<CBaseObject, Render::IRenderSystem> {
public:
  const char* GetName() override { return "RecordingRenderSystem"; }
  Long GetStatus() override { return eStatusUsable; }
  void Present() override {}
  void RenderClient(Render::IRenderSystemClient*, ICommon*, ULong) override {}
  Long Clear(ULong, const Math::CPoint4f*, float, ULong) override { return 0; }
  void ShowCursor(bool) override {}
  bool IsCursorShown() override { return false; }
  void SetCursor(Long, Long, Varnoth::Kelm::IResource*) override {}
  void SetCursorPosition(float, float) override {}
  void CreateRenderBuffer(AutoPtr<Render::IRenderBuffer>& out, ULong count, const Render::CRenderBufferLayout& layout,
                          bool dynamic, bool, bool) override {
    AutoPtr<CBuffer> buffer(new CBuffer(count, layout, dynamic));
    buffer->Release();
    // This reference keeps the buffer after its client lets it go, so tests can still read its
    // bytes and refused locks.
    made.push_back(buffer);
    out = buffer.Get();
  }
  void CreateMultiRenderBuffer(AutoPtr<Render::IMultiRenderBuffer>& out) override {
    AutoPtr<CStreams> streams(new CStreams);
    // The streams are not kept here, unlike buffers: after this call only the caller's pointer
    // holds them.
    streams->Release();
    out = streams.Get();
  }
  void SetWorldTransform(const Math::CTransformf&) override {}
  void SetViewTransform(const Math::CTransformf&) override {}
  void SetProjection(const Math::CMatrix4f&) override {}
  void GetWorldTransform(Math::CTransformf&) override {}
  void GetViewTransform(Math::CTransformf&) override {}
  void GetProjection(Math::CMatrix4f&) override {}
  void SetViewport(ULong, ULong, ULong, ULong, float, float) override {}
  void GetViewport(ULong&, ULong&, ULong&, ULong&, float&, float&) override {}

  int RefusedLocks() const {
    int refused = 0;
    for (const auto& buffer : made) refused += buffer->refusedLocks;
    return refused;
  }

  std::vector<AutoPtr<CBuffer>> made;  // in the order made
};

struct Draw {
  Render::IMaterialResource* material;
  ULong type;
  Long baseVertex;
  ULong vertexCount;
  ULong startIndex;
  ULong primitives;
  CStreams* streams;
  CBuffer* indices;
};

// How many indices a draw reads. Two primitives take 6 as a triangle list, 4 as a line list and 3
// as a line strip. Other types fall to the default, two more than the primitives, as triangle
// strips and fans need: 4.
inline ULong IndicesFor(ULong type, ULong primitives) {
  switch (type) {
    case Render::ePointList: return primitives;
    case Render::eLineList: return primitives * 2;
    case Render::eLineStrip: return primitives + 1;
    case Render::eTriangleList: return primitives * 3;
    default: return primitives + 2;
  }
}

class CRasterizer : public CObject<CBaseObject, Render::IRenderSystemRasterizer> {
public:
  const char* GetName() override { return "RecordingRasterizer"; }
  void DrawIndexedPrimitive(ULong type, Long baseVertex, ULong, ULong vertexCount, ULong startIndex,
                            ULong primitives) override {
    // Recorded before the checks, so a draw that fails them still shows in the list. A failed
    // ASSERT leaves only this method; the walk goes on.
    draws.push_back({material, type, baseVertex, vertexCount, startIndex, primitives, streams, indices});
    ASSERT_NE(streams, nullptr);
    ASSERT_NE(indices, nullptr);
    const ULong n = IndicesFor(type, primitives);
    ASSERT_LE(startIndex + n, indices->count) << "a draw reads past the index buffer";
    for (const auto& stream : streams->streams) {
      EXPECT_FALSE(stream->locked);
      // Indices are read as 16-bit values, and the base vertex is added before the comparison:
      // index 3 with base 4 reads vertex 7, so each stream needs at least 8 vertices.
      for (ULong i = startIndex; i < startIndex + n; ++i)
        ASSERT_LT(indices->At<std::uint16_t>(i, 0) + baseVertex, static_cast<Long>(stream->count))
            << "index " << i << " names a vertex past a vertex buffer";
    }
  }

  Render::IMaterialResource* material = nullptr;
  CStreams* streams = nullptr;
  CBuffer* indices = nullptr;
  std::vector<Draw> draws;
};

// One pass per client, as a material of one pass draws.
inline void DrawClient(Render::IRenderSystemClient* client, CRasterizer& rasterizer) {
  rasterizer.material = client->GetMaterial();
  // A client without buffers leaves null here, which fails the test only if it draws. Fields are
  // set afresh for each client, so nothing carries over from the one before.
  rasterizer.streams = dynamic_cast<CStreams*>(client->GetVertexBuffer());
  rasterizer.indices = dynamic_cast<CBuffer*>(client->GetIndexBuffer());
  client->RenderPrimitives(&rasterizer);
  const ULong count = client->GetNumSubObjects(nullptr);
  for (ULong i = 0; i < count; ++i) {
    Render::IRenderSystemClient* sub = nullptr;
    Math::CTransformf transform{};
    client->GetSubObject(i, sub, transform);
    // Recursing after the client's own draws gives parent-first order. The walk ends only if no
    // client is its own descendant.
    if (sub != nullptr) DrawClient(sub, rasterizer);
  }
}

// A material that is only an identity.
class CMaterial : public CObject<CBaseObject, Render::IMaterialResource> {
public:
  const char* GetName() override { return "RecordedMaterial"; }
  Render::IMaterialParameters* GetParameters() override { return nullptr; }
  AutoPtr<Render::IMaterialResource> Clone() override { return nullptr; }
  const char* GetLookKey() override { return ""; }
};

template <class T, class... Args>
AutoPtr<T> Made(Args&&... args) {
  AutoPtr<T> object(new T(std::forward<Args>(args)...));
  // The AutoPtr above must take its reference first; releasing before that would destroy the
  // object.
  object->Release();  // the creation's own reference
  return object;
}

}  // namespace recording
