#pragma once
// A mesh of plain arrays drawn through the render system: positions, 16-bit indices, colour
// channels (packed 0xAARRGGBB), texture-coordinate channels (three floats each), normals if it has
// them, one primitive type, and a material per index range (a subset). Owners make it directly (it
// is not registered) and may hold it by value; it answers the render client (52).
//
// Buffers. Per vertex, in this order: the position (usage 1, index 0, format 2: 12 bytes), every
// colour channel i (2, i, 4: 4 bytes), every texture-coordinate channel j (6, j, 2: 12 bytes), the
// normal when the mesh has normals (3, 0, 2: 12 bytes), interleaved in one vertex buffer; indices in
// one 16-bit index buffer. Channels named by SetDynamicChannels go to a second stream of their own,
// rewritten before every draw (the normals go with the positions); the others are written by the
// update calls. Whenever the arrays have outgrown the buffers (or there are none)
// the next update or draw makes new ones: what is drawn follows the arrays and never reaches past
// a buffer. Without a running render system the update calls leave the work to the first draw.
//
// Copies hold their own arrays, subsets and material references, and no buffers: a copy makes its
// own at its first update or draw, so nothing done to one reaches the other.
//
// Drawing. The client has no material or buffers of its own; its sub-objects are its subsets, each
// drawn with its material over its index range. Without subsets every index is drawn, with plain
// vertex colours.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BaseObject.h"
#include "Math/AABBox.h"
#include "Math/Point.h"
#include "Render/IMaterialResource.h"
#include "Render/IRenderSystemClient.h"
#include "Render/IRenderSystemRasterizer.h"

namespace Varnoth::Voxadel {

class CMeshRenderBuffers;
class CMeshSubsetClient;

// What SetDynamicChannels takes: the channels that change often, one bit each.
enum MeshChannels : ULong {
  eMeshChannelColors = 1,
  eMeshChannelPositions = 2,
  eMeshChannelTexCoords = 4,
};

// An index count that reaches to the last index, however many there are.
inline constexpr ULong kAllIndices = 0xFFFFFFFFu;

// The arrays of a mesh, from which its buffers are written.
struct CMeshArrays {
  std::vector<Math::CPoint3f> positions;
  std::vector<std::uint16_t> indices;
  std::vector<std::vector<ULong>> colors;            // per channel, one per vertex
  std::vector<std::vector<Math::CPoint3f>> texCoords;  // per channel, one per vertex
  bool hasNormals = false;
  std::vector<Math::CPoint3f> normals;  // one per vertex while the mesh has normals, else none
};

class CSimpleMesh : public CObject<CBaseObject, Render::IRenderSystemClient> {
public:
  CSimpleMesh();
  CSimpleMesh(const CSimpleMesh& other);
  CSimpleMesh& operator=(const CSimpleMesh& other);
  ~CSimpleMesh() override;
  const char* GetName() override { return "CSimpleMesh"; }

  // Render::PrimitiveType, 1 (point list) to 6 (triangle fan), 4 at first. Another value is an
  // error that changes nothing.
  void SetPrimitiveType(ULong type);
  ULong GetPrimitiveType() const { return m_primitiveType; }
  // How many primitives `indexCount` indices make in the mesh's type.
  ULong CountPrimitives(ULong indexCount) const;

  // Positions; every channel follows the vertex count. New vertices, colours and coordinates are 0.
  void SetNumVertices(ULong count);
  ULong GetNumVertices() const { return static_cast<ULong>(m_arrays.positions.size()); }
  void SetVertex(ULong vertex, const Math::CPoint3f& position);
  const Math::CPoint3f& GetVertex(ULong vertex) const;

  void SetNumIndices(ULong count);
  ULong GetNumIndices() const { return static_cast<ULong>(m_arrays.indices.size()); }
  void SetIndex(ULong position, std::uint16_t vertex);
  std::uint16_t GetIndex(ULong position) const;

