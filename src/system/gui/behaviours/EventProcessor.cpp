// The widget base's life on its grob: connection, the message table, the cached state flags and
// the events their changes throw, hover, show and hide, modal runs, saving, and what widgets share.
#include "Wexel/EventProcessor.h"

#include <utility>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "Wexel/GUIWorld.h"
#include "world/BehaviourProcessors.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

// In the order of the Event enumeration. "geResize" differs from every other event in its first
// eight characters, which is all a grob compares.
constexpr const char* kEventNames[] = {"geMouseIn",  "geMouseOut",       "geGetFocus", "geLostFocus", "geDisabled",
                                       "geEnabled",  "geVisible",        "geInvisible", "geTransparent",
                                       "geNotTransparent", "geStartModal", "geEndModal", "geResize"};

// In the order of the Flag enumeration.
constexpr const char* kFlagNames[] = {"LocalState.bDisabled",   "LocalState.bInBBox",     "LocalState.bVisible",
                                      "LocalState.bTransparent", "LocalState.bSelectable", "LocalState.bSelected",
                                      "LocalState.bBackground",  "LocalState.bUseDblClick"};

// In the order of the Slot enumeration, with the error each missing one gives and the place the
// error names, which logs and bug reports have always quoted.
struct SlotName {
  const char* name;
  const char* missing;
  ULong line;
};
constexpr const char* kErrorSource = "EventProcessor";
constexpr SlotName kSlotNames[] = {
    {"SetProp", "EventProcessor can't get the SetProp slot in grob %s.", 116},
    {"RemProp", "EventProcessor can't get the RemProp slot in grob %s.", 119},
    {"GrobDestroy", "EventProcessor can't get the GrobDestroy slot in grob %s.", 122},
    {"SetParent", "EventProcessor can't get the SetParent slot in grob %s.", 125},
};

// The grob's own container and save events, each reaching its own handler on the grob.
constexpr std::pair<const char*, const char*> kOwnAttachments[] = {{"geRemovedSubGrob", "RemovedSubGrob"},
                                                                   {"geAddedSubGrob", "AddedSubGrob"},
                                                                   {"geClearedPanel", "ClearedPanel"},
                                                                   {"gePreSave", "PreSaveMsg"},
                                                                   {"gePostSave", "PostSaveMsg"}};

// Reads the manager from the configuration. The iid asked for and the type cast to must stay the
// same.
Voxadel::IGrobManager* PublishedGrobManager() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  return static_cast<Voxadel::IGrobManager*>(
      config.GetProperty("Kelm.grobManager").GetInterface(Voxadel::IGrobManager::iid));
}

Core::INotifier* NotifierOf(IGrob* grob) {
  return static_cast<Core::INotifier*>(grob->GetInterface(Core::INotifier::iid));
}

// How a grob is named in errors.
std::string LabelOf(IGrob* grob) {
  // An id of 42 gives #42, and with the instance name Box it gives #42 "Box".
  const std::string name = grob->GetInstanceName();
  const std::string id = Format("#%u", static_cast<unsigned>(grob->GetInstanceID()));
  return name.empty() ? id : id + " \"" + name + "\"";
}

}  // namespace

CEventProcessor::CEventProcessor() : m_grobManager(PublishedGrobManager()) {}

CEventProcessor::~CEventProcessor() = default;

// ---- Connection -------------------------------------------------------------------------------

void CEventProcessor::ConnectToGrob(IGrob* grob) {
  // Null disconnects. Clearing m_grob is enough to silence the object, as Notify, Throw and
  // WriteFlag check it first.
  if (grob == nullptr) {
    m_grob = nullptr;
    m_instanceId = 0;
    return;
  }
  Core::INotifier* notifier = NotifierOf(grob);
  // Every slot first: a grob that lacks one keeps no listener of this object.
  for (int slot = 0; slot < eSlotCount; ++slot) {
    // ExistSlot also fills m_slots, which the next loop listens with. A grob with no notifier at
    // all is reported as missing the first slot, SetProp.
    if (notifier == nullptr || !notifier->ExistSlot(kSlotNames[slot].name, m_slots[slot])) {
      const std::string message = Format(kSlotNames[slot].missing, LabelOf(grob).c_str());
      CErrorHandler::VarnothError(message.c_str(), kErrorSource, kSlotNames[slot].line);
    }
  }
  for (int slot = 0; slot < eSlotCount; ++slot) {
    m_listeners[slot] = notifier->AddListener(m_slots[slot], this, Core::INotifier::eDefaultPriority);
  }
  // Notify accepts a notification only if it comes from m_notifier, so a later connection to
  // another grob makes it ignore those of the earlier one.
  m_notifier = notifier;
  m_grob = grob;
  m_instanceId = grob->GetInstanceID();
}

