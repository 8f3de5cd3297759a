/*
 * Fills a panel's list and options widgets, opens grobs modally on request and logs what the
 * widgets report. Init puts event listeners on every grob below the panel; after that messages
 * arrive through Invoke and events through Notify. Filling waits for the first paint, and a
 * released "Show..." button merely leaves a name in m_toOpen for the next paint to open. The
 * panel's own messages are numbered after those of the widget probe, so GetNumMessages,
 * GetMessageInfo and Invoke have to use the same offset.
 */
#include "ChoosingProbe.h"

#include <cstdlib>
#include <iterator>
#include <utility>

#include "ErrorHandler.h"
#include "ProbeSupport.h"
#include "StandInLog.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/GUIMessages.h"

namespace StandIn {

using namespace Varnoth;
using Voxadel::IGrob;

namespace {

// The messages a panel of these widgets registers, after the widget probe's.
const char* const kChoosingMessages[] = {"SelectionChanged", "SliderMove", "StartMoveMsg", "EndMoveMsg"};

// Used both for listening and for finding the name to log, so an event added here is covered in
// both places.
const std::vector<const char*> kChoosingEvents = {"geSliderMove", "geSelectionChanged", "geDoubleClikedItem",
                                                  "geEndModal",   "geOKButton",         "geCancelButton"};

const char kItemFile[] = "Dat/GUI/Grobs/Instances/CheckText.grob.qxx";
// What follows the prefix in a button's name is the path of the grob to open: "ShowDialog" opens
// "Dialog".
const char kOpenerPrefix[] = "Show";

// "<path>:<text>,<text>" as the path and the texts; an empty path when there is no colon.
std::pair<std::string, std::vector<std::string>> PathAndTexts(const char* setting) {
  const char* text = std::getenv(setting);
  // A std::string must not be built from a null pointer, so an unset variable is read as an empty
  // text.
  const std::string value = text != nullptr ? text : "";
  // Splits at the first colon: "Panel/List:a,b" gives the path "Panel/List" and the texts "a" and
  // "b". A text may contain further colons but no comma.
  const std::size_t colon = value.find(':');
  if (colon == std::string::npos) return {};
  return {value.substr(0, colon), SplitAtCommas(value.substr(colon + 1))};
}

Voxadel::IGrobContainer* ContainerOf(IGrob& grob) {
  return static_cast<Voxadel::IGrobContainer*>(grob.GetInterface(Voxadel::IGrobContainer::iid));
}

}  // namespace

CChoosingProbe::CChoosingProbe() : m_values("STANDIN_PROBE_VALUES") {}

void CChoosingProbe::Init() {
  CWidgetProbe::Init();
  ListenBelow(*Grob());
}

// Walks the whole tree depth first but leaves out the grob it starts from. It runs once, at Init,
// so list items added later get no event listeners from it.
void CChoosingProbe::ListenBelow(IGrob& grob) {
  Voxadel::IGrobContainer* container = ContainerOf(grob);
  if (container == nullptr) return;
  for (ULong i = 0; i < container->GetNumSubGrobs(); ++i) {
    IGrob* child = container->GetSubGrob(i);
    if (child == nullptr) continue;
    ListenToEvents(*child, kChoosingEvents);
    ListenBelow(*child);
  }
}

ULong CChoosingProbe::GetNumMessages() { return CWidgetProbe::GetNumMessages() + std::size(kChoosingMessages); }

void CChoosingProbe::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                    ULong& priority) {
  const ULong first = CWidgetProbe::GetNumMessages();
  if (index < first) return CWidgetProbe::GetMessageInfo(index, name, id, parameterComponent, priority);
  // The table is read with the reduced index, while the full one is passed on. If the widget probe
  // had 5 messages, index 6 would be entry 1, "SliderMove".
  DescribeProbeMessage(kChoosingMessages[index - first], index, name, id, parameterComponent, priority);
}

void CChoosingProbe::Invoke(ULong index, Long parameter) {
  const ULong first = CWidgetProbe::GetNumMessages();
  if (index < first) return CWidgetProbe::Invoke(index, parameter);
  // Without this check an index past the end would read beyond the table.
  if (index >= GetNumMessages()) return;
  // The parameter is a grob's ID, and GrobOf may find none for it; OnPanelMessage handles the
  // null.
  OnPanelMessage(kChoosingMessages[index - first], GrobOf(parameter));
}

void CChoosingProbe::OnPanelMessage(const char* message, IGrob* sender) {
  if (sender == nullptr) return Log("PROBE %s without a sender", message);
  const std::string name = sender->GetInstanceName();
  if (std::string(message) == "SelectionChanged") {
    // The selection is logged by position and by ID, and the ID is also turned into a name.
    const long id = LongOf(*sender, "ListData.iSelectedItemID");
    Log("PROBE SelectionChanged %s item=%ld id=%ld %s", name.c_str(), LongOf(*sender, "ListData.iSelectedItem"), id,
        NameOf(id).c_str());
  } else if (std::string(message) == "SliderMove") {
    Log("PROBE SliderMove %s value=%s", name.c_str(), PropertyValue(*sender, "SliderData.fValue").c_str());
  } else {
    Log("PROBE %s %s", message, name.c_str());
  }
}

