#pragma once
// Test meshes as the colliders' two kinds of source: a holder of a simple mesh (16-bit indices) and
// a mesh buffer. Both are also render clients, so that a scene node can hold them as its content.
#include <dlfcn.h>

#include <cstdint>
#include <vector>

#include "BaseObject.h"
#include "Kernel.h"
#include "Math/TransformOps.h"
#include "RecordingRenderSystem.h"
#include "Render/IRenderSystemClient.h"
#include "TestMesh.h"
#include "Voxadel/IMeshBuffer.h"
#include "Voxadel/SimpleMesh.h"

namespace ColliderTesting {

using namespace Varnoth;
using Mirevo::TestMeshes::CTestMesh;

// A render client that draws nothing: what a node's content must be.
template <class... Interfaces>
class CSilentContent : public CObject<CBaseObject, Render::IRenderSystemClient, Interfaces...> {
public:
  const char* GetName() override { return "SilentContent"; }
  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return 0; }
  void GetSubObject(ULong, Render::IRenderSystemClient*&, Math::CTransformf&) override {}
  void RenderPrimitives(Render::IRenderSystemRasterizer*) override {}
};

class CTestMeshHolder : public CSilentContent<Voxadel::IMeshHolder> {
public:
  explicit CTestMeshHolder(const CTestMesh& source) {
    mesh.SetNumVertices(static_cast<ULong>(source.positions.size()));
    for (std::size_t vertex = 0; vertex < source.positions.size(); ++vertex)
      mesh.SetVertex(static_cast<ULong>(vertex), source.positions[vertex]);
    mesh.SetNumIndices(static_cast<ULong>(source.indices.size()));
    for (std::size_t corner = 0; corner < source.indices.size(); ++corner)
      mesh.SetIndex(static_cast<ULong>(corner), static_cast<std::uint16_t>(source.indices[corner]));
  }
  const char* GetName() override { return "TestMeshHolder"; }
  Voxadel::CSimpleMesh* GetMesh() override { return &mesh; }

  Voxadel::CSimpleMesh mesh;
};

// The scene-object library's classes, registered as the kernel does when it loads the library
// (the mesh buffer among them). The library is loaded already: this program links it.
inline bool RegisterVoxadelClasses(Core::CKernel& kernel) {
  void* loaded = dlopen("Voxadel.so", RTLD_NOW | RTLD_NOLOAD);
  if (loaded == nullptr) return false;
  auto registerObjects = reinterpret_cast<void (*)(Core::CKernel&)>(dlsym(loaded, "RegisterObjects"));
  if (registerObjects != nullptr) registerObjects(kernel);
  dlclose(loaded);
  return registerObjects != nullptr;
}

// The source a collider registers, as the interface it looks for first.
// The mesh buffer is the scene-object library's own, made by the kernel.
inline AutoPtr<ICommon> MeshBufferOf(const CTestMesh& mesh) {
  AutoPtr<Voxadel::IMeshBuffer> buffer = Core::CreateObjectByImplID(704804);
  if (buffer == nullptr) return nullptr;
  for (const Math::CPoint3f& p : mesh.positions) buffer->AddVertex(p);
  for (std::size_t face = 0; face < mesh.FaceCount(); ++face)
    buffer->AddFace({{mesh.indices[3 * face], mesh.indices[3 * face + 1], mesh.indices[3 * face + 2]}, 0});
  return static_cast<ICommon*>(buffer.Get());
}
inline AutoPtr<ICommon> MeshHolderOf(const CTestMesh& mesh) {
  AutoPtr<CTestMeshHolder> holder = recording::Made<CTestMeshHolder>(mesh);
  return static_cast<Voxadel::IMeshHolder*>(holder.Get());
}

// A content that is no mesh.
inline AutoPtr<ICommon> NoMesh() {
  AutoPtr<CSilentContent<>> content = recording::Made<CSilentContent<>>();
  return static_cast<Render::IRenderSystemClient*>(content.Get());
}

// The mesh with every position placed in the world by `world`.
inline CTestMesh Placed(CTestMesh mesh, const Math::CTransformf& world) {
  for (Math::CPoint3f& p : mesh.positions) p = Math::TransformPoint(world, p);
  return mesh;
}

}  // namespace ColliderTesting
