#pragma once
// The root of the GUI: the grob container that holds every top-level panel, one background (top)
// grob and the tooltip, and that turns the GUI tree into the draw list the render system draws
// each frame. Panels are laid out in base units (1024 x 768 unless changed), scaled to the screen
// when "WindowManagerData.bScaleToScreen" is set. There is one: it publishes itself as
// "Wexel.WindowManager", and the GUI world lives as long as it does.
#include <vector>

#include "Math/Point.h"
#include "Render/IRenderSystem.h"
#include "Voxadel/BaseGrobContainer.h"
#include "Wexel/GUIHandles.h"
#include "Wexel/IGUIContainer.h"
#include "Wexel/IWindowManager.h"
#include "manager/DrawList.h"

namespace Varnoth::Wexel {

class IGUIEventManager;

class CWindowManager
    : public CObject<Voxadel::CBaseGrobContainer, IWindowManager, IGUIContainer, IGUIContainer2> {
  using Base = CObject<Voxadel::CBaseGrobContainer, IWindowManager, IGUIContainer, IGUIContainer2>;

public:
  static constexpr ULong implID = 665772;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CWindowManager";
  static constexpr const char* kTooltipFile = "Dat/GUI/Grobs/Instances/Tooltip.grob.qxx";

  // Raises, touching nothing, when a window manager is already published.
  CWindowManager();
  const char* GetName() override { return "WindowManager"; }
  ULong GetImplID() override { return implID; }
  // 52 is the render client through which the frame is prepared.
  ICommon* GetInterface(Long id) override;

  // IGrob: the tooltip, the property handles, the screen size and the render system's resets.
  void Init() override;
  // "ResetRS": the screen size and the ratios follow at once.
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

  // ISerializable: the grob, then the children ("WindowManagerControls"); not the top grob or the tooltip.
  unsigned char GetVersion() override { return 0; }
  void Serialize(Core::CSerializationManager& manager, void* userData) override;
  void PreUnserialize() override;
  void Unserialize(Core::CSerializationManager& manager, unsigned char version, void* userData) override;

  // IGrobContainer: the top grob, the tooltip, then the children.
  void AddSubGrob(Voxadel::IGrob* grob) override;
  void RemoveSubGrob(Voxadel::IGrob* grob) override;
  // The tooltip stays.
  void ClearSubGrobs() override;
  ULong GetNumSubGrobs() override;
  Voxadel::IGrob* GetSubGrob(ULong index) override;

  // IWindowManager
  void SetState(Long state) override { m_mode = state; }
  Long GetState() override { return m_mode; }
  void SetBaseSize(Long width, Long height) override;
  void GetBaseSize(Long& width, Long& height) override;
  void GetScale(float& horizontal, float& vertical) override;
  void SetTopGrob(Voxadel::IGrob* grob) override;
  Voxadel::IGrob* GetTopGrob() override { return m_topGrob; }
  void ShowTooltip(const char* text) override;
  void HideTooltip() override;

  // IGUIContainer: at the screen's origin, without a contents area.
  Math::CPoint3f& GetPosition(Math::CPoint3f& position) override;
  ReprHdls& GetSubGrobHandles(ReprHdls& handles, ULong index) override;
  Voxadel::IGrob* HitTest(float x, float y) override;
  void BringToFront(Voxadel::IGrob* grob) override;
  bool HasContentsArea() override { return false; }
  void GetContentsArea(float&, float&, float&, float&) override {}
  void GetContentsDisplacement(float&, float&) override {}
  Math::CPoint3f& GetContentsPosition(Math::CPoint3f& position) override { return GetPosition(position); }

  // IRenderSystemClient: nothing of its own; the sub-objects are the frame's draw list.
  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  // Prepares the frame; the number of draw-list entries.
  ULong GetNumSubObjects(ICommon* camera) override;
  // Entry `index` of the draw list; the transform is left alone.
  void GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf& transform) override;
  void RenderPrimitives(Render::IRenderSystemRasterizer*) override {}

  // IGUIContainer2: nothing to set up around the GUI.
  void BeginRender() override {}
  void EndRender() override {}
  void Reserved14() override {}
  void Reserved15() override {}

protected:
  // Unpublished, out of the GUI world (which goes with it).
  ~CWindowManager() override;
  // The children, the top grob and the tooltip let go while the whole object stands.
  void OnGrobDestroy() override;

private:
  // What the frame preparation clips to while it walks a container with a contents area.
  struct ClipState {
    bool active = false;
    float x = 0, y = 0, height = 0, width = 0;
    float dx = 0, dy = 0;
  };

  // Construction and destruction
  void Publish();
  void Unpublish();
  static AutoPtr<Render::IRenderSystemClient> FindTextRenderer();
  void ListenToResets();

  // Scale
  void ReadScreenSize();
  void ReadMode();
  void ComputeRatios();

  // Sub-grobs
  std::ptrdiff_t FindChild(Voxadel::IGrob* grob) const;
  void AppendChild(Voxadel::IGrob* grob);
  void EraseChild(std::ptrdiff_t index);
  void ReleaseChildren();
  void Unparent(Voxadel::IGrob* grob);
  bool IsOwnParentOf(Voxadel::IGrob* grob);

  // Hit test
  static bool TakesClickAt(Voxadel::IGrob* grob, const ReprHdls& handles, float x, float y, Math::CPoint3f& position);
  static Voxadel::IGrob* HitInside(Voxadel::IGrob* grob, const Math::CPoint3f& position, float x, float y);

  // Tooltip
  void LoadTooltip();
  void GetCursor(Long& x, Long& y);
  Voxadel::IGrob* TooltipText();
  ULong MeasureTooltip(Voxadel::IGrob* text, const char* tooltip);

  // Frame preparation
  void SynchroniseBaseSize();
  Long SynchroniseBaseValue(const char* key, ULong handle, Long stored);
  void PaintAndBatch(Voxadel::IGrob* grob, const ReprHdls& handles);
  void BatchGrob(Voxadel::IGrob* grob, const ReprHdls& handles);
  void BatchQuad(Voxadel::IGrob* grob, const ReprHdls& handles);
  IGUIRenderObject* QuadOf(Voxadel::IGrob* grob, const ReprHdls& handles, Render::IMaterialResource*& material);
  bool IsClippedAway(const Math::CPoint3f& position, float width, float height) const;
  void BatchSubGrobs(Voxadel::IGrob* grob, IGUIContainer* container);

  std::vector<AutoPtr<Voxadel::IGrob>> m_children;  // drawn in this order
  std::vector<ReprHdls> m_childHandles;              // one per child
  CDrawList m_drawList;
  Render::IRenderSystem* m_renderSystem = nullptr;  // no reference: it outlives the GUI
  AutoPtr<Voxadel::IGrob> m_topGrob;
  AutoPtr<Voxadel::IGrob> m_tooltip;
  ReprHdls m_tooltipHandles;
  ReprHdls m_topGrobHandles;
  ULong m_scaleToScreenHandle = 0;
  ULong m_baseHeightHandle = 0;
  ULong m_baseWidthHandle = 0;
  Long m_screenWidth = 0;
  Long m_screenHeight = 0;
  Long m_baseWidth = 1024;
  Long m_baseHeight = 768;
  float m_verticalRatio = 1.0f;
  float m_horizontalRatio = 1.0f;
  Long m_mode = 1;  // 1 scale to the screen, 0 do not
  bool m_scaled = false;
  AutoPtr<Render::IRenderSystemClient> m_textRenderer;
  ClipState m_clip;
  Long m_batchCount = 0;  // "Wexel.Stats.batchCount"
};

}  // namespace Varnoth::Wexel
