#pragma once
// A 3D view inside the GUI: a grob whose sub-grobs are scene objects, drawn inside the container's
// rectangle with its own clear colour, depth range, view transform and projection, all taken from
// its grob properties. The window manager hands its render client to the render system, which
// calls BeginRender and EndRender (the IGUIContainer2 part) around the contents: they set the
// render system up for the view and restore it afterwards. For the GUI's hit tests the whole
// container is one grob.
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Math/Transform.h"
#include "Voxadel/BaseGrobContainer.h"
#include "Wexel/IGUIContainer.h"
#include "Wexel/IViewportContainer.h"

namespace Varnoth::Render {
class IRenderSystem;
}

namespace Varnoth::Wexel {

class CViewportContainer : public CObject<Voxadel::CBaseGrobContainerVector, IGUIContainer, IViewportContainer> {
public:
  static constexpr ULong implID = 276520;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CViewportContainer";

  CViewportContainer();
  const char* GetName() override { return "ViewportContainer"; }
  ULong GetImplID() override { return implID; }
  ICommon* GetInterface(Long id) override;

  // Reads the properties and follows their writes from then on.
  void Init() override;
  // The grob's own "SetProp": the written property, when it is one of the view's, is read again.
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

  // IGUIContainer: one grob for hit tests, no contents area, sub-grobs without GUI handles.
  Math::CPoint3f& GetPosition(Math::CPoint3f& position) override;
  ReprHdls& GetSubGrobHandles(ReprHdls& handles, ULong index) override;
  Voxadel::IGrob* HitTest(float x, float y) override;
  void BringToFront(Voxadel::IGrob*) override {}
  bool HasContentsArea() override { return false; }
  void GetContentsArea(float&, float&, float&, float&) override {}
  void GetContentsDisplacement(float&, float&) override {}
  Math::CPoint3f& GetContentsPosition(Math::CPoint3f& position) override { return GetPosition(position); }

  // Saves the render system's viewport and transforms, sets the container's rectangle in screen
  // pixels and clears it, then sets the container's camera.
  void BeginRender();
  // Puts back what BeginRender saved.
  void EndRender();

protected:
  ~CViewportContainer() override = default;

private:
  // The IGUIContainer2 part: the object's four common operations, the render-client operations
  // answered as the container's own render client (52) answers them, and the two hooks.
  class CFramePart final : public IGUIContainer2 {
  public:
    explicit CFramePart(CViewportContainer& owner) : m_owner(owner) {}

    Long Release() override;
    void AddReference() override;
    ICommon* GetInterface(Long id) override;
    ULong GetImplID() override;

    Render::IMaterialResource* GetMaterial() override;
    Render::IMultiRenderBuffer* GetVertexBuffer() override;
    Render::IRenderBuffer* GetIndexBuffer() override;
    const Math::CPoint3f* GetLocalOrigin() override;
    const Math::CTransformf* GetLocalMatrix() override;
    ULong GetNumSubObjects(ICommon* camera) override;
    void GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf& transform) override;
    void RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) override;

    void BeginRender() override { m_owner.BeginRender(); }
    void EndRender() override { m_owner.EndRender(); }
    void Reserved14() override {}
    void Reserved15() override {}

  private:
    Render::IRenderSystemClient* OwnClient();

    CViewportContainer& m_owner;
  };

  // Top-left pixels and depth range, as the render system takes them.
  struct Viewport {
    ULong x = 0, y = 0, width = 100, height = 100;
    float minZ = 0.0f, maxZ = 1.0f;
  };
  // The rectangle in base units from the parent's contents origin, which it may lie left of or above.
  struct Place {
    Long x = 0, y = 0;
    ULong width = 100, height = 100;
  };
  struct RenderState {
    Viewport viewport;
    Math::CTransformf world, view;
    Math::CMatrix4f projection;
  };
  struct Handles {
    ULong position = 0, width = 0, height = 0, minZ = 0, maxZ = 0, clearColour = 0, view = 0, projection = 0;
  };

  void TakeHandles();
  void ListenToWrites();
  // Reads the property behind the handle into its member; other handles are ignored.
  void Follow(ULong handle);
  // The container's rectangle in screen pixels, its depth range kept.
  Viewport ScreenViewport();
  static Render::IRenderSystem& RenderSystem();
  static RenderState ReadState(Render::IRenderSystem& render);
  static void WriteState(Render::IRenderSystem& render, const RenderState& state);

  Place m_place;
  float m_minZ = 0.0f;
  float m_maxZ = 1.0f;
  Math::CPoint4f m_clearColour{0.0f, 0.0f, 0.0f, 1.0f};
  Math::CTransformf m_view = Math::CTransformf::Identity();
  Math::CMatrix4f m_projection = Math::CMatrix4f::Identity();
  RenderState m_saved;  // meaningful between BeginRender and EndRender
  Handles m_handles;
  CFramePart m_frame{*this};
};

}  // namespace Varnoth::Wexel
