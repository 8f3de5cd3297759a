// The text-list test panel's probe.
#include "TextListProbe.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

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

// GetMessageInfo and GetNumMessages take this list's size as it is, but Invoke treats any index in
// its range as "SelectionChanged". A second name here needs a branch there.
const char* const kPanelMessages[] = {"SelectionChanged"};
const std::vector<const char*> kListEvents = {"geSelectionChanged", "geItemDblClicked"};
const char kSelectLast[] = "SelectLast";

}  // namespace

CTextListProbe::CTextListProbe() : m_values("STANDIN_PROBE_VALUES") {
  const char* setting = std::getenv("STANDIN_PROBE_TEXTLIST");
  // An unset variable reads as an empty string. That has no colon, so path and texts stay empty
  // and the probe neither looks for a list nor fills one.
  const std::string value = setting != nullptr ? setting : "";
  const std::size_t colon = value.find(':');
  if (colon == std::string::npos) return;
  // The first colon ends the path, so a text may hold a colon but the path may not: "List:a,b:c"
  // gives the path "List" and the texts "a" and "b:c".
  m_listPath = value.substr(0, colon);
  m_texts = SplitAtCommas(value.substr(colon + 1));
}

void CTextListProbe::Init() {
  CWidgetProbe::Init();
  // The base listens for the widget events alone, so the list's own two need this second
  // registration. The list must already stand under the panel here; files loaded at the first
  // paint come too late.
  if (IGrob* list = m_listPath.empty() ? nullptr : GrobAt(*Grob(), m_listPath)) ListenToEvents(*list, kListEvents);
}

ULong CTextListProbe::GetNumMessages() { return CWidgetProbe::GetNumMessages() + std::size(kPanelMessages); }

void CTextListProbe::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                    ULong& priority) {
  // The list's message follows the base's, so the base's count is its index and index - first is
  // its place in kPanelMessages. The index must be below GetNumMessages().
  const ULong first = CWidgetProbe::GetNumMessages();
  if (index < first) return CWidgetProbe::GetMessageInfo(index, name, id, parameterComponent, priority);
  DescribeProbeMessage(kPanelMessages[index - first], index, name, id, parameterComponent, priority);
}

void CTextListProbe::Invoke(ULong index, Long parameter) {
  const ULong first = CWidgetProbe::GetNumMessages();
  if (index < first) return CWidgetProbe::Invoke(index, parameter);
  if (index >= GetNumMessages()) return;
  // The parameter of the message is the sender's instance id, not a pointer.
  IGrob* sender = GrobOf(parameter);
  if (sender == nullptr) return Log("PROBE SelectionChanged without a sender");
  Log("PROBE SelectionChanged %s item=%ld text=%s", sender->GetInstanceName().c_str(),
      LongOf(*sender, "TextListData.iSelectedItem"), TextOf(*sender, "TextListData.sSelectedItemText").c_str());
}

CTextListProbe::ListenerRetInfo CTextListProbe::Notify(const FastString& key, Core::INotifier* notifier,
                                                       Core::CNotificationInfo* info) {
  // The base logs the events it listens for itself. The list's events are not among those, so none
  // is logged twice.
  CWidgetProbe::Notify(key, notifier, info);
  if (info == nullptr || info->m_uiCID != Voxadel::CGrobEventNotificationInfo::CID) return eContinue;
  IGrob* thrower = static_cast<Voxadel::CGrobEventNotificationInfo*>(info)->m_pGrob;
  const std::string name = thrower != nullptr ? thrower->GetInstanceName() : "?";
  if (const char* event = ListenedName(key, kListEvents)) Log("EVENT %s %s", event, name.c_str());
  // The button's release reaches this probe through the base's listeners. It only sets a flag, so
  // the list gets its message from OnPaint and not from inside the notification; two releases
  // before a paint make one selection.
  if (FastString("geReleasedButton") == key && name == kSelectLast) m_selectLast = true;
  return eContinue;
}

void CTextListProbe::OnPaint(IGrob* message) {
  // The flag is set before the fill, so a fill that fails is not tried again at each paint.
  if (!m_filled) {
    m_filled = true;
    FillList();
  }
  // This stands after the fill, so the text to select has been sent to the list before. back()
  // needs at least one text.
  if (m_selectLast && !m_texts.empty()) {
    m_selectLast = false;
    Log("PROBE select %s in %s", m_texts.back().c_str(), m_listPath.c_str());
    SendText("SelectItemMsg", m_texts.back());
  }
  CWidgetProbe::OnPaint(message);
  m_values.LogChanges(*Grob());
  LogRows();
}

// A message carries a single number, so the text travels as the name of a grob made for it, and
// the number is that grob's id. The AutoPtr holds the grob until Invoke has returned.
void CTextListProbe::SendText(const char* message, const std::string& text) {
  IGrob* list = GrobAt(*Grob(), m_listPath);
  if (list == nullptr) return Log("PROBE no text list at %s", m_listPath.c_str());
  AutoPtr<IGrob> named;
  GrobManager()->CreateFromTemplate(named, 0, "DefaultText.grobtemplate.qxx", text.c_str());
  list->Invoke(message, static_cast<Long>(named->GetInstanceID()));
}

void CTextListProbe::FillList() {
  if (m_listPath.empty()) return;
  // The try is around the whole loop: if the second of three texts raises, the first stays in the
  // list, the third is not sent, and the failure is logged in place of the count.
  try {
    for (const std::string& text : m_texts) SendText("AddItemMsg", text);
    Log("PROBE text list %s filled with %u strings", m_listPath.c_str(), static_cast<unsigned>(m_texts.size()));
  } catch (const Core::CException& failure) {
    Log("PROBE text list %s failed: %s", m_listPath.c_str(), failure.GetDescription());
  }
}

void CTextListProbe::LogRows() {
  IGrob* list = m_listPath.empty() ? nullptr : GrobAt(*Grob(), m_listPath);
  auto* rows = list != nullptr ? static_cast<Voxadel::IGrobContainer*>(list->GetInterface(Voxadel::IGrobContainer::iid))
                               : nullptr;
  if (rows == nullptr) return;
  std::string texts;
  for (ULong i = 0; i < rows->GetNumSubGrobs(); ++i) {
    IGrob* row = rows->GetSubGrob(i);
    if (row == nullptr || row->GetInstanceName() != "TextItem") continue;
    // This runs at each paint, and WatchGrob adds a spy and listeners at each call, so a row's id
    // is kept to watch it once. Ids stay harmless when a row goes.
    if (std::find(m_spiedRows.begin(), m_spiedRows.end(), row->GetInstanceID()) == m_spiedRows.end()) {
      m_spiedRows.push_back(row->GetInstanceID());
      WatchGrob(*row);
    }
    texts += (texts.empty() ? "" : "|") + TextOf(*row, "sText");
  }
  // m_rows starts empty, so a list without rows logs nothing at first; one that loses its rows
  // later logs a line without texts.
  if (texts == m_rows) return;
  m_rows = texts;
  Log("PROBE rows %s %s", m_listPath.c_str(), texts.c_str());
}

}  // namespace StandIn
