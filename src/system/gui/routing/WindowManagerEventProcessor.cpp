// The window manager's behaviour: its connection to the window-manager grob, its messages and
// events, and the notifications it listens to.
#include "routing/WindowManagerEventProcessor.h"

#include <utility>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrobManager.h"
#include "Wexel/GUIWorld.h"
#include "world/BehaviourProcessors.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kOwnMessageNames[] = {"CaptureMouse", "ReleaseMouse", "HideTooltip"};

// Indexed by the input message that throws it.
constexpr const char* kEventNames[CWindowManagerEventProcessor::kEventCount] = {
    "geCharEntryEv", "geKeyDownEv",   "geKeyUpEv",      "geAppCommandEv", "geLBtnDownEv",
    "geLBtnUpEv",    "geLBtnDClickEv", "geMBtnDownEv",  "geMBtnUpEv",     "geMBtnDClickEv",
    "geRBtnDownEv",  "geRBtnUpEv",    "geRBtnDClickEv", "geMouseWheelEv", "geMouseMoveEv"};

// In the order of the grob slots listened to.
constexpr const char* kGrobSlotNames[] = {"SetProp", "RemProp", "SetParent"};

// The input and focus messages as every GUI behaviour publishes them, then the window manager's own.
GUIMessage MessageAt(ULong index) {
  if (index <= eLostFocusMsg) return kGUIMessages[index];
  return {kOwnMessageNames[index - CWindowManagerEventProcessor::eCaptureMouse], kBaseComponent};
}

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

std::string Label(IGrob* grob) {
  return Format("\"%s\" #%u", grob->GetInstanceName().c_str(), static_cast<unsigned>(grob->GetInstanceID()));
}

}  // namespace

CWindowManagerEventProcessor::CWindowManagerEventProcessor()
    : m_grobManager(static_cast<Voxadel::IGrobManager*>(
          Config().GetProperty("Kelm.grobManager").GetInterface(Voxadel::IGrobManager::iid))) {}

CWindowManagerEventProcessor::~CWindowManagerEventProcessor() {
  // Nothing may leave a destructor: an error, logged by the error path, ends its own step only.
  try {
    // A grob that no longer answers to its id is being destroyed and drops its listeners itself.
    if (m_grob != nullptr && GrobById(static_cast<Long>(m_instanceId)) != m_grob) m_notifier = nullptr;
    LeaveGrob();
  } catch (const Core::CException&) {
  }
  try {
    ReleaseTimer();
  } catch (const Core::CException&) {
  }
}

// ---- IGrobConnectable ------------------------------------------------------------------------

void CWindowManagerEventProcessor::ConnectToGrob(IGrob* grob) {
  LeaveGrob();
  m_grob = nullptr;
  m_windowManager = nullptr;
  m_instanceId = 0;
  if (grob != nullptr) JoinGrob(grob);
}

void CWindowManagerEventProcessor::JoinGrob(IGrob* grob) {
  auto* notifier = static_cast<Core::INotifier*>(grob->GetInterface(Core::INotifier::iid));
  std::array<ULong, eGrobSlotCount> slots{};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (notifier == nullptr || !notifier->ExistSlot(kGrobSlotNames[i], slots[i])) {
      Fail(Format("EventProcessor can't get the %s slot in grob %s.", kGrobSlotNames[i], Label(grob).c_str()));
    }
  }
  for (std::size_t i = 0; i < slots.size(); ++i) {
    m_grobListeners[i] = notifier->AddListener(slots[i], this, Core::INotifier::eDefaultPriority);
  }
  m_notifier = notifier;
  m_grob = grob;
  m_instanceId = grob->GetInstanceID();
  m_windowManager = static_cast<IWindowManager*>(grob->GetInterface(IWindowManager::iid));
}

// Whatever the behaviour held through its grob goes with the connection.
void CWindowManagerEventProcessor::LeaveGrob() {
  EndCapture();
  StopTooltipTimer();
  HideShownTooltip();
  UnwatchAll();
  m_hover = m_focus = m_pendingFocus = 0;
  Core::INotifier* notifier = std::exchange(m_notifier, nullptr);
  if (notifier == nullptr) return;
  for (ULong handle : m_grobListeners) notifier->RemoveListener(handle);
}

void CWindowManagerEventProcessor::ReConnectToGrob(IGrob* grob, const char* prefix) {
  m_grob = grob;
  m_instanceId = grob != nullptr ? grob->GetInstanceID() : 0;
  m_windowManager = grob != nullptr ? static_cast<IWindowManager*>(grob->GetInterface(IWindowManager::iid)) : nullptr;
  if (grob != nullptr) m_prefix = prefix != nullptr ? prefix : "";
}

