#pragma once
// The 3D view of the application: a grob that a GUI panel holds, and at the same time a process of
// the window layer that draws its scene every frame and turns the window's mouse and keyboard
// messages into 3D events. It owns its camera, the root of its scene graph, its navigation handler,
// the selection of pickable objects, its event listeners and the two meshes of the zoom rectangle.
//
// The class is built in three parts, each in its own folder: the grob itself (grob/), the 3D event
// dispatch (events/) and the camera moves that navigation drives (navigation/).
#include <map>
#include <string>
#include <vector>

#include "Kelm/IKelmProcess.h"
#include "Kelm/IResource.h"
#include "Kelm/KelmNotifications.h"
#include "Math/AABBox.h"
#include "Math/Point.h"
#include "Math/Transform.h"
#include "Mirevo/HitTestInfo.h"
#include "Mirevo/I3DEventHandler.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/IViewportEventListener.h"
#include "Mirevo/ListenerList.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "Mirevo/SuperSimpleMesh.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportEvent3D.h"
#include "Render/IRenderSystem.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/BaseGrobContainer.h"
#include "Voxadel/GrobNotifications.h"
#include "events/MouseEvents.h"
#include "meshes/RectangleOverlay.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Mirevo {

// What the navigation handler keeps of the camera at a button press (navigation/).
struct CPressSnapshot;

