#pragma once
// The simple meshes against a render system that keeps what it is given: every buffer with its
// layout, its flags and the bytes written into it (locks past the end are refused, as the render
// system's own buffers refuse them), and every draw; materials come from a resource manager that
// notes what was loaded. Both are published where the running ones are, in a started kernel.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "Kelm/IResourceManager.h"
#include "Kernel.h"
#include "Mirevo/SuperSimpleMesh.h"
#include "Render/IMaterialResource.h"
#include "Render/IRenderSystem.h"
#include "Render/IRenderSystemRasterizer.h"
#include "support/RecordingLogger.h"

namespace SimpleMeshesTesting {

using namespace Varnoth;

template <class T, class... Arguments>
AutoPtr<T> Make(Arguments&&... arguments) {
  AutoPtr<T> made(new T(std::forward<Arguments>(arguments)...));
  made->Release();  // the construction's own reference
  return made;
}

class CRecordingBuffer : public CObject<CBaseObject, Render::IRenderBuffer> {
public:
  CRecordingBuffer(ULong elements, const Render::CRenderBufferLayout& layout, bool dynamic, bool writeOnly)
      : elements(elements), layout(layout), dynamic(dynamic), writeOnly(writeOnly),
        bytes(static_cast<std::size_t>(elements) * layout.stride) {}
  const char* GetName() override { return "RecordingBuffer"; }

  void* Lock(ULong first, ULong count) override {
    if (locked || first > elements || count > elements - first) {
      ++refusedLocks;
      return nullptr;
    }
    locked = true;
    return bytes.data() + static_cast<std::size_t>(first) * layout.stride;
  }
  void Unlock() override {
    locked = false;
    ++writes;
  }

  // Element `index` read as T.
  template <class T>
  T Read(ULong index, std::size_t offset = 0) const {
    T value;
    std::memcpy(&value, bytes.data() + static_cast<std::size_t>(index) * layout.stride + offset, sizeof(T));
    return value;
  }

  ULong elements;
  Render::CRenderBufferLayout layout;
  bool dynamic;
  bool writeOnly;
  std::vector<std::uint8_t> bytes;
  bool locked = false;
  int writes = 0;
  int refusedLocks = 0;
};

class CRecordingStreams : public CObject<CBaseObject, Render::IMultiRenderBuffer> {
public:
  const char* GetName() override { return "RecordingStreams"; }
  void SetStreamCount(ULong count) override { streams.assign(count, nullptr); }
  void SetStream(ULong index, Render::IRenderBuffer* buffer, ULong offset, ULong stride) override {
    streams.at(index) = dynamic_cast<CRecordingBuffer*>(buffer);
    offsets.push_back(offset);
    strides.push_back(stride);
  }
  void Finish() override { finished = true; }

  std::vector<AutoPtr<CRecordingBuffer>> streams;
  std::vector<ULong> offsets, strides;
  bool finished = false;
};

struct Draw {
  ULong type;
  Long baseVertex;
  ULong minIndex;
  ULong vertexCount;
  ULong startIndex;
  ULong primitives;
  bool operator==(const Draw&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Draw& d) {
  return out << "{type " << d.type << ", base " << d.baseVertex << ", vertices " << d.minIndex << "+" << d.vertexCount
             << ", indices from " << d.startIndex << ", primitives " << d.primitives << "}";
}

class CRecordingRenderSystem
    : public CObject<CBaseObject, Render::IRenderSystem, Render::IRenderSystemRasterizer> {
public:
  const char* GetName() override { return "RecordingRenderSystem"; }

  Long GetStatus() override { return eStatusUsable; }
  void Present() override {}
  void RenderClient(Render::IRenderSystemClient*, ICommon*, ULong) override {}
  Long Clear(ULong, const Math::CPoint4f*, float, ULong) override { return 0; }
  void ShowCursor(bool) override {}
  bool IsCursorShown() override { return false; }
  void SetCursor(Long, Long, Kelm::IResource*) override {}
  void SetCursorPosition(float, float) override {}
  void CreateRenderBuffer(AutoPtr<Render::IRenderBuffer>& out, ULong elements, const Render::CRenderBufferLayout& layout,
                          bool dynamic, bool writeOnly, bool) override {
    buffers.push_back(Make<CRecordingBuffer>(elements, layout, dynamic, writeOnly));
    out = buffers.back().Get();
  }
  void CreateMultiRenderBuffer(AutoPtr<Render::IMultiRenderBuffer>& out) override {
    multiBuffers.push_back(Make<CRecordingStreams>());
    out = multiBuffers.back().Get();
  }
  void SetWorldTransform(const Math::CTransformf&) override {}
  void SetViewTransform(const Math::CTransformf&) override {}
  void SetProjection(const Math::CMatrix4f&) override {}
  void GetWorldTransform(Math::CTransformf& transform) override { transform = Math::CTransformf::Identity(); }
  void GetViewTransform(Math::CTransformf& transform) override { transform = Math::CTransformf::Identity(); }
  void GetProjection(Math::CMatrix4f& projection) override { projection = Math::CMatrix4f::Identity(); }
  void SetViewport(ULong, ULong, ULong, ULong, float, float) override {}
  void GetViewport(ULong&, ULong&, ULong&, ULong&, float&, float&) override {}

  // The rasterizer
  void DrawIndexedPrimitive(ULong type, Long baseVertex, ULong minIndex, ULong vertexCount, ULong startIndex,
                            ULong primitives) override {
    draws.push_back({type, baseVertex, minIndex, vertexCount, startIndex, primitives});
  }

  // Draws a client as the render system does: its buffers first, then its primitives, then its
  // sub-objects. Returns the vertex buffer of the client's stream 0 and its index buffer as drawn.
  void DrawTree(Render::IRenderSystemClient* client) {
    auto* streams = dynamic_cast<CRecordingStreams*>(client->GetVertexBuffer());
    drawnVertices = streams != nullptr && !streams->streams.empty() ? streams->streams[0].Get() : nullptr;
    drawnIndices = dynamic_cast<CRecordingBuffer*>(client->GetIndexBuffer());
    client->RenderPrimitives(this);
    for (ULong i = 0, n = client->GetNumSubObjects(nullptr); i < n; ++i) {
      Render::IRenderSystemClient* sub = nullptr;
      Math::CTransformf transform = Math::CTransformf::Identity();
      client->GetSubObject(i, sub, transform);
      if (sub != nullptr) DrawTree(sub);
    }
  }

  std::vector<AutoPtr<CRecordingBuffer>> buffers;
  std::vector<AutoPtr<CRecordingStreams>> multiBuffers;
  std::vector<Draw> draws;
  CRecordingBuffer* drawnVertices = nullptr;
  CRecordingBuffer* drawnIndices = nullptr;
};

// A material that answers only what the meshes ask of it: being a material.
class CNamedMaterial : public CObject<CBaseObject, Kelm::IResource, Render::IMaterialResource> {
public:
  explicit CNamedMaterial(std::string name) : name(std::move(name)) {}
  const char* GetName() override { return "NamedMaterial"; }

