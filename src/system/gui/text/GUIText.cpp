// The GUI's text grob.
#include "text/GUIText.h"

#include "ClampedCast.h"
#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Voxadel/IFontObject.h"
#include "Wexel/GUIWorld.h"
#include "render/GUIQuad.h"

namespace Varnoth::Wexel {

namespace {

constexpr auto kListenerPriority = Core::INotifier::eDefaultPriority;

// Sets the flag for the scope, and clears it again even when the scope raises.
class CFlagScope {
public:
  explicit CFlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
  ~CFlagScope() { m_flag = false; }
  CFlagScope(const CFlagScope&) = delete;
  CFlagScope& operator=(const CFlagScope&) = delete;

private:
  bool& m_flag;
};

// Asked at each use: the world ends with its window manager, so a kept pointer would outlive it.
IWindowManager* RunningWindowManager() {
  CGUIWorld* world = CGUIWorld::GetGUIWorld();
  return world != nullptr ? world->GetWindowManager() : nullptr;
}

// Base units to whole pixels, truncated toward zero; places and sizes from files and scripts may be
// anything.
Long ToPixels(float baseUnits, float scale) { return ClampedCast<Long>(baseUnits * scale); }

}  // namespace

CGUIText::CGUIText() {
  AddListener("SetProp", this, kListenerPriority);
  AddListener("RemProp", this, kListenerPriority);
  ListenToRenderSystemResets();
}

// Without a render system there is nothing to follow. The listener part leaves the render system's
// notifier when this grob goes.
void CGUIText::ListenToRenderSystemResets() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  if (!config.ExistProperty("RenderSystem.renderSystem")) return;
  auto* notifier = static_cast<Core::INotifier*>(
      config.GetProperty("RenderSystem.renderSystem").GetInterface(Core::INotifier::iid));
  ULong slot = 0;
  if (notifier != nullptr && notifier->ExistSlot("ResetRS", slot)) notifier->AddListener(slot, this, kListenerPriority);
}

void CGUIText::Init() {
  CBaseGrob::Init();
  m_handles.position = GetPropertyHandle("p3Position");
  m_handles.wordWrap = GetPropertyHandle("bWordWrap");
  m_handles.justify = GetPropertyHandle("iJustify");
  m_handles.height = GetPropertyHandle("iHeight");
  m_handles.width = GetPropertyHandle("iWidth");
  m_handles.lineSpacing = GetPropertyHandle("fLineSpacing");
  m_handles.text = GetPropertyHandle("sText");
  m_handles.multiLine = GetPropertyHandle("bMultiLine");
}

std::string CGUIText::ActivePrefix() {
  std::string active;
  GetProperty("sRepresentationActive", active);
  return "TextForms." + active;
}

void CGUIText::Rebuild() {
  if (m_building || m_loading || RunningWindowManager() == nullptr) return;
  CFlagScope building(m_building);
  const std::string prefix = ActivePrefix();
  float horizontal = 1, vertical = 1;
  ScreenScale(horizontal, vertical);
  WriteFontHeight(prefix, vertical);
  MakeTextObject(prefix);
}

// Linked in the template to the font object's height, so the font follows the screen's scale. A
// representation without it has nothing to write.
void CGUIText::WriteFontHeight(const std::string& prefix, float verticalScale) {
  Long size = 0;
  GetProperty("iSize", size);
  ULong handle = 0;
  if (ExistProperty((prefix + ".iHeight").c_str(), &handle)) {
    SetProperty(handle, ToPixels(static_cast<float>(size), verticalScale));
  }
}

// With no font object connected the font and text stay as they were; a font object that gives no
// font leaves nothing to draw.
void CGUIText::MakeTextObject(const std::string& prefix) {
  ICommon* connected = GetConnectedObject((prefix + ".soFont").c_str());
  auto* fontObject = connected != nullptr
                         ? static_cast<Voxadel::IFontObject*>(connected->GetInterface(Voxadel::IFontObject::iid))
                         : nullptr;
  if (fontObject == nullptr) return;
  fontObject->GetFontInstance(m_font);
  if (m_font == nullptr) {
    m_textObject = nullptr;
    return;
  }
  m_font->CreateTextObject(m_textObject);
  UpdateParameters();
}