class CViewport
    : public Varnoth::CObject<Varnoth::Voxadel::CBaseGrobContainerVector, Varnoth::Kelm::IKelmProcess, IViewport,
                              ISensitive, IViewportEventListener> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using CPoint2f = Varnoth::Math::CPoint2f;
  using CPoint3f = Varnoth::Math::CPoint3f;
  using CPoint4f = Varnoth::Math::CPoint4f;
  using CTransformf = Varnoth::Math::CTransformf;
  using CAABBox = Varnoth::Math::CAABBox;
  using CKelmExecutionContext = Varnoth::Kelm::CKelmExecutionContext;

  static constexpr ULong implID = 594391;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CViewport";

  // ============================================================================================
  // The grob: construction, configuration keys, process hooks, drawing, selection, framing,
  // saving (grob/).
  // ============================================================================================

  CViewport();
  CViewport(const CViewport&) = delete;
  CViewport& operator=(const CViewport&) = delete;

  const char* GetName() override { return "CViewport"; }
  ULong GetImplID() override { return implID; }

  // The eight "Camera.Limits." properties of the grob.
  enum LimitProperty {
    eLimitPitchAngle, eLimitYawAngle, eLimitNearPlane, eLimitFarPlane,
    eLimitPitchFlag, eLimitYawFlag, eLimitNearFlag, eLimitFarFlag, eLimitCount
  };
  // A "SetProp" of one of the limit properties: read again into the viewport and the camera's
  // navigation control, as Init reads it. Another handle changes nothing.
  void LimitPropertyChanged(ULong handle);

  // The viewport's number: 1 for the first viewport of the process, never given again.
  Long GetNumber() const { return m_number; }

  // IGrob: refuses a viewport whose parent grob lacks the size its projection needs.
  void Init() override;

  // IKelmProcess
  void Init(const CKelmExecutionContext& context) override;
  ExecAction Exec(const CKelmExecutionContext& context) override;
  void Shutdown(const CKelmExecutionContext& context) override;
  void OnSleep(const CKelmExecutionContext& context) override;
  void OnWakeUp(const CKelmExecutionContext& context) override;
  Varnoth::ICommon* Signal(const char*, Varnoth::ICommon*) override { return nullptr; }

  // IViewport
  void Render() override;
  void SetViewportRect(const CPoint2f& leftTop, float width, float height) override;
  void GetViewportRect(CPoint2f& leftTop, float& width, float& height) override;
  void SetClearColor(const CPoint4f& colour) override;
  CPoint4f GetClearColor() override { return m_clearColour; }
  void SetSceneRoot(ISceneGraphNode* root) override;
  ISceneGraphNode* GetSceneRoot() override { return m_sceneRoot; }
  void UpdateNavigationLimits() override;
  CViewportCamera* GetCamera() override { return &m_camera; }
  void UpdateProjection() override;
  void SetViewportMode(ViewportMode mode) override;
  void SetSecondaryMode(ViewportMode mode) override { m_secondaryMode = mode; }
  ViewportMode GetViewportMode() override { return m_mode; }
  ViewportMode GetSecondaryMode() override { return m_secondaryMode; }
  void ClearSelection() override;
  void AddToSelection(const CHitTestInfo& hit, Long focusMode) override;
  void RemoveFromSelection(ISensitive* object) override;
  std::vector<CHitTestInfo>* GetSelection() override { return &m_selection; }
  void SetNavigationNode(ISceneGraphNode* node) override;
  ISceneGraphNode* GetNavigationNode() override { return m_navigationNode; }
  void ResetNavigationNode() override;
  void UpdateNavigationAngles() override;
  void FrameScene(bool adjustPlanes) override;
  void FrameBox(const CAABBox& box, bool adjustPlanes) override;
  void FrameScreenRect(const CPoint2f& corner1, const CPoint2f& corner2, bool adjustPlanes) override;
  void SetFramingScale(float scale) override { m_framingScale = scale; }

  // The navigation control's mode for a viewport mode: 0 for Orbit, 2 for Pan and Zoom; other modes
  // leave it.
  void SetNavigationControlMode(ViewportMode mode);
  // Moves the camera by `side` along its side axis and `up` along its up axis, in world units.
  void MoveCameraInItsPlane(float side, float up);
  // The tools kernel's cursor ("ArrowCursor", "CrossCursor").
  void SetCursor(const char* name);
  // Accumulated orbit angles, in half turns.
  float GetNavigationYaw() const { return m_navigationYaw; }
  float GetNavigationPitch() const { return m_navigationPitch; }
  // Half the limits, in radians, against which Orbit clamps the angles.
  float GetPitchLimit() const { return m_pitchLimit; }
  float GetYawLimit() const { return m_yawLimit; }
  bool LimitsPitch() const { return m_limitPitch; }
  bool LimitsYaw() const { return m_limitYaw; }

  // IRenderSystemClient, as the grob container base's render-client list: the scene root, the
  // attached grobs, then the zoom rectangle's fill and outline while it is shown.
  const CTransformf* GetLocalMatrix() override { return &m_localTransform; }
  ULong GetNumSubObjects(Varnoth::ICommon* camera) override;
  void GetSubObject(ULong index, Varnoth::Render::IRenderSystemClient*& client, CTransformf& transform) override;
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

  // The attached grobs: drawn as extra render clients.
  void AddAttachedGrob(Varnoth::Voxadel::IGrob* grob);
  void RemoveAttachedGrob(Varnoth::Voxadel::IGrob* grob);
  void ClearAttachedGrobs() { m_attachedGrobs.clear(); }
  ULong GetNumAttachedGrobs() const { return static_cast<ULong>(m_attachedGrobs.size()); }
  Varnoth::Voxadel::IGrob* GetAttachedGrob(ULong index) const;

  // ISensitive: the navigation handler is the viewport's own handler.
  void SetHandler(Varnoth::AutoPtr<I3DEventHandler> handler) override { m_navigationHandler = handler; }
  Varnoth::AutoPtr<I3DEventHandler> GetHandler() override;
  void LockSensitive() override { m_sensitivityLocked = true; }
  void UnLockSensitive() override { m_sensitivityLocked = false; }
  bool IsSensitivityLocked() const { return m_sensitivityLocked; }

  // ISerializable: the viewport's own version is 0; the grob's version is saved as "parent_version".
  unsigned char GetVersion() override { return 0; }
  void Serialize(Varnoth::Core::CSerializationManager& manager, void* userData) override;
  void Unserialize(Varnoth::Core::CSerializationManager& manager, unsigned char version, void* userData) override;

  // ============================================================================================
  // 3D event dispatch: the window layer's messages turned into named events, dispatched and
  // published on the six slots (events/).
  // ============================================================================================

  // The message handler of "MouseMsg", "KeybdMsg" and the grob's own "SetProp".
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;

  // IViewportEventListener
  void RegisterEvent(Long id, const char* name) override;
  bool ProcessEvent(ViewportEvent3D* event) override;
  void AddEventListener(IViewportEventListener* listener) override;
  void RemoveEventListener(IViewportEventListener* listener) override;

  // The message handler on the window layer's "MouseMsg" and "KeybdMsg" slots; nothing without a
  // window layer.
  void Connect();
  void Disconnect();

  // Set by the navigation handler when it used the event.
  void SetEventConsumed(bool consumed) { m_eventConsumed = consumed; }
  bool IsEventConsumed() const { return m_eventConsumed; }
  // This viewport holds the mouse (set and cleared by the navigation handler).
  void SetActive(bool active) { m_active = active; }
  bool IsActive() const { return m_active; }
  bool IsButtonHeld() const { return m_buttonHeld; }
  // Library-wide: some viewport holds the mouse, and which one (its number); messages reach no other
  // viewport meanwhile.
  static bool SomeViewportHoldsMouse() { return s_mouseHeld; }
  static Long ActiveViewportNumber() { return s_activeViewport; }
  static void HoldMouse(Long viewportNumber) { s_mouseHeld = true; s_activeViewport = viewportNumber; }
  static void ReleaseMouse() { s_mouseHeld = false; }

  // ============================================================================================
  // Navigation: the camera moves that the navigation handler drives (navigation/).
  // ============================================================================================

  // Deltas in normalised screen units.
  void Orbit(float dYaw, float dPitch);
  void Pan(float dx, float dy);
  void VerticalPan(float dy);
  void ZoomDrag(float startY, float currentY, const CPressSnapshot& press);
  // The rectangle from `start` to `current` (screen units of the event's position) in the event's
  // part of the window.
  void ShowZoomRectangle(const CPoint2f& start, const CPoint2f& current, const ViewportEvent3D& event);
  void HideZoomRectangle() { m_zoomRectangleShown = false; }
  bool IsZoomRectangleShown() const { return m_zoomRectangleShown; }

