#pragma once
// The software cursor: a texture drawn over the finished frame, its hot spot at the mouse.
#include "Kelm/IResource.h"
#include "buffers/MultiRenderBuffer.h"
#include "effects/ParameterLookup.h"
#include "effects/PassBinder.h"

namespace Varnoth::Render {

class CRasterizer;

class CCursor : private CParameterLookup {
public:
  CCursor();
  ~CCursor() override;

  // The texture must come from the texture system; it stays locked in memory while it is the
  // cursor's. Null takes the cursor away.
  void Set(Long hotSpotX, Long hotSpotY, Kelm::IResource* texture);
  void Show(bool show) { m_shown = show; }
  bool IsShown() const { return m_shown; }
  void SetPosition(float x, float y);
  // Lets go of the texture.
  void Clear() { Set(0, 0, nullptr); }

  // Drawn only when shown and set.
  void Draw(CPassBinder& binder, CRasterizer& rasterizer, int targetWidth, int targetHeight);

private:
  double NumberOf(const std::string&) const override { return 0.0; }
  CTexture* TextureOf(const std::string&) const override { return m_texture; }

  CTexture* m_texture = nullptr;  // one reference and one lock held
  Long m_hotSpotX = 0;
  Long m_hotSpotY = 0;
  float m_x = 0.0f;
  float m_y = 0.0f;
  bool m_shown = true;
  CPassState m_pass;
  AutoPtr<CRenderBuffer> m_vertices;
  AutoPtr<CRenderBuffer> m_indices;
  AutoPtr<CMultiRenderBuffer> m_streams;
};

}  // namespace Varnoth::Render
