// The window manager's life, its configuration and the scale from base units to the screen.
#include "manager/WindowManager.h"

#include "ConfigSystem.h"
#include "Kelm/IResourceManager.h"
#include "Kernel.h"
#include "Wexel/GUIWorld.h"

namespace Varnoth::Wexel {

namespace {

constexpr const char* kPublishedKey = "Wexel.WindowManager";
constexpr const char* kBaseHeightKey = "Wexel.WindowManager.BaseHeight";
constexpr const char* kBaseWidthKey = "Wexel.WindowManager.BaseWidth";
constexpr const char* kBatchCountKey = "Wexel.Stats.batchCount";
constexpr ULong kFontSystem = 800538;
constexpr auto kResetPriority = static_cast<Core::INotifier::ListenerPriority>(750);

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

}  // namespace

CWindowManager::CWindowManager() {
  m_renderSystem = static_cast<Render::IRenderSystem*>(
      Config().GetProperty("Kelm.renderSystem").GetInterface(Render::IRenderSystem::iid));
  m_textRenderer = FindTextRenderer();
  // Before anything else is touched: a second window manager fails here and changes nothing.
  Config().AddProperty(kPublishedKey, static_cast<ICommon*>(static_cast<IWindowManager*>(this)), Core::CProperty::eNone);
  try {
    Config().AddPropertyInt32(kBaseHeightKey, m_baseHeight);
    Config().AddPropertyInt32(kBaseWidthKey, m_baseWidth);
    Config().AddPropertyPointer(kBatchCountKey, &m_batchCount, Core::CProperty::eReadOnly);
    CGUIWorld::GetInstance()->SetWindowManager(this);
  } catch (...) {
    // No destructor runs for an object that was never made: nothing may point at it.
    Unpublish();
    throw;
  }
}

CWindowManager::~CWindowManager() {
  Unpublish();
  m_drawList.Release();
}

void CWindowManager::OnGrobDestroy() {
  ReleaseChildren();
  Unparent(m_topGrob);
  m_topGrob = nullptr;
  // The tooltip lives in the grob manager's root container; it goes with the window manager.
  if (m_tooltip != nullptr && m_tooltip->GetParent() != nullptr) m_tooltip->GetParent()->RemoveSubGrob(m_tooltip);
  m_tooltip = nullptr;
  // The quads made for the last frame hold their grobs.
  m_drawList.Begin();
}

// The "Wexel" domain is the window manager's.
void CWindowManager::Unpublish() {
  Config().RemoveSubDomain("Wexel");
  CGUIWorld* world = CGUIWorld::GetGUIWorld();
  if (world != nullptr && world->GetWindowManager() == this) world->SetWindowManager(nullptr);
}

AutoPtr<Render::IRenderSystemClient> CWindowManager::FindTextRenderer() {
  auto* resources = static_cast<Kelm::IResourceManager*>(
      Config().GetProperty("Kelm.resourceManager").GetInterface(Kelm::IResourceManager::iid));
  ICommon* fonts = resources != nullptr ? resources->GetResourceSystem(kFontSystem) : nullptr;
  return fonts != nullptr ? static_cast<Render::IRenderSystemClient*>(fonts->GetInterface(Render::IRenderSystemClient::iid))
                          : nullptr;
}

ICommon* CWindowManager::GetInterface(Long id) {
  if (id == Render::IRenderSystemClient::iid) return static_cast<Render::IRenderSystemClient*>(static_cast<IGUIContainer2*>(this));
  return Base::GetInterface(id);
}

void CWindowManager::Init() {
  LoadTooltip();
  m_baseHeightHandle = GetPropertyHandle("WindowManagerData.iBaseHeight");
  m_baseWidthHandle = GetPropertyHandle("WindowManagerData.iBaseWidth");
  m_scaleToScreenHandle = GetPropertyHandle("WindowManagerData.bScaleToScreen");
  ReadScreenSize();
  ListenToResets();
  ReadMode();
  // The base size its file gives scales the input that comes before the first frame.
  SynchroniseBaseSize();
  ComputeRatios();
  Base::Init();
}

void CWindowManager::ListenToResets() {
  if (!Config().ExistProperty("RenderSystem.renderSystem")) return;
  auto* notifier = static_cast<Core::INotifier*>(
      Config().GetProperty("RenderSystem.renderSystem").GetInterface(Core::INotifier::iid));
  ULong slot = 0;
  if (notifier == nullptr || !notifier->ExistSlot("ResetRS", slot)) return;
  ULong handle = 0;
  if (!notifier->IsConnected(slot, this, handle)) notifier->AddListener(slot, this, kResetPriority);
}

CWindowManager::ListenerRetInfo CWindowManager::Notify(const FastString& key, Core::INotifier* notifier,
                                                       Core::CNotificationInfo* info) {
  if (key == FastString("ResetRS")) {
    ReadScreenSize();
    ReadMode();
    ComputeRatios();
  }
  return Base::Notify(key, notifier, info);
}

void CWindowManager::ReadScreenSize() {
  m_screenWidth = Config().GetPropertyInt32("RenderSystem.iWidth");
  m_screenHeight = Config().GetPropertyInt32("RenderSystem.iHeight");
}

void CWindowManager::ReadMode() {
  bool scaleToScreen = false;
  GetProperty(m_scaleToScreenHandle, scaleToScreen);
  m_mode = scaleToScreen ? 1 : 0;
}

void CWindowManager::ComputeRatios() {
  m_verticalRatio = static_cast<float>(m_screenHeight) / static_cast<float>(m_baseHeight);
  m_horizontalRatio = static_cast<float>(m_screenWidth) / static_cast<float>(m_baseWidth);
  m_scaled = m_mode == 1 && (m_verticalRatio != 1.0f || m_horizontalRatio != 1.0f);
}

void CWindowManager::GetScale(float& horizontal, float& vertical) {
  horizontal = m_scaled ? m_horizontalRatio : 1.0f;
  vertical = m_scaled ? m_verticalRatio : 1.0f;
}

// The grob's properties too: the next frame would otherwise take their old values for a change.
void CWindowManager::SetBaseSize(Long width, Long height) {
  m_baseWidth = width;
  m_baseHeight = height;
  Config().SetPropertyInt32(kBaseHeightKey, height);
  Config().SetPropertyInt32(kBaseWidthKey, width);
  if (m_baseWidthHandle != 0) SetProperty(m_baseWidthHandle, width);
  if (m_baseHeightHandle != 0) SetProperty(m_baseHeightHandle, height);
}

void CWindowManager::GetBaseSize(Long& width, Long& height) {
  m_baseWidth = Config().GetPropertyInt32(kBaseWidthKey);
  m_baseHeight = Config().GetPropertyInt32(kBaseHeightKey);
  width = m_baseWidth;
  height = m_baseHeight;
}

}  // namespace Varnoth::Wexel