protected:
  ~CViewport() override;
  void OnGrobDestroy() override;

private:
  // ---- grob (grob/) ----
  void RegisterEventNames();
  void WriteConfigurationKeys();
  void RemoveConfigurationKey();
  void MakeRectangleMeshes();
  void AttachedGrobClient(Varnoth::Voxadel::IGrob* grob, Varnoth::Render::IRenderSystemClient*& client,
                          CTransformf& transform);
  void TakeWindowSize();
  void TakeLimitHandles();
  void ListenToOwnProperties();
  void TakeParentHandles();
  void ReadLimits();
  void ReadLimit(LimitProperty which);
  std::string Label();
  void CopyLimitsToControl();
  void ReadParentClearColour();
  void TakeRenderSystem();
  void LoadCursorTextures();
  void CreateEventSlots();
  Varnoth::Voxadel::IGrob* ParentGrob();
  std::size_t FindSelected(ISensitive* object) const;
  void FramingDepthRange(float nearPlane, float diagonal, float& nearOut, float& farOut) const;
  void SetDepthRange(float nearPlane, float farPlane);
  void FrameBoxOrthographic(const CPoint3f& centre, const CPoint3f& extents, float diagonal, bool adjustPlanes);
  void FrameBoxPerspective(const CPoint3f& centre, const CPoint3f& extents, float diagonal, bool adjustPlanes);
  void FrameScreenRectOrthographic(const CPoint2f& c1, const CPoint2f& c2, CPoint3f seenCentre,
                                   const CPoint3f& extents, bool adjustPlanes);
  void FrameScreenRectPerspective(const CPoint2f& c1, const CPoint2f& c2, const CPoint3f& centre,
                                  const CPoint3f& extents, bool adjustPlanes);

  Long m_number;
  std::vector<Varnoth::AutoPtr<Varnoth::Voxadel::IGrob>> m_attachedGrobs;
  CTransformf m_subObjectTransform;
  CPoint4f m_clearColour{0.6f, 0.6f, 0.6f, 1.0f};
  Varnoth::AutoPtr<ISceneGraphNode> m_sceneRoot;
  CViewportCamera m_camera;
  ViewportMode m_mode = eModeSelection;
  ViewportMode m_secondaryMode = eModeOrbit;
  Varnoth::AutoPtr<I3DEventHandler> m_navigationHandler;
  bool m_sensitivityLocked = false;
  bool m_zoomRectangleShown = false;
  Varnoth::Render::IRenderSystem* m_renderSystem = nullptr;
  CTransformf m_localTransform = CTransformf::Identity();
  Long* m_windowWidth = nullptr;
  Long* m_windowHeight = nullptr;
  float m_rectWidth = 1.0f;
  float m_rectHeight = 1.0f;
  float m_rectLeft = 0.0f;
  float m_rectTop = 0.0f;
  float m_framingScale = 1.2f;
  CRectangleOverlay m_zoomRectangle;
  Varnoth::AutoPtr<Varnoth::Kelm::IResource> m_crossCursor;
  Varnoth::AutoPtr<Varnoth::Kelm::IResource> m_arrowCursor;
  std::vector<CHitTestInfo> m_selection;

  // ---- 3D event dispatch (events/) ----
  bool m_eventConsumed = false;
  bool m_active = false;
  bool m_buttonHeld = false;
  CListenerList<IViewportEventListener> m_listeners;
  ULong m_mouseListenerHandle = 0;
  ULong m_keyboardListenerHandle = 0;

  // ---- grob (grob/) ----
  IToolsKernel* m_toolsKernel = nullptr;
  bool m_limitsInitialised = false;
  ULong m_limitHandles[eLimitCount] = {};
  enum ParentHandle { eParentViewMatrix, eParentProjMatrix, eParentHScale, eParentVScale, eParentHandleCount };
  ULong m_parentHandles[eParentHandleCount] = {};
  float m_pitchLimit = 0.0f;
  float m_yawLimit = 0.0f;
  float m_nearLimit = 0.005f;
  float m_farLimit = 10000.0f;
  bool m_limitPitch = false;
  bool m_limitYaw = false;
  bool m_limitNear = true;
  bool m_limitFar = false;
  Varnoth::AutoPtr<ISceneGraphNode> m_navigationNode;
  float m_navigationYaw = 0.0f;
  float m_navigationPitch = 0.0f;
  float m_framingFieldOfView = 20.0f;

  // ---- 3D event dispatch (events/) ----
  ListenerRetInfo OnMouse(Varnoth::Kelm::CMouseMsgNotificationInfo& mouse);
  void OnKeyboard(const Varnoth::Kelm::CKeybdMsgNotificationInfo& keyboard);
  bool ContainsWindowPoint(float fx, float fy) const;
  void FollowButton(ButtonChange change, Varnoth::Kelm::CMouseMsgNotificationInfo& mouse);
  // True when the navigation handler used the event, so that the selection does not get it.
  bool NavigationConsumes(ViewportEvent3D& event);
  void DispatchToSelection(ViewportEvent3D& event);
  void DispatchToListeners(ViewportEvent3D& event);
  void Publish(const ViewportEvent3D& event);
  Varnoth::ICommon* Identity() { return GetInterface(Varnoth::ICommon::iid); }

  enum EventSlot { eSlotLeftDown, eSlotLeftUp, eSlotRightDown, eSlotRightUp, eSlotMouseMove, eSlotKeyboard, eSlotCount };
  ULong m_slots[eSlotCount] = {};  // 0 until created: slot 0 is every notifier's "Destroy"
  std::map<std::string, Long> m_eventNames;
  inline static bool s_mouseHeld = false;
  inline static Long s_activeViewport = 0;
};

}  // namespace Mirevo