  void SetNumColorChannels(ULong count);
  ULong GetNumColorChannels() const { return static_cast<ULong>(m_arrays.colors.size()); }
  void SetColor(ULong channel, ULong vertex, ULong color);
  ULong GetColor(ULong channel, ULong vertex) const;

  void SetNumTexCoordChannels(ULong count);
  ULong GetNumTexCoordChannels() const { return static_cast<ULong>(m_arrays.texCoords.size()); }
  void SetTexCoord(ULong channel, ULong vertex, const Math::CPoint3f& coordinate);
  const Math::CPoint3f& GetTexCoord(ULong channel, ULong vertex) const;

  // Normals, one per vertex, each pointing out of the side of the surface its vertex is lit from
  // (lit effects read them). Off at first; switched on, every normal is (0, 0, 0) until set;
  // switched off, they are forgotten.
  void SetHasNormals(bool on);
  bool HasNormals() const { return m_arrays.hasNormals; }
  void SetNormal(ULong vertex, const Math::CPoint3f& normal);
  // An error for a mesh without normals.
  const Math::CPoint3f& GetNormal(ULong vertex) const;

  // MeshChannels bits; a change takes effect with the next buffers made.
  void SetDynamicChannels(ULong channels);
  ULong GetDynamicChannels() const { return m_dynamicChannels; }

  // Subsets: a material over the indices [firstIndex, firstIndex + indexCount) (kAllIndices: to the
  // last), each naming vertex baseVertex + index, and a name. Setting subset n makes subsets up to
  // n as needed (new ones draw nothing). The mesh holds a reference on each material.
  void SetMaterial(ULong subset, Render::IMaterialResource* material, ULong firstIndex, ULong indexCount,
                   ULong baseVertex, const char* name);
  // False, and the outputs untouched, for a subset the mesh does not have.
  bool GetMaterial(ULong subset, AutoPtr<Render::IMaterialResource>& material, ULong& firstIndex, ULong& indexCount,
                   ULong& baseVertex, std::string& name) const;
  // Subset 0 draws every index with the material (its name stays).
  void SetMaterial(Render::IMaterialResource* material);
  void SetNumSubsets(ULong count);
  ULong GetNumSubsets() const { return static_cast<ULong>(m_subsets.size()); }

  // New buffers sized to the arrays, filled from them (after the vertex or index count changed).
  void CreateRenderBuffers();
  // The arrays written into the buffers, which are made anew only when the arrays outgrew them.
  void UpdateRenderBuffers();
  void ReleaseRenderBuffers();

  // The box of the positions; empty without vertices.
  Math::CAABBox GetBoundingBox() const;

  // IRenderSystemClient
  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  // Brings the buffers up to date for this draw, then answers the subsets to draw (none while
  // there is nothing to draw).
  ULong GetNumSubObjects(ICommon* camera) override;
  void GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf& transform) override;
  void RenderPrimitives(Render::IRenderSystemRasterizer*) override {}

private:
  friend class CMeshSubsetClient;

  struct Subset {
    AutoPtr<Render::IMaterialResource> material;
    ULong firstIndex = 0;
    ULong indexCount = 0;
    ULong baseVertex = 0;
    std::string name;
  };

  // The subset drawn as sub-object `index`: without subsets, one over every index.
  const Subset& DrawnSubset(ULong index) const;
  // Writes the arrays into the buffers: everything, or (all false) the dynamic channels only.
  void WriteBuffers(bool all);

  CMeshArrays m_arrays;
  std::vector<Subset> m_subsets;
  ULong m_primitiveType = Render::eTriangleList;
  ULong m_dynamicChannels = 0;
  std::unique_ptr<CMeshRenderBuffers> m_buffers;
  std::vector<AutoPtr<CMeshSubsetClient>> m_subsetClients;
};

}  // namespace Varnoth::Voxadel
