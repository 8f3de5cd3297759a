/*
 * Keeps a list of texts with one current index and writes that entry out to the grob's properties.
 * Messages change the list or the index, and a change of selection goes through Publish, which
 * writes both properties and then throws the event. AddProperties has to run before Init, because
 * Init links the text property to the child that shows it and skips the link while the handle is
 * 0. A list with entries always has one selected, and -1 goes with the empty list.
 */
#include "choosing/OptionTextEventProcessor.h"

#include <algorithm>

#include "Voxadel/IGrob.h"
#include "Voxadel/PropertyTypes.h"

namespace Varnoth::Wexel {

namespace {

constexpr const char* kIndexProperty = "OptionTextData.iSelectedItem";
constexpr const char* kTextProperty = "OptionTextData.sSelectedItemText";
constexpr ULong kTextLength = 256;
constexpr Long kIndexMin = 0;
constexpr Long kIndexMax = 100;
// In the order of the Message enumeration from eNextItem on; a new message needs its name at the
// same place.
constexpr const char* kMessageNames[] = {"NextItem", "PreviousItem", "AddItem", "ClearList", "SelectItem"};
// The event of the push buttons that steps the entries.
constexpr const char* kButtonEvent = "geReleasedButton";

}  // namespace

void COptionTextEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  const ULong mode = Voxadel::ePropertyModeDefault;
  m_textHandle = Grob()->AddProperty(kTextProperty, "", "", kTextLength, mode);
  // -1 (nothing selected) lies outside the limits; limits are only kept, never enforced.
  m_indexHandle = Grob()->AddProperty(kIndexProperty, "", Long{-1}, kIndexMin, kIndexMax, mode);
}

void COptionTextEventProcessor::Init() {
  CEventProcessor::Init();
  FindParts();
  m_changedEvent = Grob()->AddEvent("geSelectionChanged", kBaseComponent);
}

void COptionTextEventProcessor::FindParts() {
  m_parts.Find(Grob(), GetName());
  if (Voxadel::IGrob* next = m_parts.Get("NextButton")) next->AttachToEvent(kButtonEvent, "NextItem", InstanceId());
  if (Voxadel::IGrob* previous = m_parts.Get("PreviousButton")) {
    previous->AttachToEvent(kButtonEvent, "PreviousItem", InstanceId());
  }
  Voxadel::IGrob* text = m_parts.Get("ItemText");
  ULong shown = 0;
  // The look-up also fills in the child's property handle, which the link needs. A missing child,
  // or one without "sText", leaves the selection published but not shown.
  if (text != nullptr && m_textHandle != 0 && text->ExistProperty("sText", &shown)) {
    Grob()->CreatePropertyLink(m_textHandle, text->GetInstanceID(), shown);
  }
}

void COptionTextEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id,
                                               std::string& parameterComponent, ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

void COptionTextEventProcessor::Invoke(ULong index, Long parameter) {
  if (index < eGUIMessageCount) {
    CEventProcessor::Invoke(index, parameter);
    return;
  }
  if (index == eNextItem) return Step(1);
  if (index == ePreviousItem) return Step(-1);
  if (index == eClearList) return Clear();
  // The rest take their text from the "sName" of the grob the parameter names.
  Voxadel::IGrob* named = GrobById(parameter);
  std::string text;
  // An id that names no grob, or a grob without "sName", leaves the list and the selection as they
  // were.
  if (named == nullptr || !named->GetProperty("sName", text)) return;
  if (index == eAddItem) Append(text);
  if (index == eSelectItem) Select(text);
}

void COptionTextEventProcessor::Step(Long by) {
  const Long last = static_cast<Long>(m_items.size()) - 1;
  // With three entries, a step on from 2 gives 3 and is held at 2; a step back from 0 gives -1 and
  // is held at 0. The empty list is handled apart because its last is -1, and std::clamp is
  // undefined when the upper bound lies below the lower.
  m_selected = m_items.empty() ? -1 : std::clamp<Long>(m_selected + by, 0, last);
  Publish();
}

void COptionTextEventProcessor::Append(const std::string& text) {
  m_items.push_back(text);
  // Only the first entry selects itself and publishes; later ones join the list silently.
  if (m_selected != -1) return;
  m_selected = 0;
  Publish();
}

void COptionTextEventProcessor::Clear() {
  m_items.clear();
  m_selected = -1;
  Publish();
}

// Every equal entry is selected in turn: with duplicates the last stays, published once per match.
void COptionTextEventProcessor::Select(const std::string& text) {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i] != text) continue;
    m_selected = static_cast<Long>(i);
    Publish();
  }
}

void COptionTextEventProcessor::Publish() {
  const std::string text = m_selected >= 0 ? m_items[static_cast<std::size_t>(m_selected)] : std::string();
  if (m_indexHandle != 0) Grob()->SetProperty(m_indexHandle, m_selected);
  if (m_textHandle != 0) Grob()->SetProperty(m_textHandle, text.c_str());
  // Thrown last, so that a handler reading the properties finds both the new index and the new
  // text.
  Throw(m_changedEvent);
}

}  // namespace Varnoth::Wexel