void CGUIText::UpdateParameters() {
  if (m_handles.position == 0) return;  // not initialised yet
  float horizontal = 1, vertical = 1;
  ScreenScale(horizontal, vertical);
  PlaceBox(horizontal, vertical);
  TakeLook();
  if (m_textObject == nullptr) return;
  std::string text;
  GetProperty(m_handles.text, text);
  m_textObject->Clear();
  m_textObject->AddText(text.c_str(), &m_params);
}

// The position counts from the parent's contents position.
void CGUIText::PlaceBox(float horizontal, float vertical) {
  Math::CPoint3f position;
  GetProperty(m_handles.position, position);
  const Math::CPoint3f origin = ParentOrigin(*this);
  Long width = 0, height = 0;
  GetProperty(m_handles.width, width);
  GetProperty(m_handles.height, height);
  m_params.x = ToPixels(position.x + origin.x, horizontal);
  m_params.y = ToPixels(position.y + origin.y, vertical);
  m_params.z = position.z + origin.z;
  m_params.width = ToPixels(static_cast<float>(width), horizontal);
  m_params.height = ToPixels(static_cast<float>(height), vertical);
}

// The active representation's colour and the line layout, as the grob holds them.
void CGUIText::TakeLook() {
  Math::CPoint4f colour{m_params.red, m_params.green, m_params.blue, m_params.alpha};
  GetProperty((ActivePrefix() + ".p4Color").c_str(), colour);
  m_params.red = colour.x;
  m_params.green = colour.y;
  m_params.blue = colour.z;
  m_params.alpha = colour.w;
  bool wordWrap = false, multiLine = false;
  GetProperty(m_handles.wordWrap, wordWrap);
  GetProperty(m_handles.multiLine, multiLine);
  GetProperty(m_handles.justify, m_params.justify);
  GetProperty(m_handles.lineSpacing, m_params.lineSpacing);
  m_params.wordWrap = wordWrap ? 1 : 0;
  m_params.multiLine = multiLine ? 1 : 0;
}

ULong CGUIText::GetNumSubObjects(ICommon*) {
  if (m_textObject == nullptr) Rebuild();
  return m_textObject != nullptr ? 1 : 0;
}

// The text has no transform of its own: the caller's stays as it is.
void CGUIText::GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf&) {
  client = nullptr;
  if (index != 0 || m_textObject == nullptr) return;
  UpdateParameters();
  client = static_cast<Render::IRenderSystemClient*>(m_textObject->GetInterface(Render::IRenderSystemClient::iid));
}

Core::INotifyListener::ListenerRetInfo CGUIText::Notify(const FastString& key, Core::INotifier* notifier,
                                                        Core::CNotificationInfo* info) {
  if (key == FastString("SetProp") || key == FastString("ResetRS")) Rebuild();
  return CBaseGrob::Notify(key, notifier, info);
}

void CGUIText::Serialize(Core::CSerializationManager& manager, void* userData) {
  manager.Serialize(CBaseGrob::GetVersion(), "parent_version");
  CBaseGrob::Serialize(manager, userData);
}

void CGUIText::Unserialize(Core::CSerializationManager& manager, unsigned char version, void* userData) {
  if (version != CGUIText::GetVersion()) {
    Raise(Format("A saved text grob has version %u; this library reads version %u", version, CGUIText::GetVersion()));
  }
  CFlagScope loading(m_loading);
  unsigned char parentVersion = 0;
  manager.Unserialize(parentVersion, "parent_version");
  CBaseGrob::Unserialize(manager, parentVersion, userData);
}

}  // namespace Varnoth::Wexel