// Takes over the grob and the prefix without looking up slots, adding listeners or adding
// properties, which ConnectToGrob and AddProperties do.
void CEventProcessor::ReConnectToGrob(IGrob* grob, const char* prefix) {
  if (grob == nullptr) {
    m_grob = nullptr;
    m_instanceId = 0;
    return;
  }
  m_notifier = NotifierOf(grob);
  m_grob = grob;
  m_instanceId = grob->GetInstanceID();
  m_prefix = prefix != nullptr ? prefix : "";
}

void CEventProcessor::AddProperties(const char* prefix) {
  m_prefix = prefix != nullptr ? prefix : "";
  AddRepresentationProperties();
}

void CEventProcessor::RemoveProperties(const char*) { RemoveRepresentationProperties(); }

void CEventProcessor::AddMessageProcessors() { AddBehaviourProcessor(m_grob, this); }

void CEventProcessor::RemoveMessageProcessors() { RemoveBehaviourProcessor(m_grob, this); }

// ---- Init ---------------------------------------------------------------------------------------

void CEventProcessor::Init() {
  m_instanceId = m_grob->GetInstanceID();
  // A handle of 0 stands for a flag this grob does not have; ReadFlag, WriteFlag and OnPropertySet
  // all test for it.
  for (int flag = 0; flag < eFlagCount; ++flag) m_flagHandles[flag] = m_grob->GetPropertyHandle(kFlagNames[flag]);
  // ChooseRepresentation picks between the two ways of drawing by whether this handle is 0, so a
  // failed lookup sets it explicitly.
  if (!m_grob->ExistProperty("soRepresentation", &m_representationHandle)) m_representationHandle = 0;
  ReadFlags();
  m_reprHandles = GetHandles(m_grob);
  // The ids land in the order of the Event enumeration, by which the handlers index them, so
  // kEventNames and the enumeration must change together.
  for (int event = 0; event < eEventCount; ++event) m_events[event] = m_grob->AddEvent(kEventNames[event], kBaseComponent);
  // A panel adds its container events in its own Init, before its behaviours are initialised.
  for (const auto& [event, message] : kOwnAttachments) {
    // The receiver is the grob's own id, so the event comes back to this grob as a message. A grob
    // without the event is skipped.
    if (m_grob->ExistEvent(event, nullptr)) m_grob->AttachToEvent(event, message, m_instanceId);
  }
}

// No grob starts with the focus: a grob saved selected reads false.
void CEventProcessor::ReadFlags() {
  for (int flag = 0; flag < eFlagCount; ++flag) Cached(Flag(flag)) = ReadFlag(Flag(flag));
  if (m_selected) {
    m_selected = false;
    WriteFlag(eSelectedFlag, false);
  }
}

// Returns a reference so that ReadFlags and Refresh can assign through it. The switch has no
// default, which lets a compiler warn about a flag added without a case.
bool& CEventProcessor::Cached(Flag flag) {
  switch (flag) {
    case eDisabledFlag: return m_disabled;
    case eInBBoxFlag: return m_inBBox;
    case eVisibleFlag: return m_visible;
    case eTransparentFlag: return m_transparent;
    case eSelectableFlag: return m_selectable;
    case eSelectedFlag: return m_selected;
    case eBackgroundFlag: return m_background;
    case eUseDblClickFlag:
    case eFlagCount: break;
  }
  return m_useDblClick;
}

// A grob without the flag reads false.
bool CEventProcessor::ReadFlag(Flag flag) {
  bool value = false;
  if (m_flagHandles[flag] != 0) m_grob->GetProperty(m_flagHandles[flag], value);
  return value;
}

// A grob without the flag is left alone: writing a missing property is an error.
void CEventProcessor::WriteFlag(Flag flag, bool value) {
  if (m_grob != nullptr && m_flagHandles[flag] != 0) m_grob->SetProperty(m_flagHandles[flag], value);
}

// Brings the cached value in line with the property and tells whether it changed. With m_disabled
// false, a write of true returns true and lets OnDisabled run; a second write of true finds both
// equal and returns false.
bool CEventProcessor::Refresh(Flag flag) {
  const bool value = ReadFlag(flag);
  if (value == Cached(flag)) return false;
  Cached(flag) = value;
  return true;
}

