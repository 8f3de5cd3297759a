#pragma once
// Test meshes as the colliders' two kinds of source: a holder of a simple mesh (16-bit indices) and
// a mesh buffer. Both are also render clients, so that a scene node can hold them as its content.
#include <cstdint>
#include <vector>

#include "BaseObject.h"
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

// A mesh buffer over plain arrays: vertices and faces only.
class CArrayMeshBuffer : public CSilentContent<Voxadel::IMeshBuffer> {
public:
  explicit CArrayMeshBuffer(const CTestMesh& source) : positions(source.positions) {
    for (std::size_t face = 0; face < source.FaceCount(); ++face)
      faces.push_back({{source.indices[3 * face], source.indices[3 * face + 1], source.indices[3 * face + 2]}, 0});
  }
  const char* GetName() override { return "ArrayMeshBuffer"; }

  void SetNumVertices(ULong count, ULong) override { positions.resize(count); }
  ULong GetNumVertices() override { return static_cast<ULong>(positions.size()); }
  Math::CPoint3f GetVertex(ULong vertex) override { return positions.at(vertex); }
  void SetVertex(ULong vertex, const Math::CPoint3f& position) override { positions.at(vertex) = position; }
  ULong AddVertex(const Math::CPoint3f& position) override {
    positions.push_back(position);
    return static_cast<ULong>(positions.size() - 1);
  }
  void SetNumFaces(ULong count, ULong) override { faces.resize(count); }
  ULong GetNumFaces() override { return static_cast<ULong>(faces.size()); }
  Voxadel::MeshFace GetFace(ULong face) override { return faces.at(face); }
  void SetFace(ULong face, const Voxadel::MeshFace& value) override { faces.at(face) = value; }
  ULong AddFace(const Voxadel::MeshFace& value) override {
    faces.push_back(value);
    return static_cast<ULong>(faces.size() - 1);
  }
  void SetNumColorChannels(ULong) override {}
  ULong AddColor(const float*) override { return 0; }
  void SetColorFace(ULong, const std::uint32_t*) override {}
  void ComputeBoundingBox() override {}
  Math::CAABBox GetBoundingBox() override { return {}; }
  bool Update(bool) override { return true; }
  ICommon* GetBuiltObject() override { return nullptr; }
  void SetMaterial(ULong, Render::IMaterialResource*) override {}
  Math::CPoint3f GetVertexNormal(ULong) override { return {}; }

  std::vector<Math::CPoint3f> positions;
  std::vector<Voxadel::MeshFace> faces;
};

// The source a collider registers, as the interface it looks for first.
inline AutoPtr<ICommon> MeshBufferOf(const CTestMesh& mesh) {
  AutoPtr<CArrayMeshBuffer> buffer = recording::Made<CArrayMeshBuffer>(mesh);
  return static_cast<Voxadel::IMeshBuffer*>(buffer.Get());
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