  ULong GetResourceType() override { return 702; }
  bool IsLoaded() override { return true; }
  void Load() override {}
  void Unload() override {}
  ULong GetSize() override { return 0; }
  void SetPriority(ULong) override {}
  ULong GetPriority() override { return 0; }
  void Lock() override {}
  ULong GetLockCount() override { return 0; }
  void Unlock() override {}
  ULong GetLastAccessFrame() override { return 0; }
  AutoPtr<ICommon> Acquire() override { return nullptr; }
  Kelm::IResource* GetSharedResource() override { return this; }

  Render::IMaterialParameters* GetParameters() override { return nullptr; }
  AutoPtr<Render::IMaterialResource> Clone() override { return Make<CNamedMaterial>(name).Get(); }
  const char* GetLookKey() override { return name.c_str(); }

  std::string name;
};

class CRecordingResourceManager : public CObject<CBaseObject, Kelm::IResourceManager> {
public:
  const char* GetName() override { return "RecordingResourceManager"; }
  void CompactDataBase() override {}
  void ClearDataBase() override {}
  void LoadResource(AutoPtr<Kelm::IResource>& out, const char* name, ULong system) override {
    loads.push_back(std::string(name) + " " + std::to_string(system));
    out = Make<CNamedMaterial>(name).Get();
  }
  Kelm::IResourceSystem* GetResourceSystem(ULong) override { return nullptr; }

  std::vector<std::string> loads;  // "<name> <system>"
};

// A started kernel with the recording render system and resource manager published, a render size
// of 800 by 600, and the viewport library's classes registered.
class SimpleMeshesTest : public ::testing::Test {
protected:
  void SetUp() override {
    kernel.Init();
    kernel.SetLogger(&logger);
    Core::CConfigSystem& config = *kernel.GetConfigSystem();
    config.AddPropertyObject("RenderSystem.renderSystem", static_cast<Render::IRenderSystem*>(render.Get()));
    config.AddPropertyObject("Kelm.resourceManager", static_cast<Kelm::IResourceManager*>(resources.Get()));
    config.AddPropertyInt32("RenderSystem.iWidth", 800);
    config.AddPropertyInt32("RenderSystem.iHeight", 600);
    RegisterViewportClasses();
  }
  void TearDown() override {
    kernel.SetLogger(nullptr);
    kernel.Shutdown();
  }

  // The library's own RegisterObjects, as the kernel calls it when it loads the library.
  void RegisterViewportClasses() {
    Dl_info library{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&Mirevo::CSuperSimpleMesh::PrimitiveCount), &library), 0);
    ASSERT_TRUE(std::string(library.dli_fname).ends_with("/Viewport.so")) << library.dli_fname;
    void* loaded = dlopen(library.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(loaded, nullptr) << dlerror();
    auto registerObjects = reinterpret_cast<void (*)(Core::CKernel&)>(dlsym(loaded, "RegisterObjects"));
    ASSERT_NE(registerObjects, nullptr);
    registerObjects(kernel);
    dlclose(loaded);
  }

  // The description of the engine error a call raises, or "<no error>".
  template <class Call>
  static std::string ErrorOf(Call call) {
    try {
      call();
    } catch (const Core::CException& e) {
      return e.GetDescription();
    }
    return "<no error>";
  }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  RecordingLogger logger;
  AutoPtr<CRecordingRenderSystem> render = Make<CRecordingRenderSystem>();
  AutoPtr<CRecordingResourceManager> resources = Make<CRecordingResourceManager>();
};

}  // namespace SimpleMeshesTesting