// ---- Messages -----------------------------------------------------------------------------------

void CEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                     ULong& priority) {
  if (index >= eGUIMessageCount) {
    Raise(Format("GetMessageInfo: %s has no message %u", GetName(), static_cast<unsigned>(index)));
  }
  name = kGUIMessages[index].name;
  id = index;
  parameterComponent = kGUIMessages[index].parameterComponent;
  priority = kGUIMessagePriority;
}

// For widgets that add messages after the base's: ownNames[0] has index eGUIMessageCount. With two
// names, eGUIMessageCount + 1 gives the second and eGUIMessageCount + 2 raises. The names must
// stand in the order of the widget's own message enumeration.
void CEventProcessor::DescribeMessage(std::span<const char* const> ownNames, ULong index, std::string& name,
                                      ULong& id, std::string& parameterComponent, ULong& priority) {
  // The qualified call skips virtual dispatch. A plain GetMessageInfo would reach the widget's
  // override, which calls DescribeMessage again, and the two would recurse without end.
  if (index < eGUIMessageCount) return CEventProcessor::GetMessageInfo(index, name, id, parameterComponent, priority);
  // The subtraction cannot wrap below zero, because smaller indices have returned above.
  if (index - eGUIMessageCount >= ownNames.size()) {
    Raise(Format("GetMessageInfo: %s has no message %u", GetName(), static_cast<unsigned>(index)));
  }
  name = ownNames[index - eGUIMessageCount];
  id = index;
  parameterComponent = kBaseComponent;
  priority = kGUIMessagePriority;
}

// The message parameter is read as a grob's instance id. A handler gets null when the id is 0 or
// negative, so it has to check before using the grob.
void CEventProcessor::Invoke(ULong index, Long parameter) {
  // A widget handles its own indices in its override before passing the rest here; one it leaves
  // over is dropped without an error.
  if (index >= eGUIMessageCount) return;
  DispatchMessage(index, GrobById(parameter));
}

// With no default case, a compiler can warn when a message is added to the enumeration but not
// here.
void CEventProcessor::DispatchMessage(ULong index, IGrob* message) {
  switch (static_cast<GUIMessageIndex>(index)) {
    case eCharEntryMsg: return OnCharEntry(message);
    case eKeyDownMsg: return OnKeyDown(message);
    case eKeyUpMsg: return OnKeyUp(message);
    case eAppCommandMsg: return OnAppCommand(message);
    case eLBtnDownMsg: return OnLeftButtonDown(message);
    case eLBtnUpMsg: return OnLeftButtonUp(message);
    case eLBtnDClickMsg: return OnLeftButtonDoubleClick(message);
    case eMBtnDownMsg: return OnMiddleButtonDown(message);
    case eMBtnUpMsg: return OnMiddleButtonUp(message);
    case eMBtnDClickMsg: return OnMiddleButtonDoubleClick(message);
    case eRBtnDownMsg: return OnRightButtonDown(message);
    case eRBtnUpMsg: return OnRightButtonUp(message);
    case eRBtnDClickMsg: return OnRightButtonDoubleClick(message);
    case eMouseWheelMsg: return OnMouseWheel(message);
    case eMouseMoveMsg: return OnMouseMove(message);
    case eMouseInMsg: return OnMouseIn(message);
    case eMouseOutMsg: return OnMouseOut(message);
    case eSetFocusMsg: return OnSetFocus(message);
    case eKillFocusMsg: return OnKillFocus(message);
    case eGetFocusMsg: return OnGetFocus(message);
    case eLostFocusMsg: return OnLostFocus(message);
    case ePaintMsg: return OnPaint(message);
    case eDoModalMsg: return OnDoModal(message);
    case eEndModalMsg: return OnEndModal(message);
    case eRemovedSubGrob: return OnRemovedSubGrob(message);
    case eAddedSubGrob: return OnAddedSubGrob(message);
    case eClearedPanel: return OnClearedPanel(message);
    case eShowMsg: return OnShow();
    case eHideMsg: return OnHide();
    case ePreSaveMsg: return OnPreSave();
    case ePostSaveMsg: return OnPostSave();
    case eGUIMessageCount: return;
  }
}

// ---- Notifications ------------------------------------------------------------------------------

