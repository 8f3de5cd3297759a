// The GUI event manager: window mouse and keyboard messages become GUI messages on grobs.
#include "events/GUIEventManager.h"

#include "ErrorHandler.h"
#include "Kelm/IKelm.h"
#include "Kernel.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "Wexel/GUIWorld.h"

namespace Varnoth::Wexel {

namespace {

constexpr const char kKelmProperty[] = "Kelm.kelm";

// The GUI is drawn over the viewports, which listen to the window's input at the default priority:
// it hears the input first, so that a press on a grob over a view is the grob's. Among equal
// priorities the order would follow the two listeners' addresses.
constexpr auto kInputPriority = static_cast<Core::INotifier::ListenerPriority>(Core::INotifier::eDefaultPriority + 1);

// Indexed by the records' types.
constexpr std::array<const char*, 11> kMouseMessageNames = {
    "LBtnDownMsg", "LBtnUpMsg",   "LBtnDClickMsg", "MBtnDownMsg",   "MBtnUpMsg",    "MBtnDClickMsg",
    "RBtnDownMsg", "RBtnUpMsg",   "RBtnDClickMsg", "MouseWheelMsg", "MouseMoveMsg"};
constexpr std::array<const char*, 4> kKeyboardMessageNames = {"CharEntryMsg", "KeyDownMsg", "KeyUpMsg",
                                                              "AppCommandMsg"};

// In the order of the handle enumerations.
constexpr const char* kMousePropertyNames[] = {"uiModifier", "uiXCoord", "uiYCoord",
                                               "uiXDelta",   "uiYDelta", "fWheelRotation"};
constexpr const char* kKeyboardPropertyNames[] = {"cChar", "uiKeyStatus"};

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

// The window layer's notifier published as "Kelm.kelm", or null.
Core::INotifier* PublishedKelm() {
  if (!Config().ExistProperty(kKelmProperty)) return nullptr;
  ICommon* kelm = Config().GetProperty(kKelmProperty).GetInterface(Kelm::IKelm::iid);
  return kelm != nullptr ? static_cast<Core::INotifier*>(kelm->GetInterface(Core::INotifier::iid)) : nullptr;
}

Core::INotifier& KelmNotifier() {
  Core::INotifier* kelm = PublishedKelm();
  if (kelm == nullptr) Raise("GUIEventManager can't get Kelm from Kelm.kelm");
  return *kelm;
}

ULong SlotOf(Core::INotifier& kelm, const char* name, const char* failure) {
  ULong slot = 0;
  if (!kelm.ExistSlot(name, slot)) Raise(failure);
  return slot;
}

Voxadel::IGrobManager& GrobManager() {
  auto* manager = static_cast<Voxadel::IGrobManager*>(
      Config().GetProperty("Kelm.grobManager").GetInterface(Voxadel::IGrobManager::iid));
  if (manager == nullptr) Raise("GUIEventManager can't get the grob manager from Kelm.grobManager");
  return *manager;
}

AutoPtr<Voxadel::IGrob> CreateMessageGrob(Voxadel::IGrobManager& manager, const char* templateFile,
                                          const char* name) {
  AutoPtr<Voxadel::IGrob> grob;
  manager.CreateFromTemplate(grob, manager.GetDefaultParent(), templateFile, name);
  return grob;
}

// Every message writes these: a template without one of them is refused here, not at each message.
template <std::size_t N>
void TakeHandles(Voxadel::IGrob& grob, const char* const (&names)[N], std::array<ULong, N>& handles) {
  for (std::size_t i = 0; i < N; ++i) {
    handles[i] = grob.GetPropertyHandle(names[i]);
    if (handles[i] == Voxadel::kNoHandle) {
      Raise(Format("GUIEventManager: the message grob \"%s\" has no property \"%s\"", grob.GetInstanceName().c_str(),
                   names[i]));
    }
  }
}

void TakeOutOfTree(Voxadel::IGrob* grob) {
  Voxadel::IGrobContainer* parent = grob != nullptr ? grob->GetParent() : nullptr;
  if (parent != nullptr) parent->RemoveSubGrob(grob);
}

Voxadel::IGrob* WindowManagerGrob() {
  CGUIWorld* world = CGUIWorld::GetGUIWorld();
  IWindowManager* windowManager = world != nullptr ? world->GetWindowManager() : nullptr;
  return windowManager != nullptr ? static_cast<Voxadel::IGrob*>(windowManager->GetInterface(Voxadel::IGrob::iid))
                                  : nullptr;
}

// The receiver is held for the call: its handler may drop the last other reference to it.
void InvokeIfHandled(AutoPtr<Voxadel::IGrob> receiver, const char* message, Voxadel::IGrob& parameters) {
  if (receiver != nullptr && receiver->ExistMessage(message)) {
    receiver->Invoke(message, static_cast<Long>(parameters.GetInstanceID()));
  }
}

// Coordinates and their differences are kept bit for bit: a move left or up is negative.
Long Difference(Long now, Long before) {
  return static_cast<Long>(static_cast<ULong>(now) - static_cast<ULong>(before));
}

}  // namespace

CGUIEventManager::CGUIEventManager() {
  Core::INotifier& kelm = KelmNotifier();
  m_mouseSlot = SlotOf(kelm, "MouseMsg", "GUIEventManager can't get the MouseMsg slot in Kelm.");
  m_keyboardSlot = SlotOf(kelm, "KeybdMsg", "GUIEventManager can't get the KeybdMsg slot in Kelm.");
  m_widthProperty = &Config().GetProperty("RenderSystem.iWidth");
  m_heightProperty = &Config().GetProperty("RenderSystem.iHeight");
  CreateMessageGrobs();
  // Last, so that a failure above leaves no registration behind.
  m_mouseListener = kelm.AddListener(m_mouseSlot, this, kInputPriority);
  m_keyboardListener = kelm.AddListener(m_keyboardSlot, this, kInputPriority);
  m_kelm = &kelm;
}

CGUIEventManager::~CGUIEventManager() {
  // Nothing may leave a destructor: an error, logged by the error path, ends its own step only.
  try {
    LeaveKelm();
  } catch (const Core::CException&) {
  }
  m_captured = false;
  m_captureGrob = nullptr;
  try {
    ReleaseMessageGrobs();
  } catch (const Core::CException&) {
  }
}

void CGUIEventManager::CreateMessageGrobs() {
  Voxadel::IGrobManager& manager = GrobManager();
  try {
    m_mouseMessageGrob = CreateMessageGrob(manager, "MouseMessageGrob.GrobTemplate.qxx", "MouseMessageGrob");
    TakeHandles(*m_mouseMessageGrob, kMousePropertyNames, m_mouseHandles);
    m_keyboardMessageGrob = CreateMessageGrob(manager, "KeybdMessageGrob.GrobTemplate.qxx", "KeybdMessageGrob");
    TakeHandles(*m_keyboardMessageGrob, kKeyboardPropertyNames, m_keyboardHandles);
  } catch (...) {
    ReleaseMessageGrobs();  // nothing half made stays in the tree
    throw;
  }
}

// The message grobs live under the root container only for the event manager's sake.
void CGUIEventManager::ReleaseMessageGrobs() {
  for (AutoPtr<Voxadel::IGrob>* grob : {&m_mouseMessageGrob, &m_keyboardMessageGrob}) {
    TakeOutOfTree(*grob);
    *grob = nullptr;
  }
}

// A window layer published since is not the one joined, and holds none of these handles.
void CGUIEventManager::LeaveKelm() {
  if (Core::CKernel::GetInstance().GetConfigSystem() == nullptr || m_kelm == nullptr) return;
  if (PublishedKelm() != m_kelm) return;
  m_kelm->RemoveListener(m_mouseListener);
  m_kelm->RemoveListener(m_keyboardListener);
}

Long CGUIEventManager::SetCapture(Voxadel::IGrob* grob) {
  if (m_captured) return grob == m_captureGrob.Get() ? eAlreadyCaptured : eCapturedByAnother;
  // No grob: nothing to send the mouse to, and nothing could end the capture.
  if (grob == nullptr) return eReleased;
  m_captureGrob = grob;
  m_captured = true;
  return eCaptured;
}

Long CGUIEventManager::ReleaseCapture(Voxadel::IGrob* grob) {
  if (!m_captured) return eReleased;
  if (grob != m_captureGrob.Get()) return eCapturedByAnother;
  m_captured = false;
  AutoPtr<Voxadel::IGrob> released;
  std::swap(released, m_captureGrob);  // the grob may go only once the state is consistent
  return eReleased;
}

Long CGUIEventManager::GetCapture(Voxadel::IGrob*& grob) {
  grob = m_captureGrob.Get();
  return m_captured ? 1 : 0;
}

Voxadel::IGrob* CGUIEventManager::GetMouseMessageGrob() { return m_mouseMessageGrob.Get(); }

Voxadel::IGrob* CGUIEventManager::GetKeybdMessageGrob() { return m_keyboardMessageGrob.Get(); }

Long CGUIEventManager::GetWidth() { return m_widthProperty->GetValue<Long>(); }

Long CGUIEventManager::GetHeight() { return m_heightProperty->GetValue<Long>(); }

CGUIEventManager::ListenerRetInfo CGUIEventManager::Notify(const FastString& key, Core::INotifier*,
                                                           Core::CNotificationInfo* info) {
  // Without a GUI world and its window manager the GUI has nobody to give input to.
  CGUIWorld* world = CGUIWorld::GetGUIWorld();
  if (info == nullptr || world == nullptr || world->GetWindowManager() == nullptr) return eContinue;
  AutoPtr<IGUIEventManager> alive(this);  // a handler may take the world, and with it this, away
  if (key == FastString("MouseMsg") && info->m_uiCID == Kelm::CMouseMsgNotificationInfo::CID) {
    return OnMouse(*static_cast<Kelm::CMouseMsgNotificationInfo*>(info));
  }
  if (key == FastString("KeybdMsg") && info->m_uiCID == Kelm::CKeybdMsgNotificationInfo::CID) {
    return OnKeyboard(*static_cast<Kelm::CKeybdMsgNotificationInfo*>(info));
  }
  return eContinue;
}

CGUIEventManager::ListenerRetInfo CGUIEventManager::OnMouse(Kelm::CMouseMsgNotificationInfo& mouse) {
  if (mouse.type < 0 || mouse.type >= static_cast<Long>(kMouseMessageNames.size())) return eContinue;
  WriteMouseMessage(mouse);
  // Another listener holds the window capture: the mouse is its own.
  if (mouse.captureOwner != nullptr && mouse.captureOwner != Self()) return eContinue;
  const char* message = kMouseMessageNames[mouse.type];
  const bool captured = m_captured;
  if (captured) {
    InvokeIfHandled(m_captureGrob, message, *m_mouseMessageGrob);
  } else {
    InvokeIfHandled(WindowManagerGrob(), message, *m_mouseMessageGrob);
  }
  // The handler may have taken or ended the capture.
  if (m_captured) {
    mouse.MouseSetCapture(Self());
  } else {
    mouse.MouseReleaseCapture();
  }
  return captured ? eStop : eContinue;
}

void CGUIEventManager::WriteMouseMessage(const Kelm::CMouseMsgNotificationInfo& mouse) {
  Voxadel::IGrob& grob = *m_mouseMessageGrob;
  Long previousX = 0;
  Long previousY = 0;
  grob.GetProperty(m_mouseHandles[eXCoord], previousX);
  grob.GetProperty(m_mouseHandles[eYCoord], previousY);
  grob.SetProperty(m_mouseHandles[eModifier], static_cast<Long>(mouse.keys));
  grob.SetProperty(m_mouseHandles[eXCoord], mouse.x);
  grob.SetProperty(m_mouseHandles[eYCoord], mouse.y);
  grob.SetProperty(m_mouseHandles[eXDelta], Difference(mouse.x, previousX));
  grob.SetProperty(m_mouseHandles[eYDelta], Difference(mouse.y, previousY));
  grob.SetProperty(m_mouseHandles[eWheelRotation], mouse.wheel);
}

// Keyboard messages ignore the capture: the window manager hands them to the grob with the focus.
CGUIEventManager::ListenerRetInfo CGUIEventManager::OnKeyboard(const Kelm::CKeybdMsgNotificationInfo& keyboard) {
  if (keyboard.type < 0 || keyboard.type >= static_cast<Long>(kKeyboardMessageNames.size())) return eContinue;
  Voxadel::IGrob& grob = *m_keyboardMessageGrob;
  grob.SetProperty(m_keyboardHandles[eChar], static_cast<Long>(static_cast<signed char>(keyboard.key)));
  grob.SetProperty(m_keyboardHandles[eKeyStatus], keyboard.lParam);
  InvokeIfHandled(WindowManagerGrob(), kKeyboardMessageNames[keyboard.type], grob);
  return eContinue;
}

}  // namespace Varnoth::Wexel
