/*
 * Records what the widgets of a test panel tell it and do, as log lines. Init walks the grobs
 * under the panel and gives each that takes input a message spy, listeners and a place in the
 * watch list. From then on the panel's messages come through Invoke and events through Notify,
 * while each paint goes through the watched state for changes. The first paint also loads further
 * grob files, whose widgets join the same list. Derived probes number their messages after this
 * class's and call its overrides from their own.
 */
#include "WidgetProbe.h"

#include <iterator>

#include "ErrorHandler.h"
#include "MessageSpy.h"
#include "ProbeSupport.h"
#include "StandInLog.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrobContainer.h"

namespace StandIn {

using namespace Varnoth;
using Voxadel::IGrob;

namespace {

// The panel's own messages, from the base's last index on.
const char* const kPanelMessages[] = {"ButtonDown", "ButtonUp", "Checked", "Unchecked", "DblClicked"};

const std::vector<const char*> kWidgetEvents = {
    "gePressedButton", "geReleasedButton", "geCheckedButton", "geUncheckedButton", "geDoubleClicked", "geStartMove",
    "geMoving",        "geEndMove",        "geMouseIn",       "geMouseOut",        "geGetFocus",      "geLostFocus"};
// Kept apart from the widget events because LogEvent reads them differently: a widget event is
// logged with its thrower, these with the mouse message grob that their parameter names.
const std::vector<const char*> kWindowManagerEvents = {"geLBtnDownEv", "geLBtnUpEv"};

// Null for a grob that holds no others; callers check for it.
Voxadel::IGrobContainer* ContainerOf(IGrob& grob) {
  return static_cast<Voxadel::IGrobContainer*>(grob.GetInterface(Voxadel::IGrobContainer::iid));
}

unsigned SubGrobCount(IGrob& grob) {
  Voxadel::IGrobContainer* container = ContainerOf(grob);
  return container != nullptr ? static_cast<unsigned>(container->GetNumSubGrobs()) : 0;
}

}  // namespace

void CWidgetProbe::Init() {
  CEventProcessor::Init();
  // The panel's own id goes in first, so its state is logged too. The count in the ready line
  // leaves it out: three widgets make four ids and are logged as 3.
  m_watched.push_back(InstanceId());
  WatchSubGrobs(*Grob());
  if (IGrob* windowManager = WindowManagerGrob()) ListenToEvents(*windowManager, kWindowManagerEvents);
  m_configKeys = CommaList("STANDIN_PROBE_WATCH");
  Log("PROBE ready %s with %u widgets", Grob()->GetInstanceName().c_str(), static_cast<unsigned>(m_watched.size() - 1));
}

// WatchGrob calls this again for each child, so the two together walk the whole tree below the
// grob.
void CWidgetProbe::WatchSubGrobs(IGrob& grob) {
  Voxadel::IGrobContainer* container = ContainerOf(grob);
  if (container == nullptr) return;
  for (ULong i = 0; i < container->GetNumSubGrobs(); ++i) {
    if (IGrob* child = container->GetSubGrob(i)) WatchGrob(*child);
  }
}

// Only grobs with a GUI behaviour take input; the rest are parts of a widget's look.
void CWidgetProbe::WatchGrob(IGrob& grob) {
  if (grob.ExistMessage("LBtnDownMsg")) {
    // Nothing here checks for an earlier call, so a grob must be passed once; a second call would
    // add its id again. CTextListProbe keeps the ids of its rows for this reason.
    CMessageSpy::AddTo(grob);
    ListenToEvents(grob, kWidgetEvents);
    m_watched.push_back(grob.GetInstanceID());
  }
  // The walk goes on below a grob that takes no input itself, so a button inside a plain holder is
  // still found.
  WatchSubGrobs(grob);
}

void CWidgetProbe::ListenToEvents(IGrob& grob, const std::vector<const char*>& events) {
  auto* notifier = static_cast<Core::INotifier*>(grob.GetInterface(Core::INotifier::iid));
  for (const char* event : events) {
    ULong id = 0;
    ULong slot = 0;
    // A grob without the event or its slot is passed over, which lets one list of names serve
    // widgets of different kinds.
    if (!grob.ExistEvent(event, &id) || !notifier->ExistSlot(event, slot)) continue;
    notifier->AddListener(slot, this, Core::INotifier::eDefaultPriority);
  }
}

// The indexes below eGUIMessageCount belong to the base and the five after them to this class, so
// a derived probe's first message is eGUIMessageCount + 5.
ULong CWidgetProbe::GetNumMessages() { return Wexel::eGUIMessageCount + std::size(kPanelMessages); }

void CWidgetProbe::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                  ULong& priority) {
  // For example, eGUIMessageCount + 2 is "Checked". The index must be below the count of messages.
  if (index < Wexel::eGUIMessageCount) return CEventProcessor::GetMessageInfo(index, name, id, parameterComponent, priority);
  DescribeProbeMessage(kPanelMessages[index - Wexel::eGUIMessageCount], index, name, id, parameterComponent, priority);
}

