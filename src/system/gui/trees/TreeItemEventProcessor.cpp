#include "trees/TreeItemEventProcessor.h"

#include <algorithm>

#include "Voxadel/IGrobContainer.h"
#include "Voxadel/PropertyTypes.h"
#include "Wexel/IGUIText.h"
#include "Wexel/OwnPropertyWrite.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kMessageNames[] = {"Checked",    "Unchecked",  "ExpandMsg",     "Collapse",
                                         "ShowItem",   "CheckMsg",   "UncheckMsg",    "ClearMsg",
                                         "SetLinkedGrob", "AllExpanded", "AllCollapsed"};
// In the order of the Property enumeration.
constexpr const char* kPropertyNames[] = {"TreeItemData.iItemData", "TreeItemData.sItemText",
                                          "TreeItemData.bExpanded"};
constexpr Long kMaxItemData = 1000000;
constexpr ULong kMaxTextLength = 128;
constexpr const char* kTogglePressed = "CheckButtonData.bPressed";
// Children stand this far right of the row's left edge, and the item is as much wider.
constexpr float kIndent = 20;
// Where collapsed children wait, out of sight.
constexpr Math::CPoint3f kPutAside{-50, -50, 0};

bool IsText(IGrob* grob) { return grob->GetInterface(IGUIText::iid) != nullptr; }

}  // namespace

void CTreeItemEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  IGrob* grob = Grob();
  const ULong mode = Voxadel::ePropertyModeDefault;
  m_handles[eItemData] = grob->AddProperty(kPropertyNames[eItemData], "", Long{0}, Long{0}, kMaxItemData, mode);
  m_handles[eItemText] = grob->AddProperty(kPropertyNames[eItemText], "", "", kMaxTextLength, mode);
  m_handles[eExpanded] = grob->AddProperty(kPropertyNames[eExpanded], "", false, mode);
  m_expanded = false;
}

void CTreeItemEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  IGrob* grob = Grob();
  for (ULong& handle : m_handles) {
    if (grob != nullptr && handle != 0 && grob->GetPropertyName(handle) != nullptr) grob->RemoveProperty(handle);
    handle = 0;
  }
}

void CTreeItemEventProcessor::Init() {
  CEventProcessor::Init();
  m_parts.Find(Grob(), GetName());
  m_linked = m_parts.Get("LinkedGrob");
  m_toggle = m_parts.Get("TreeLink");
  m_linkedHandles = m_linked != nullptr ? GetHandles(m_linked) : ReprHdls{};
  m_toggleHandles = m_toggle != nullptr ? GetHandles(m_toggle) : ReprHdls{};
  LinkText(m_linked);
  LinkToggle(m_toggle);
  Grob()->GetProperty(m_handles[eExpanded], m_expanded);
}

// Pressing the toggle expands the item, releasing it collapses it, and either way round.
void CTreeItemEventProcessor::LinkToggle(IGrob* toggle) {
  if (toggle == nullptr || toggle->GetPropertyHandle(kTogglePressed) == 0) return;
  toggle->CreatePropertyLink(kTogglePressed, InstanceId(), kPropertyNames[eExpanded]);
}

void CTreeItemEventProcessor::LinkText(IGrob* linked) {
  if (linked == nullptr || !IsText(linked)) return;
  const ULong text = linked->GetPropertyHandle("sText");
  if (text != 0) linked->CreatePropertyLink(text, InstanceId(), m_handles[eItemText]);
}

void CTreeItemEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id,
                                             std::string& parameterComponent, ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
  if (index >= eGUIMessageCount) parameterComponent = "";
}

void CTreeItemEventProcessor::Invoke(ULong index, Long parameter) {
  if (index < eGUIMessageCount) {
    CEventProcessor::Invoke(index, parameter);
    return;
  }
  if (index >= eMessageCount) return;
  AutoPtr<IGrob> sender(GrobById(parameter));
  Run(index, sender);
}

void CTreeItemEventProcessor::Run(ULong index, IGrob* sender) {
  switch (static_cast<Message>(index)) {
    case eChecked: return PassUp("Checked", sender);
    case eUnchecked: return PassUp("Unchecked", sender);
    case eExpandMsg: return SetExpanded(true);
    case eCollapse: return SetExpanded(false);
    case eShowItem: return ShowItem();
    case eCheckMsg: return InvokeOn(m_linked, "CheckMsg", static_cast<Long>(InstanceId()));
    case eUncheckMsg: return InvokeOn(m_linked, "UncheckMsg", static_cast<Long>(InstanceId()));
    case eClearMsg: return ClearChildren();
    case eSetLinkedGrob: return SetLinkedGrob(sender);
    case eAllExpanded: return SetAllExpanded(true, "AllExpanded");
    case eAllCollapsed: return SetAllExpanded(false, "AllCollapsed");
    case eMessageCount: return;
  }
}

Core::INotifyListener::ListenerRetInfo CTreeItemEventProcessor::Notify(const FastString& key,
                                                                      Core::INotifier* notifier,
                                                                      Core::CNotificationInfo* info) {
  CEventProcessor::Notify(key, notifier, info);
  const ULong written = OwnPropertyWritten(key, Grob(), info);
  if (written != 0 && written == m_handles[eExpanded]) Grob()->GetProperty(written, m_expanded);
  return eContinue;
}

