#pragma once
// The render system: an OpenGL 3.3 core context on the main window (or off-screen), a back buffer
// of the settings' size, and the drawing of clients with the passes of their materials.
#include <memory>
#include <optional>
#include <vector>

#include "Kelm/IKelmSubSystem.h"
#include "Notifier.h"
#include "Render/IRenderSystem.h"
#include "RenderSettings.h"
#include "frame/FrameImage.h"
#include "frame/DrawSpace.h"
#include "frame/ScreenshotRequest.h"

namespace Varnoth::Render {

class CBackBuffer;
class CCursor;
class CGLDevice;
class CPassBinder;
class CRasterizer;

class CRenderSystem : public CObject<Core::CBaseNotifier, IRenderSystem, Kelm::IKelmSubSystem> {
public:
  static constexpr ULong implID = 731250;
  static constexpr const char* category = "RenderSystem";
  static constexpr const char* className = "RenderSystem::CRenderSystem";

  CRenderSystem();
  const char* GetName() override { return "CRenderSystem"; }
  ULong GetImplID() override { return implID; }

  // IKelmSubSystem
  void Init() override;
  void Shutdown() override;

  // IRenderSystem
  Long GetStatus() override;
  void Present() override;
  void RenderClient(IRenderSystemClient* client, ICommon* camera, ULong mode) override;
  Long Clear(ULong flags, const Math::CPoint4f* colour, float depth, ULong stencil) override;
  void ShowCursor(bool show) override;
  bool IsCursorShown() override;
  void SetCursor(Long hotSpotX, Long hotSpotY, Kelm::IResource* texture) override;
  void SetCursorPosition(float x, float y) override;
  void CreateRenderBuffer(AutoPtr<IRenderBuffer>& out, ULong elementCount, const CRenderBufferLayout& layout, bool dynamic,
                          bool writeOnly, bool softwareProcessing) override;
  void CreateMultiRenderBuffer(AutoPtr<IMultiRenderBuffer>& out) override;
  void SetWorldTransform(const Math::CTransformf& transform) override { m_space.SetWorld(transform); }
  void SetViewTransform(const Math::CTransformf& transform) override { m_space.SetView(transform); }
  void SetProjection(const Math::CMatrix4f& projection) override { m_space.SetProjection(projection); }
  void GetWorldTransform(Math::CTransformf& transform) override { transform = m_space.GetWorld(); }
  void GetViewTransform(Math::CTransformf& transform) override { transform = m_space.GetView(); }
  void GetProjection(Math::CMatrix4f& projection) override { projection = m_space.GetProjection(); }
  void SetViewport(ULong x, ULong y, ULong width, ULong height, float minZ, float maxZ) override;
  void GetViewport(ULong& x, ULong& y, ULong& width, ULong& height, float& minZ, float& maxZ) override;

  // Clients drawn at the end of every frame, before the cursor, until removed (not held).
  void AddOverlay(IRenderSystemClient* client);
  void RemoveOverlay(IRenderSystemClient* client);

  // The frame as drawn so far, top row first.
  CFrameImage ReadFrame();
  bool IsOnScreen() const;
  std::size_t GetProgramCount() const;

protected:
  ~CRenderSystem() override;

private:
  void RequireInit(const char* operation) const;
  void MakeDevice();
  void Publish();
  void Unpublish();
  void ReleaseDevice();
  // Draws the client under `world` (its parent's placing), and its sub-objects under its own.
  void DrawClient(IRenderSystemClient* client, ICommon* camera, const Math::CTransformf& world, int depth);
  void DrawPasses(IRenderSystemClient* client);
  void DrawSubObjects(IRenderSystemClient* client, ICommon* camera, const Math::CTransformf& world, int depth);
  void ResetViewport();
  void SaveScreenshotIfDue();
  static void RaiseGLError(const char* during);
  void FollowSettings();

  std::unique_ptr<CGLDevice> m_device;
  std::unique_ptr<CBackBuffer> m_backBuffer;
  std::unique_ptr<CPassBinder> m_binder;
  std::unique_ptr<CCursor> m_cursor;
  AutoPtr<CRasterizer> m_rasterizer;
  CRenderSettings m_settings;
  std::optional<CScreenshotRequest> m_screenshot;
  Long m_presented = 0;
  ULong m_resetSlot = 0;
  bool m_cursorShown = true;  // kept before Init too
  std::vector<IRenderSystemClient*> m_overlays;
  // The transforms and the viewport. Pre-transformed draws map their pixels through the whole
  // frame; the viewport bounds clears and untransformed draws.
  CDrawSpace m_space;
};

}  // namespace Varnoth::Render