// The behaviour adds no property of its own.
void CWindowManagerEventProcessor::AddProperties(const char* prefix) { m_prefix = prefix != nullptr ? prefix : ""; }

void CWindowManagerEventProcessor::AddMessageProcessors() { AddBehaviourProcessor(m_grob, this); }

void CWindowManagerEventProcessor::RemoveMessageProcessors() { RemoveBehaviourProcessor(m_grob, this); }

// ---- IBehaviorProcessor ----------------------------------------------------------------------

void CWindowManagerEventProcessor::Init() {
  if (m_grob == nullptr) return;
  m_instanceId = m_grob->GetInstanceID();
  for (ULong i = 0; i < kEventCount; ++i) m_events[i] = m_grob->AddEvent(kEventNames[i], kGUIMessages[i].parameterComponent);
}

void CWindowManagerEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id,
                                                  std::string& parameterComponent, ULong& priority) {
  if (index >= eMessageCount) return;
  const GUIMessage message = MessageAt(index);
  name = message.name;
  id = index;
  parameterComponent = message.parameterComponent;
  priority = kGUIMessagePriority;
}

// Input messages carry the message grob; the others the grob that asks, which must exist.
void CWindowManagerEventProcessor::Invoke(ULong index, Long parameter) {
  if (m_grob == nullptr || m_windowManager == nullptr) return;
  if (index <= eMouseOutMsg) {
    RouteInputMessage(index, parameter);
  } else if (index < eMessageCount) {
    // Held for the call: the exchange it starts may drop every other reference to it.
    if (AutoPtr<IGrob> asking = GrobById(parameter)) Answer(index, asking);
  }
  WatchHeldGrobs();
}

void CWindowManagerEventProcessor::Answer(ULong index, IGrob* asking) {
  switch (index) {
    case eSetFocusMsg: OnSetFocusMsg(asking); break;
    case eKillFocusMsg: OnKillFocusMsg(asking); break;
    case eGetFocusMsg: OnGetFocusMsg(asking); break;
    case eLostFocusMsg: OnLostFocusMsg(asking); break;
    case eCaptureMouse: OnCaptureMouse(asking); break;
    case eReleaseMouse: OnReleaseMouse(asking); break;
    case eHideTooltip: OnHideTooltipMsg(asking); break;
    default: break;
  }
}

// ---- Notifications ---------------------------------------------------------------------------

CWindowManagerEventProcessor::ListenerRetInfo CWindowManagerEventProcessor::Notify(const FastString&,
                                                                                    Core::INotifier* notifier,
                                                                                    Core::CNotificationInfo* info) {
  if (notifier != nullptr && notifier == TimerNotifier()) {
    OnTick();
    return eStop;
  }
  const ULong cid = info != nullptr ? info->m_uiCID : 0;
  if (cid == Voxadel::CGrobDestroyNotificationInfo::CID) {
    ForgetGrob(static_cast<Voxadel::CGrobNotificationInfo*>(info)->m_pGrob->GetInstanceID());
  } else if (cid == Voxadel::CGrobParentNotificationInfo::CID && notifier == m_notifier) {
    // Out of the tree the window manager gets no more input, and the event manager must not keep
    // it alive through a capture.
    if (static_cast<Voxadel::CGrobParentNotificationInfo*>(info)->m_pNewParent == nullptr) EndCapture();
  } else {
    return eContinue;
  }
  WatchHeldGrobs();
  return eContinue;
}

// ---- Look-ups --------------------------------------------------------------------------------

IGrob* CWindowManagerEventProcessor::GrobById(Long instanceId) const {
  return m_grobManager->GetGrobByInstanceID(static_cast<ULong>(instanceId));
}

IWindowManager* CWindowManagerEventProcessor::WorldWindowManager() {
  CGUIWorld* world = CGUIWorld::GetGUIWorld();
  return world != nullptr ? world->GetWindowManager() : nullptr;
}

IGUIEventManager* CWindowManagerEventProcessor::EventManager() {
  CGUIWorld* world = CGUIWorld::GetGUIWorld();
  return world != nullptr ? world->GetEventManager() : nullptr;
}

void CWindowManagerEventProcessor::Fail(const std::string& message, std::source_location where) {
  CErrorHandler::VarnothError(message.c_str(), "WindowManagerEventProcessor", where.line());
}

}  // namespace Varnoth::Wexel
