/*
 * Keeps the bars of one frame and acts as a client of the render system, which gets the material,
 * streams and indices through the getters and has the bars drawn through RenderPrimitives. There
 * is no local origin or matrix, as the vertices carry positions that are already transformed.
 */
#pragma once
// Draws up to 128 bars of the statistics overlay as coloured quads, with the bar effect.
#include <array>

#include "Render/IMaterialResource.h"
#include "Render/IRenderBuffer.h"
#include "Render/IRenderSystem.h"
#include "Render/IRenderSystemClient.h"
#include "diagnostics/GraphicBar.h"

namespace Varnoth::Kelm {

class CGraphicBarManager : public CObject<CBaseObject, Render::IRenderSystemClient> {
public:
  static constexpr ULong kMaxBars = 128;

  // The render system and the bar effect's material, loaded by the caller.
  CGraphicBarManager(Render::IRenderSystem& renderSystem, Render::IMaterialResource* material);
  const char* GetName() override { return "GraphicBarManager"; }

  // Raises when all 128 bars are taken.
  void AddBar(ULong x, ULong y, ULong width, ULong height, const CBarColour& start, const CBarColour& end, ULong value,
              bool background, const CBarColour& backgroundColour);
  // Changes the count alone: 0 starts a new set, and the old bars stay in the array until AddBar
  // overwrites them.
  void SetBarCount(ULong count) { m_count = count; }
  ULong GetBarCount() const { return m_count; }
  // The index has to be below GetBarCount(); later slots may hold bars of an earlier frame.
  const CGraphicBar& GetBar(ULong index) const { return m_bars[index]; }

  // IRenderSystemClient
  Render::IMaterialResource* GetMaterial() override { return m_material; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return m_streams; }
  Render::IRenderBuffer* GetIndexBuffer() override { return m_indices; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return 0; }
  void GetSubObject(ULong, IRenderSystemClient*&, Math::CTransformf&) override {}
  void RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) override;

  // Has to match the layout in the constructor: four floats and a 32-bit colour, 20 bytes
  // together.
  struct CVertex {
    float x, y, z, w;
    ULong colour;
  };

protected:
  ~CGraphicBarManager() override;

private:
  ULong m_count = 0;
  std::array<CGraphicBar, kMaxBars> m_bars;
  AutoPtr<Render::IRenderBuffer> m_indices;
  AutoPtr<Render::IRenderBuffer> m_vertices;
  AutoPtr<Render::IMultiRenderBuffer> m_streams;
  AutoPtr<Render::IMaterialResource> m_material;
};

}  // namespace Varnoth::Kelm