CEventProcessor::ListenerRetInfo CEventProcessor::Notify(const FastString& key, Core::INotifier* notifier,
                                                         Core::CNotificationInfo* info) {
  if (m_grob == nullptr || notifier != m_notifier || info == nullptr) return eContinue;
  // The class id is tested before the cast, since the key alone does not prove which info type was
  // sent. GrobDestroy uses no data and needs no such test.
  if (key == FastString("SetProp") && info->m_uiCID == Voxadel::CGrobPropNotificationInfo::CID) {
    OnPropertySet(static_cast<Voxadel::CGrobPropNotificationInfo*>(info)->m_uiHandle);
  } else if (key == FastString("GrobDestroy")) {
    OnDestroy();
  } else if (key == FastString("SetParent") && info->m_uiCID == Voxadel::CGrobParentNotificationInfo::CID) {
    auto* parents = static_cast<Voxadel::CGrobParentNotificationInfo*>(info);
    OnSetParent(parents->m_pOldParent, parents->m_pNewParent);
  }
  return eContinue;
}

// Only a change of a flag is news: the grob notifies every write, equal or not.
void CEventProcessor::OnPropertySet(ULong handle) {
  // Handle 0 would equal the stored handle of a flag this grob lacks and be taken for a change of
  // it.
  if (handle == 0) return;
  if (handle == m_flagHandles[eDisabledFlag]) {
    if (Refresh(eDisabledFlag)) m_disabled ? OnDisabled() : OnEnabled();
  } else if (handle == m_flagHandles[eVisibleFlag]) {
    if (Refresh(eVisibleFlag)) m_visible ? OnVisible() : OnInvisible();
  } else if (handle == m_flagHandles[eTransparentFlag]) {
    if (Refresh(eTransparentFlag)) m_transparent ? OnTransparent() : OnNotTransparent();
  } else if (handle == m_flagHandles[eSelectableFlag]) {
    Refresh(eSelectableFlag);
  } else if (handle == m_flagHandles[eSelectedFlag]) {
    // The cached value stays as the focus exchange keeps it; only the look follows the property.
    if (!m_saving) m_needsRepaint = true;
  } else if (handle == m_flagHandles[eUseDblClickFlag]) {
    Refresh(eUseDblClickFlag);
  } else if (handle == m_reprHandles.height || handle == m_reprHandles.width) {
    // No old size is compared, so a write of the same width still counts as a resize, and setting
    // the width and then the height counts as two.
    OnResize();
  }
}

// ---- State handlers -----------------------------------------------------------------------------

void CEventProcessor::OnMouseIn(IGrob*) {
  // A repeated MouseInMsg ends here, so geMouseIn and geMouseOut alternate.
  if (m_inBBox) return;
  m_inBBox = true;
  WriteFlag(eInBBoxFlag, true);
  Throw(m_events[eMouseInEvent]);
}

void CEventProcessor::OnMouseOut(IGrob*) {
  if (!m_inBBox) return;
  m_inBBox = false;
  WriteFlag(eInBBoxFlag, false);
  Throw(m_events[eMouseOutEvent]);
}

void CEventProcessor::OnEnabled() {
  // Only marks the look as stale; ChooseRepresentation picks the new one at the next PaintMsg.
  m_needsRepaint = true;
  Throw(m_events[eEnabledEvent]);
}

void CEventProcessor::OnDisabled() {
  m_needsRepaint = true;
  Throw(m_events[eDisabledEvent]);
}

void CEventProcessor::OnVisible() { Throw(m_events[eVisibleEvent]); }
void CEventProcessor::OnInvisible() { Throw(m_events[eInvisibleEvent]); }
void CEventProcessor::OnTransparent() { Throw(m_events[eTransparentEvent]); }
void CEventProcessor::OnNotTransparent() { Throw(m_events[eNotTransparentEvent]); }
void CEventProcessor::OnResize() { Throw(m_events[eResizeEvent]); }

// The flags are written, not the members: the grob's SetProp notification leads to OnPropertySet,
// which updates the cache and calls the handlers. A hidden, disabled grob throws geVisible and
// then geEnabled; one already shown and enabled throws neither.
void CEventProcessor::OnShow() {
  WriteFlag(eVisibleFlag, true);
  WriteFlag(eDisabledFlag, false);
}

// Disables as well as hides, and OnShow undoes both, even for a grob that was disabled before it
// was hidden.
void CEventProcessor::OnHide() {
  WriteFlag(eVisibleFlag, false);
  WriteFlag(eDisabledFlag, true);
}

