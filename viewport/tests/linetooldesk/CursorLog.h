#pragma once
// Stands for the render system before the tools kernel while it loads: the kernel keeps it as the
// render system to set its cursors on, so every cursor a tool or an edition object asks the kernel
// for passes here, is logged by name ("cursor CrossCursor") and goes on to the render system. The
// names come from Learn: the kernel is asked for each name once, and the texture it sets is noted.
#include <map>
#include <string>

#include "Render/IRenderSystem.h"

namespace Mirevo::LineToolDeskTesting {

class CCursorLog : public Varnoth::CObject<Varnoth::CBaseObject, Varnoth::Render::IRenderSystem> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;

  explicit CCursorLog(Varnoth::Render::IRenderSystem* renderSystem) : m_render(renderSystem) {}
  const char* GetName() override { return "CursorLog"; }

  // The next cursor set is the one called `name`; it is not logged. Cursors are logged from the
  // first lesson on.
  void Learn(const char* name) {
    m_learning = name;
    m_logging = true;
  }

  void SetCursor(Long hotSpotX, Long hotSpotY, Varnoth::Kelm::IResource* texture) override;

  Long GetStatus() override { return m_render->GetStatus(); }
  void Present() override { m_render->Present(); }
  void RenderClient(Varnoth::Render::IRenderSystemClient* client, Varnoth::ICommon* camera, ULong mode) override {
    m_render->RenderClient(client, camera, mode);
  }
  Long Clear(ULong flags, const Varnoth::Math::CPoint4f* colour, float depth, ULong stencil) override {
    return m_render->Clear(flags, colour, depth, stencil);
  }
  void ShowCursor(bool show) override { m_render->ShowCursor(show); }
  bool IsCursorShown() override { return m_render->IsCursorShown(); }
  void SetCursorPosition(float x, float y) override { m_render->SetCursorPosition(x, y); }
  void CreateRenderBuffer(Varnoth::AutoPtr<Varnoth::Render::IRenderBuffer>& out, ULong elementCount,
                          const Varnoth::Render::CRenderBufferLayout& layout, bool dynamic, bool writeOnly,
                          bool softwareProcessing) override {
    m_render->CreateRenderBuffer(out, elementCount, layout, dynamic, writeOnly, softwareProcessing);
  }
  void CreateMultiRenderBuffer(Varnoth::AutoPtr<Varnoth::Render::IMultiRenderBuffer>& out) override {
    m_render->CreateMultiRenderBuffer(out);
  }
  void SetWorldTransform(const Varnoth::Math::CTransformf& transform) override { m_render->SetWorldTransform(transform); }
  void SetViewTransform(const Varnoth::Math::CTransformf& transform) override { m_render->SetViewTransform(transform); }
  void SetProjection(const Varnoth::Math::CMatrix4f& projection) override { m_render->SetProjection(projection); }
  void GetWorldTransform(Varnoth::Math::CTransformf& transform) override { m_render->GetWorldTransform(transform); }
  void GetViewTransform(Varnoth::Math::CTransformf& transform) override { m_render->GetViewTransform(transform); }
  void GetProjection(Varnoth::Math::CMatrix4f& projection) override { m_render->GetProjection(projection); }
  void SetViewport(ULong x, ULong y, ULong width, ULong height, float minZ, float maxZ) override {
    m_render->SetViewport(x, y, width, height, minZ, maxZ);
  }
  void GetViewport(ULong& x, ULong& y, ULong& width, ULong& height, float& minZ, float& maxZ) override {
    m_render->GetViewport(x, y, width, height, minZ, maxZ);
  }

private:
  Varnoth::Render::IRenderSystem* m_render;  // as the kernel would hold it
  std::string m_learning;
  bool m_logging = false;
  std::map<Varnoth::Kelm::IResource*, std::string> m_names;  // the kernel's textures live as long as it
};

}  // namespace Mirevo::LineToolDeskTesting