void CWidgetProbe::DescribeProbeMessage(const char* messageName, ULong index, std::string& name, ULong& id,
                                        std::string& parameterComponent, ULong& priority) {
  name = messageName;
  // The id is the index in the whole table, the base's messages included, not the place among the
  // probe's own names.
  id = index;
  parameterComponent = Wexel::kBaseComponent;
  priority = Wexel::kGUIMessagePriority;
}

void CWidgetProbe::Invoke(ULong index, Long parameter) {
  if (index < Wexel::eGUIMessageCount) return CEventProcessor::Invoke(index, parameter);
  // GetNumMessages is virtual and counts a derived probe's messages too, so this check does not
  // keep those out of kPanelMessages. A derived Invoke must handle its own indexes and pass on
  // just those below CWidgetProbe::GetNumMessages().
  if (index >= GetNumMessages()) return;
  Log("PROBE %s %s", kPanelMessages[index - Wexel::eGUIMessageCount], NameOf(parameter).c_str());
}

CWidgetProbe::ListenerRetInfo CWidgetProbe::Notify(const FastString& key, Core::INotifier* notifier,
                                                   Core::CNotificationInfo* info) {
  CEventProcessor::Notify(key, notifier, info);
  // The class id is compared before the cast, as other kinds of notification may come with other
  // data, or with none.
  if (info != nullptr && info->m_uiCID == Voxadel::CGrobEventNotificationInfo::CID) {
    auto* event = static_cast<Voxadel::CGrobEventNotificationInfo*>(info);
    LogEvent(key, event->m_lParameter, event->m_pGrob);
  }
  return eContinue;
}

void CWidgetProbe::LogEvent(const FastString& key, Long parameter, IGrob* thrower) {
  if (const char* name = ListenedName(key, kWidgetEvents)) {
    Log("EVENT %s %s", name, thrower != nullptr ? thrower->GetInstanceName().c_str() : "?");
  } else if (const char* name = ListenedName(key, kWindowManagerEvents)) {
    IGrob* message = GrobOf(parameter);
    if (message == nullptr) return Log("WM %s without a message grob", name);
    Log("WM %s %ld %ld", name, LongOf(*message, "uiXCoord"), LongOf(*message, "uiYCoord"));
  }
}

void CWidgetProbe::OnPaint(IGrob* message) {
  CEventProcessor::OnPaint(message);
  if (!m_painted) {
    // Set before the loading, so the files are loaded once. LogState follows, so the new widgets'
    // states are logged in the same paint.
    m_painted = true;
    LoadChildren();
  }
  LogState();
}

void CWidgetProbe::OnGetFocus(IGrob* child) {
  // Logged before the base handles the message, so this line comes ahead of any that the handling
  // causes.
  Log("PROBE GetFocusMsg %s", child != nullptr ? child->GetInstanceName().c_str() : "?");
  CEventProcessor::OnGetFocus(child);
}

void CWidgetProbe::OnLostFocus(IGrob* child) {
  Log("PROBE LostFocusMsg %s", child != nullptr ? child->GetInstanceName().c_str() : "?");
  CEventProcessor::OnLostFocus(child);
}

// A file that fails is logged, and the run goes on.
void CWidgetProbe::LoadChildren() {
  for (const std::string& file : CommaList("STANDIN_PROBE_CHILDREN")) {
    // The try is inside the loop, so a file that fails does not keep the next ones from loading.
    // The count in both lines takes in all direct children of the panel, watched or not, and so
    // shows whether a failed load left something behind.
    try {
      const ULong id = Grob()->LoadChildInstance(file.c_str(), "", 0);
      if (IGrob* child = GrobOf(static_cast<Long>(id))) WatchGrob(*child);
      Log("PROBE child %s as #%u; %u under the panel", file.c_str(), static_cast<unsigned>(id), SubGrobCount(*Grob()));
    } catch (const Core::CException& failure) {
      Log("PROBE child %s failed: %s; %u under the panel", file.c_str(), failure.GetDescription(), SubGrobCount(*Grob()));
    }
  }
}

void CWidgetProbe::LogState() {
  for (ULong id : m_watched) {
    IGrob* grob = GrobOf(static_cast<Long>(id));
    // Ids stay in the list after their grob has gone. The line then changes to, say, "STATE #7
    // gone" under the same key "#7", so the loss is logged as a change like any other.
    m_changes.Update("#" + std::to_string(id), grob != nullptr ? StateLine(*grob) : "STATE #" + std::to_string(id) + " gone");
  }
  m_changes.Update("tooltip", TooltipLine(WindowManagerGrob()));
  m_changes.Update("capture", CaptureLine());
  for (const std::string& key : m_configKeys) m_changes.Update(key, ConfigLine(key));
  m_console.LogNewLines();
}

}  // namespace StandIn
