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

  // New faces name vertex 0 three times in subset 0, colour 0 and texture coordinate 0 at each
  // corner, and have no edge flags set.
  void SetNumFaces(ULong count, ULong reserved) override;
  ULong GetNumFaces() override { return static_cast<ULong>(m_arrays.faces.size()); }
  MeshFace GetFace(ULong face) override;
  void SetFace(ULong face, const MeshFace& value) override;
  ULong AddFace(const MeshFace& value) override;

  // Channel 0 exists once SetNumTexChannels(1) opened it; naming a channel the buffer does not have
  // is an error. Closing it (0) forgets the coordinates and sets every corner back to coordinate 0.
  void SetNumTexChannels(ULong count) override;
  void SetNumTexCoords(ULong channel, ULong count) override;
  ULong GetNumTexCoords(ULong channel) override;
  Math::CPoint3f GetTexCoord(ULong channel, ULong index) override;
  void SetTexCoord(ULong channel, ULong index, const Math::CPoint3f& coordinate) override;
  ULong AddTexCoord(ULong channel, const Math::CPoint3f& coordinate) override;
  void SetTexFace(ULong channel, ULong face, const MeshTexFace& corners) override;
  MeshTexFace GetTexFace(ULong channel, ULong face) override;

  // One channel or none; none also forgets the colours and sets every corner back to colour 0.
  // Components are clamped to [0, 1].
  void SetNumColorChannels(ULong count) override;
  ULong AddColor(const float* rgba) override;
  void SetColorFace(ULong face, const std::uint32_t* colors) override;

  // Writing a flag while the mode is off is an error; switching it off sets every flag back to 0.
  void SetEdgeFlagMode(bool on) override;
  void SetFaceEdgeFlag(ULong face, ULong edge, std::uint8_t flag) override;
  bool GetFaceEdgeFlag(ULong face, ULong edge) override;

  // The box of every vertex; empty until computed, and kept as computed until the next call.
  void ComputeBoundingBox() override;
  Math::CAABBox GetBoundingBox() override { return m_box; }

  bool Update(bool toRenderSystem) override;
  ICommon* GetBuiltObject() override { return static_cast<IMeshHolder*>(m_holder.Get()); }

  // Both also given at once to the built subset that draws `subset`, if there is one.
  void SetMaterialName(ULong subset, const char* name) override;
  void SetMaterial(ULong subset, Render::IMaterialResource* material) override;
  // No flags are known (0); lets go of the room reserved beyond what the arrays hold.
  void Finalize(ULong flags) override;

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
  // Computed again only after the vertices or faces changed.
  const std::vector<Math::CPoint3f>& VertexNormals();
  void CheckTexChannel(ULong channel) const;
  // The built subset's material and name set again from the subset's look.
  void RelookBuiltSubset(ULong subset);

  CMeshBufferArrays m_arrays;
  SubsetLooks m_looks;
  Math::CAABBox m_box;
  AutoPtr<CSimpleMesh> m_mesh;
  AutoPtr<CMeshHolder> m_holder;
  std::vector<ULong> m_builtSubsetIds;
  std::vector<Math::CPoint3f> m_normals;
  bool m_normalsStale = true;
};

}  // namespace Varnoth::Voxadel
