#pragma once
// The smallest drawable mesh: plain arrays of positions, 16-bit indices, colour channels and
// texture-coordinate channels, turned into one interleaved vertex buffer and one index buffer of the
// running render system ("RenderSystem.renderSystem"). The viewport, the curves, the point
// collections and the edition objects draw their lines with it; owners make it directly.
//
// A static mesh is written into its buffers by FillRenderBuffers. A dynamic one is written again
// before every draw, from whatever its arrays hold then: when they have outgrown the buffers (more
// vertices or indices, or other channels), the buffers are made anew before the render system is
// handed them, so a refill never writes past their end.
#include <vector>

#include "BaseObject.h"
#include "Math/Point.h"
#include "Math/Transform.h"
#include "Render/IMaterialResource.h"
#include "Render/IRenderBuffer.h"
#include "Render/IRenderSystemClient.h"

namespace Mirevo {

class CSuperSimpleMesh : public Varnoth::CObject<Varnoth::CBaseObject, Varnoth::Render::IRenderSystemClient> {
public:
  using ULong = Varnoth::ULong;
  using Word = Varnoth::Word;

  // Owners hold it by value, so it is destroyed by its owner rather than by its last reference.
  CSuperSimpleMesh() = default;
  // Arrays and settings are copied; the render buffers are shared.
  CSuperSimpleMesh(const CSuperSimpleMesh& other) = default;
  CSuperSimpleMesh& operator=(const CSuperSimpleMesh& other) = default;
  ~CSuperSimpleMesh() override = default;

  const char* GetName() override { return "SuperSimpleMesh"; }
  ULong GetImplID() override { return static_cast<ULong>(-1); }

  // dynamic: written again before every draw; threeFloatPositions: x, y, z go to the buffer (usage 1),
  // else x, y, z, w (usage 7, pre-transformed).
  void Init(bool dynamic, bool threeFloatPositions);

  // 2 line list, 3 line strip, 4 triangle list, 5 triangle strip, 6 triangle fan. A point list (1)
  // is an error and the type stays.
  void SetPrimitiveType(ULong type);
  ULong GetPrimitiveType() const { return m_primitiveType; }

  // New vertices are zero; every channel follows the count.
  void SetNumVertices(ULong count);
  ULong GetNumVertices() const { return static_cast<ULong>(m_positions.size()); }
  // x, y, z; w stays.
  void SetVertex(ULong index, const Varnoth::Math::CPoint3f& position);
  void SetVertex(ULong index, const Varnoth::Math::CPoint4f& position);
  void GetVertex(ULong index, Varnoth::Math::CPoint3f& position) const;

  void SetNumIndices(ULong count);
  ULong GetNumIndices() const { return static_cast<ULong>(m_indices.size()); }
  void SetIndex(ULong index, Word vertex);
  Word GetIndex(ULong index) const;

  // Each channel holds one packed 0xAARRGGBB colour per vertex.
  void SetNumColorChannels(ULong count);
  ULong GetNumColorChannels() const { return static_cast<ULong>(m_colours.size()); }
  void SetColor(ULong channel, ULong vertex, ULong colour);
  ULong GetColor(ULong channel, ULong vertex) const;

  // Each channel holds three floats per vertex.
  void SetNumTexCoordChannels(ULong count);
  ULong GetNumTexCoordChannels() const { return static_cast<ULong>(m_texCoords.size()); }
  void SetTexCoord(ULong channel, ULong vertex, const Varnoth::Math::CPoint3f& coordinates);
  Varnoth::Math::CPoint3f GetTexCoord(ULong channel, ULong vertex) const;

  void SetMaterial(Varnoth::Render::IMaterialResource* material) { m_material = material; }

  // Makes the buffers for the arrays as they are now and, for a static mesh, writes them. Nothing
  // happens without vertices.
  void FillRenderBuffers();
  // Lets the buffers go.
  void Reset();

  // IRenderSystemClient
  Varnoth::Render::IMaterialResource* GetMaterial() override { return m_material; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override;
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override;
  const Varnoth::Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Varnoth::Math::CTransformf* GetLocalMatrix() override { return &m_localMatrix; }
  ULong GetNumSubObjects(Varnoth::ICommon*) override { return 0; }
  void GetSubObject(ULong, Varnoth::Render::IRenderSystemClient*& client, Varnoth::Math::CTransformf&) override {
    client = nullptr;
  }
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer* rasterizer) override;

  // What n indices of a type draw: line list n / 2, line strip n - 1, triangle list n / 3,
  // triangle strip and fan n - 2 (never below 0), any other type 0.
  static ULong PrimitiveCount(ULong type, ULong indices);

private:
  struct DrawRange {
    ULong firstVertex = 0;
    ULong vertexCount = 0;
    ULong firstIndex = 0;
    ULong indexCount = 0;
  };

  // An error naming the array when the position lies past its end.
  static void CheckPlace(const char* array, ULong index, std::size_t size);
  // The vertex layout the arrays need now.
  Varnoth::Render::CRenderBufferLayout VertexLayout() const;
  void CreateBuffers();
  bool BuffersFitArrays() const;
  // A dynamic mesh's buffers are made anew when its arrays no longer fit them.
  void KeepDynamicBuffersFitting();
  void WriteBuffers();
  void WriteVertices();
  void WriteIndices();

  Varnoth::Math::CTransformf m_localMatrix = Varnoth::Math::CTransformf::Identity();
  Varnoth::Render::CRenderBufferLayout m_declaration;  // of the vertex buffer made last
  Varnoth::AutoPtr<Varnoth::Render::IRenderBuffer> m_vertexBuffer;
  Varnoth::AutoPtr<Varnoth::Render::IMultiRenderBuffer> m_streams;
  Varnoth::AutoPtr<Varnoth::Render::IRenderBuffer> m_indexBuffer;
  ULong m_vertexCapacity = 0;  // what the buffers were made for
  ULong m_indexCapacity = 0;
  std::vector<Varnoth::Math::CPoint4f> m_positions;
  std::vector<Word> m_indices;
  std::vector<std::vector<ULong>> m_colours;
  std::vector<std::vector<Varnoth::Math::CPoint3f>> m_texCoords;
  DrawRange m_range;
  ULong m_primitiveType = 4;
  Varnoth::AutoPtr<Varnoth::Render::IMaterialResource> m_material;
  bool m_dynamic = false;
  bool m_threeFloatPositions = true;
};

}  // namespace Mirevo