// ---- Modal runs: the window manager sends every mouse message to this grob meanwhile ----------

void CEventProcessor::OnDoModal(IGrob*) {
  InvokeOnWindowManager("CaptureMouse");
  // Set before the event, so a listener that sends EndModalMsg from geStartModal finds a run to
  // end.
  m_inModal = true;
  Throw(m_events[eStartModalEvent]);
}

void CEventProcessor::OnEndModal(IGrob*) {
  if (m_inModal) EndModal();
}

// Does not check for a run itself; OnEndModal does so before the call, and other callers have to
// as well.
void CEventProcessor::EndModal() {
  // Cleared first, so an EndModalMsg sent while the mouse is released or the event is thrown does
  // not end the run twice.
  m_inModal = false;
  InvokeOnWindowManager("ReleaseMouse");
  Throw(m_events[eEndModalEvent]);
}

// ---- Saving: a grob is never stored selected ----------------------------------------------------

void CEventProcessor::OnPreSave() {
  // Set before the write, so that OnPropertySet does not take the temporary false for a reason to
  // repaint. m_selected keeps the real state for OnPostSave.
  m_saving = true;
  WriteFlag(eSelectedFlag, false);
}

void CEventProcessor::OnPostSave() {
  // Written while m_saving still holds, or restoring the flag would ask for a repaint.
  WriteFlag(eSelectedFlag, m_selected);
  m_saving = false;
}

// ---- What widgets share -------------------------------------------------------------------------

IGrob* CEventProcessor::GrobById(Long instanceId) const {
  // Message parameters are signed but instance ids are not, so 0 and negative values are turned
  // away before the cast: -1 would become the highest ULong.
  if (instanceId <= 0 || m_grobManager == nullptr) return nullptr;
  return m_grobManager->GetGrobByInstanceID(static_cast<ULong>(instanceId));
}

// Null for a grob with no parent, and for a parent container that is not itself a grob.
IGrob* CEventProcessor::ParentGrob() const {
  Voxadel::IGrobContainer* parent = m_grob != nullptr ? m_grob->GetParent() : nullptr;
  return parent != nullptr ? static_cast<IGrob*>(parent->GetInterface(IGrob::iid)) : nullptr;
}

IWindowManager* CEventProcessor::WindowManager() const {
  CGUIWorld* world = CGUIWorld::GetGUIWorld();
  return world != nullptr ? world->GetWindowManager() : nullptr;
}

// A window manager that is letting its panels go is still in the world, but the grob manager no
// longer knows its grob: it takes no more messages.
IGrob* CEventProcessor::WindowManagerGrob() const {
  IWindowManager* windowManager = WindowManager();
  auto* grob = windowManager != nullptr ? static_cast<IGrob*>(windowManager->GetInterface(IGrob::iid)) : nullptr;
  if (grob == nullptr || GrobById(static_cast<Long>(grob->GetInstanceID())) != grob) return nullptr;
  return grob;
}

// The AutoPtr holds the receiver during the call, since handling a message may drop the last other
// reference to it. A null receiver is ignored, and the focus handlers rely on that when a grob has
// no parent.
void CEventProcessor::InvokeOn(IGrob* receiver, const char* message, Long parameter) {
  AutoPtr<IGrob> held(receiver);
  if (held != nullptr) held->Invoke(message, parameter);
}

// The parameter is this grob's id, so the window manager knows who asks. With onlyIfListed, a
// window manager that does not list the message is passed over in silence.
void CEventProcessor::InvokeOnWindowManager(const char* message, bool onlyIfListed) {
  IGrob* windowManager = WindowManagerGrob();
  if (windowManager == nullptr || (onlyIfListed && !windowManager->ExistMessage(message))) return;
  InvokeOn(windowManager, message, static_cast<Long>(m_instanceId));
}

void CEventProcessor::InvokeOnParent(const char* message) {
  IGrob* parent = ParentGrob();
  if (parent != nullptr && parent->ExistMessage(message)) InvokeOn(parent, message, static_cast<Long>(m_instanceId));
}

// An event not added yet (before Init) is thrown by nobody.
void CEventProcessor::Throw(ULong eventId) {
  // The parameter tells listeners which grob threw the event.
  if (m_grob != nullptr && eventId != 0) m_grob->ThrowEvent(eventId, static_cast<Long>(m_instanceId));
}

}  // namespace Varnoth::Wexel