// A check of the toggle only expands or collapses (the property link does that); a check of the
// linked grob names this item, and a nested item's check keeps the nested item's id.
void CTreeItemEventProcessor::PassUp(const char* message, IGrob* sender) {
  if (sender == nullptr || sender == m_toggle.Get()) return;
  IGrob* parent = ParentGrob();
  if (parent == nullptr || !parent->ExistMessage(message)) return;
  const ULong checked = sender == m_linked.Get() ? InstanceId() : sender->GetInstanceID();
  InvokeOn(parent, message, static_cast<Long>(checked));
}

void CTreeItemEventProcessor::SetExpanded(bool expanded) {
  if (m_handles[eExpanded] != 0) Grob()->SetProperty(m_handles[eExpanded], expanded);
}

// Each ancestor item expands and passes the request on; the tree view, which lacks the two
// messages, ends the chain. The item itself stays as it is.
void CTreeItemEventProcessor::ShowItem() {
  AutoPtr<IGrob> parent(ParentGrob());
  if (parent == nullptr || !parent->ExistMessage("ExpandMsg") || !parent->ExistMessage("ShowItem")) return;
  parent->Invoke("ExpandMsg", -1);
  parent->Invoke("ShowItem", -1);
}

void CTreeItemEventProcessor::ClearChildren() {
  Voxadel::IGrobContainer* container = GrobContainerOf(Grob());
  if (container == nullptr) return;
  for (const CPlacedGrob& child : Children()) container->RemoveSubGrob(child.grob);
}

// The new linked grob replaces the old one in the row, right of the toggle. A grob that holds
// this item can't become part of it.
void CTreeItemEventProcessor::SetLinkedGrob(IGrob* grob) {
  Voxadel::IGrobContainer* container = GrobContainerOf(Grob());
  if (container == nullptr || !CanHold(Grob(), grob)) return;
  AutoPtr<IGrob> held(grob);
  if (m_linked != nullptr && m_linked != held) container->RemoveSubGrob(m_linked);
  m_linked = held;
  m_linkedHandles = GetHandles(grob);
  container->AddSubGrob(grob);
  Math::CPoint3f place = PositionAt(m_toggle, m_toggleHandles.position);
  place.x += FloatAt(m_toggle, m_toggleHandles.width);
  SetPositionAt(grob, m_linkedHandles.position, place);
  LinkText(grob);
}

void CTreeItemEventProcessor::SetAllExpanded(bool expanded, const char* message) {
  SetExpanded(expanded);
  for (const CPlacedGrob& child : Children()) InvokeOn(child.grob, message, static_cast<Long>(InstanceId()));
}

bool CTreeItemEventProcessor::IsRowPart(IGrob* grob) const { return grob == m_linked.Get() || grob == m_toggle.Get(); }

std::vector<CPlacedGrob> CTreeItemEventProcessor::Children() const {
  std::vector<CPlacedGrob> children = PlacedSubGrobs(Grob());
  std::erase_if(children, [this](const CPlacedGrob& child) { return IsRowPart(child.grob); });
  return children;
}

void CTreeItemEventProcessor::MeasureRow(float& bottom, float& right) {
  const Math::CPoint3f toggle = PositionAt(m_toggle, m_toggleHandles.position);
  const Math::CPoint3f linked = PositionAt(m_linked, m_linkedHandles.position);
  float linkedWidth = FloatAt(m_linked, m_linkedHandles.width);
  float linkedHeight = FloatAt(m_linked, m_linkedHandles.height);
  if (m_linked != nullptr && IsText(m_linked)) {
    Long width = 0, height = 0;
    m_linked->GetProperty("iWidth", width);
    m_linked->GetProperty("iHeight", height);
    linkedWidth = static_cast<float>(width);
    linkedHeight = static_cast<float>(height);
  }
  bottom = std::max(toggle.y + FloatAt(m_toggle, m_toggleHandles.height), linked.y + linkedHeight);
  right = std::max(toggle.x + FloatAt(m_toggle, m_toggleHandles.width), linked.x + linkedWidth);
}

// The row, then the children under it when expanded (each as wide as it says, indented), or put
// aside and hidden when collapsed; the toggle only works when there is something to show.
void CTreeItemEventProcessor::OnPaint(IGrob*) {
  const std::vector<CPlacedGrob> children = Children();
  // Set before the toggle paints, so that the frame shows it.
  SetFlagAt(m_toggle, m_toggleHandles.disabled, children.empty());
  PaintIfListed(m_linked, InstanceId());
  PaintIfListed(m_toggle, InstanceId());
  float bottom = 0, width = 0;
  MeasureRow(bottom, width);
  for (const CPlacedGrob& child : children) {
    if (!m_expanded) {
      SetPositionAt(child.grob, child.handles.position, kPutAside);
      SetFlagAt(child.grob, child.handles.visible, false);
      continue;
    }
    PaintIfListed(child.grob, InstanceId());
    SetPositionAt(child.grob, child.handles.position, {kIndent, bottom, 0});
    SetFlagAt(child.grob, child.handles.visible, true);
    width = std::max(width, FloatAt(child.grob, child.handles.width));
    bottom += FloatAt(child.grob, child.handles.height);
  }
  SetFloatAt(Grob(), Handles().height, bottom);
  SetFloatAt(Grob(), Handles().width, width + kIndent);
}

}  // namespace Varnoth::Wexel
