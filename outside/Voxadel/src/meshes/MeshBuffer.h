#pragma once
// The mesh buffer (class 704804): the arrays its owner fills, built by Update into a simple mesh,
// which is what draws. As a render client it has no buffers of its own; its one sub-object is the
// built mesh, so a scene node can hold the mesh buffer as its content.
//
// Indexes past the arrays are an error that changes nothing.
#include <vector>

#include "Render/IRenderSystemClient.h"
#include "Voxadel/IMeshBuffer.h"
#include "Voxadel/SimpleMesh.h"
#include "meshes/MeshBufferArrays.h"
#include "meshes/MeshBufferBuild.h"
#include "meshes/MeshHolder.h"

namespace Varnoth::Voxadel {

class CMeshBuffer : public CObject<CBaseObject, IMeshBuffer, Render::IRenderSystemClient> {
public:
  static constexpr ULong implID = 704804;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Voxadel::CMeshBuffer";

  CMeshBuffer();
  const char* GetName() override { return "CMeshBuffer"; }
  ULong GetImplID() override { return implID; }

  // IMeshBuffer
  void SetNumVertices(ULong count, ULong reserved) override;
  ULong GetNumVertices() override { return static_cast<ULong>(m_arrays.vertices.size()); }
  Math::CPoint3f GetVertex(ULong vertex) override;
  void SetVertex(ULong vertex, const Math::CPoint3f& position) override;
  ULong AddVertex(const Math::CPoint3f& position) override;

  // New faces name vertex 0 three times in subset 0, and colour 0 at each corner.
  void SetNumFaces(ULong count, ULong reserved) override;
  ULong GetNumFaces() override { return static_cast<ULong>(m_arrays.faces.size()); }
  MeshFace GetFace(ULong face) override;
  void SetFace(ULong face, const MeshFace& value) override;
  ULong AddFace(const MeshFace& value) override;

  // One channel or none; none also forgets the colours and sets every corner back to colour 0.
  // Components are clamped to [0, 1].
  void SetNumColorChannels(ULong count) override;
  ULong AddColor(const float* rgba) override;
  void SetColorFace(ULong face, const std::uint32_t* colors) override;

  // The box of every vertex; empty until computed, and kept as computed until the next call.
  void ComputeBoundingBox() override;
  Math::CAABBox GetBoundingBox() override { return m_box; }

  bool Update(bool toRenderSystem) override;
  ICommon* GetBuiltObject() override { return static_cast<IMeshHolder*>(m_holder.Get()); }

  // Also given at once to the built subset that draws `subset`, if there is one.
  void SetMaterial(ULong subset, Render::IMaterialResource* material) override;

  // (0, 0, 0) for a vertex that no face with a surface uses.
  Math::CPoint3f GetVertexNormal(ULong vertex) override;

  // IRenderSystemClient
  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return 1; }
  void GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf& transform) override;
  void RenderPrimitives(Render::IRenderSystemRasterizer*) override {}

protected:
  ~CMeshBuffer() override = default;

private:
  void GeometryChanged() { m_normalsStale = true; }

  CMeshBufferArrays m_arrays;
  SubsetMaterials m_materials;
  Math::CAABBox m_box;
  AutoPtr<CSimpleMesh> m_mesh;
  AutoPtr<CMeshHolder> m_holder;
  std::vector<ULong> m_builtSubsetIds;
  std::vector<Math::CPoint3f> m_normals;
  bool m_normalsStale = true;
};

}  // namespace Varnoth::Voxadel