CChoosingProbe::ListenerRetInfo CChoosingProbe::Notify(const FastString& key, Core::INotifier* notifier,
                                                       Core::CNotificationInfo* info) {
  CWidgetProbe::Notify(key, notifier, info);
  // Other kinds of notification share this entry, so the class ID is checked before the cast.
  if (info == nullptr || info->m_uiCID != Voxadel::CGrobEventNotificationInfo::CID) return eContinue;
  IGrob* thrower = static_cast<Voxadel::CGrobEventNotificationInfo*>(info)->m_pGrob;
  const std::string name = thrower != nullptr ? thrower->GetInstanceName() : "?";
  if (const char* event = ListenedName(key, kChoosingEvents)) Log("EVENT %s %s", event, name.c_str());
  if (FastString("geReleasedButton") == key && name.starts_with(kOpenerPrefix)) {
    // The array's size counts the closing zero: 5 - 1 = 4 characters are cut off. A button named
    // just "Show" leaves an empty name, which counts as no request.
    m_toOpen = name.substr(std::size(kOpenerPrefix) - 1);
  }
  return eContinue;
}

void CChoosingProbe::OnPaint(IGrob* message) {
  if (!m_filled) {
    // Set before the filling, so that a fill that fails is not tried again on every frame.
    m_filled = true;
    FillList();
    FillOptions();
  }
  // Opening comes first, so that the state and value lines of this frame already show the opened
  // grob.
  OpenRequested();
  CWidgetProbe::OnPaint(message);
  m_values.LogChanges(*Grob());
}

void CChoosingProbe::FillList() {
  const auto [path, texts] = PathAndTexts("STANDIN_PROBE_LIST");
  IGrob* list = path.empty() ? nullptr : GrobAt(*Grob(), path);
  if (list == nullptr) return;
  try {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      AutoPtr<IGrob> item;
      // The running number gives the items distinct names, Item0, Item1 and so on; the list is
      // then told the item's instance ID.
      GrobManager()->LoadInstance(item, 0, kItemFile, ("Item" + std::to_string(i)).c_str(), 0);
      item->SetProperty("sText", texts[i].c_str());
      list->Invoke("AddItemMsg", static_cast<Long>(item->GetInstanceID()));
      WatchGrob(*item);
    }
    Log("PROBE list %s filled with %u items", path.c_str(), static_cast<unsigned>(texts.size()));
  } catch (const Core::CException& failure) {
    // An item that fails ends the filling. Those added before it stay in the list, and the line
    // with the count is not logged.
    Log("PROBE list %s failed: %s", path.c_str(), failure.GetDescription());
  }
}

// An option text takes the "sName" of the grob its "AddItem" names.
void CChoosingProbe::FillOptions() {
  const auto [path, texts] = PathAndTexts("STANDIN_PROBE_OPTIONS");
  IGrob* options = path.empty() ? nullptr : GrobAt(*Grob(), path);
  if (options == nullptr) return;
  try {
    for (const std::string& text : texts) {
      AutoPtr<IGrob> entry;
      // The text goes in as an argument of the creation, and no text property is written
      // afterwards.
      GrobManager()->CreateFromTemplate(entry, 0, "DefaultText.grobtemplate.qxx", text.c_str());
      options->Invoke("AddItem", static_cast<Long>(entry->GetInstanceID()));
    }
    Log("PROBE options %s filled with %u texts", path.c_str(), static_cast<unsigned>(texts.size()));
  } catch (const Core::CException& failure) {
    Log("PROBE options %s failed: %s", path.c_str(), failure.GetDescription());
  }
}

void CChoosingProbe::OpenRequested() {
  if (m_toOpen.empty()) return;
  // Empties the request before acting on it, so that a name that is not found is reported once and
  // not on every paint.
  const std::string name = std::exchange(m_toOpen, std::string());
  IGrob* target = GrobAt(*Grob(), name);
  if (target == nullptr) return Log("PROBE nothing named %s to open", name.c_str());
  // The listed writes, enabling and showing all come before the modal message, so that the grob is
  // ready when its modal run begins.
  WriteListedProperties(*target, "STANDIN_PROBE_OPEN_WRITES");
  target->SetProperty("LocalState.bDisabled", false);
  target->SetProperty("LocalState.bVisible", true);
  target->Invoke("DoModalMsg", static_cast<Long>(target->GetInstanceID()));
  Log("PROBE opened %s modally", name.c_str());
}

}  // namespace StandIn
