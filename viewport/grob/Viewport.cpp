// The viewport's construction, its configuration keys and its destruction.
#include "grob/Viewport.h"

#include <typeinfo>

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Mirevo/PublishedViewports.h"
#include "navigation/NavigationHandler.h"
#include "scenegraph/SceneGraphNode.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr const char kToolsKernelKey[] = "Mirevo.Tools.mirevoToolsKernel";

// Monotonic for the whole process, so that two viewports never share a key.
Long s_viewportCounter = 0;

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

}  // namespace

CViewport::CViewport() : m_number(0) {
  m_toolsKernel = static_cast<IToolsKernel*>(Config().GetProperty(kToolsKernelKey).GetInterface(IToolsKernel::iid));
  m_camera.LookAt({0, 0, -200}, {0, 0, 0}, {0, 1, 0});
  m_camera.SetNearPlane(1.0f);
  m_camera.SetFarPlane(1000.0f);
  m_camera.SetProjectionType(Math::Ortho);
  SetCursor("ArrowCursor");
  RegisterEventNames();
  m_navigationHandler = AutoPtr<I3DEventHandler>(new C3DEventHandler(this));
  m_navigationHandler->Release();  // the creation's reference
  TakeWindowSize();
  MakeRectangleMeshes();
  m_number = ++s_viewportCounter;
  WriteConfigurationKeys();
  AutoPtr<ISceneGraphNode> root(new CSceneGraphNode);
  root->Release();
  SetSceneRoot(root);
  ResetNavigationNode();
}

// The event names every viewport knows from the start.
void CViewport::RegisterEventNames() {
  static constexpr struct {
    const char* name;
    Long id;
  } kNames[] = {{"Fire", eEventFire},         {"Change", eEventChange},         {"Middle", eEventMiddle},
                {"MouseXMove", eEventMouseXMove}, {"MouseYMove", eEventMouseYMove}, {"MouseWheel", eEventMouseWheel},
                {"Ctrl", eEventCtrl},         {"Shift", eEventShift}};
  for (const auto& entry : kNames) m_eventNames[entry.name] = entry.id;
}

// Read live: the pointers stay valid while the properties exist, and the type check refuses any
// other type than long.
void CViewport::TakeWindowSize() {
  m_windowWidth = &Config().GetProperty("RenderSystem.iWidth").GetValue<Long>();
  m_windowHeight = &Config().GetProperty("RenderSystem.iHeight").GetValue<Long>();
}

void CViewport::WriteConfigurationKeys() {
  Core::CConfigSystem& config = Config();
  if (config.ExistProperty(kPublishedViewportCountKey)) {
    config.SetPropertyInt32(kPublishedViewportCountKey, m_number + 1);
  } else {
    config.AddPropertyInt32(kPublishedViewportCountKey, m_number + 1);
  }
  // A raw pointer: the configuration must not keep the viewport alive.
  config.AddProperty(PublishedViewportKey(m_number).c_str(), static_cast<Voxadel::CBaseGrobContainer*>(this),
                     Core::CProperty::eNone);
}

// Only a key that still names this viewport goes: the root process may have removed the whole
// domain, or another object may hold the key since.
void CViewport::RemoveConfigurationKey() {
  Core::CConfigSystem& config = Config();
  const std::string key = PublishedViewportKey(m_number);
  if (!config.ExistProperty(key.c_str())) return;
  Core::CProperty& property = config.GetProperty(key.c_str());
  if (property.GetType() != typeid(Voxadel::CBaseGrobContainer*)) return;
  if (property.GetValue<Voxadel::CBaseGrobContainer*>() != static_cast<Voxadel::CBaseGrobContainer*>(this)) return;
  config.RemoveProperty(key.c_str());
}

// At the last release, while the whole object stands: nobody may reach it any more through the
// configuration or the window layer.
void CViewport::OnGrobDestroy() {
  RemoveConfigurationKey();
  Disconnect();
  // Gone in the middle of a drag: the other viewports would otherwise wait for its release forever.
  if (s_mouseHeld && s_activeViewport == m_number) ReleaseMouse();
  if (m_sceneRoot != nullptr) m_sceneRoot->SetViewport(nullptr);
  m_attachedGrobs.clear();
  CBaseGrobContainerVector::OnGrobDestroy();
}

// Members go in the reverse order of their declaration, which is the release order the viewport
// needs: its names, its navigation node, listeners, selection, cursors, meshes, handler, camera and
// scene root, then the grob container base.
CViewport::~CViewport() = default;

}  // namespace Mirevo
