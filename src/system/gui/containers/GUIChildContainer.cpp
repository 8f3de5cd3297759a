// The children of the GUI's containers.
#include "containers/GUIChildContainer.h"

#include <algorithm>

#include "SerializationManager.h"
#include "Voxadel/IGrob.h"

namespace Varnoth::Wexel {

namespace {
constexpr const char* kEventComponent = "BaseGrob.GrobComponent.qxx";
constexpr const char* kChildrenNode = "PanelContainerControls";
}  // namespace

using Voxadel::IGrob;

IGrob* CGUIChildContainer::GetSubGrob(ULong index) {
  return index < m_children.size() ? m_children[index].grob.Get() : nullptr;
}

bool CGUIChildContainer::Adopt(IGrob* grob) {
  // Holds the grob throughout, since leaving the old parent may drop the last other reference to
  // it.
  AutoPtr<IGrob> held(grob);
  Voxadel::IGrobContainer* self = this;
  if (grob != nullptr && grob->GetParent() == self) return false;
  // Comes before any change, so a throw here leaves the grob with its old parent and this list as
  // it was.
  CheckCanHold(grob);
  if (Voxadel::IGrobContainer* old = grob->GetParent()) old->RemoveSubGrob(grob);
  m_children.push_back({held, GetHandles(grob)});
  try {
    SetSubGrobContainer(grob, true);
  } catch (...) {
    // Searched for again instead of popping the last entry: the failed call may have changed the
    // list, or taken the child out already.
    if (auto added = Find(grob); added != m_children.end()) m_children.erase(added);
    throw;
  }
  return true;
}

void CGUIChildContainer::ReleaseChild(std::vector<Child>::iterator child) {
  // Erasing the entry drops its reference, and the grob must still live for its parent to be
  // cleared.
  AutoPtr<IGrob> held = child->grob;
  m_children.erase(child);
  SetSubGrobContainer(held, false);
}

void CGUIChildContainer::ReleaseChildren() {
  std::vector<Child> children;
  // The list is emptied before the first child is told, so code that reaches back into the
  // container can't upset this loop, and a second call finds nothing to do.
  children.swap(m_children);
  for (const Child& child : children) SetSubGrobContainer(child.grob, false);
}

std::vector<CGUIChildContainer::Child>::iterator CGUIChildContainer::Find(IGrob* grob) {
  return std::find_if(m_children.begin(), m_children.end(), [&](const Child& child) { return child.grob.Get() == grob; });
}

std::vector<AutoPtr<IGrob>> CGUIChildContainer::Grobs() const {
  std::vector<AutoPtr<IGrob>> grobs;
  grobs.reserve(m_children.size());
  for (const Child& child : m_children) grobs.push_back(child.grob);
  return grobs;
}

void CGUIChildContainer::RefreshHandlesAndAddEvents() {
  for (Child& child : m_children) child.handles = GetHandles(child.grob);
  // The ids must be stored before the flag below is set, since Throw reads them once it is true.
  m_addedEvent = AddEvent("geAddedSubGrob", kEventComponent);
  m_removedEvent = AddEvent("geRemovedSubGrob", kEventComponent);
  m_clearedEvent = AddEvent("geClearedPanel", kEventComponent);
  m_eventsAdded = true;
}

void CGUIChildContainer::Serialize(Core::CSerializationManager& manager, void* userData) {
  SerializeGrobData(manager, userData);
  SerializeSubGrobs(manager, kChildrenNode, Grobs(), userData);
}

void CGUIChildContainer::PreUnserialize() {
  CBaseGrobContainer::PreUnserialize();
  ReleaseChildren();
}

void CGUIChildContainer::UnserializeChildren(Core::CSerializationManager& manager, unsigned char version,
                                             unsigned char expected, const char* what, void* userData) {
  UnserializeGrobData(manager, version, expected, what, userData);
  // A manager gone idle after the grob's data ends the read here, before the present children are
  // released or child nodes are looked for.
  if (manager.GetState() == Core::CSerializationManager::eStateIdle) return;
  // Drops whatever joined since PreUnserialize, so that the children read back don't land behind
  // older ones.
  ReleaseChildren();
  UnserializeSubGrobs(manager, kChildrenNode, userData);
}

void CGUIChildContainer::Throw(ULong event, ULong parameter) {
  if (m_eventsAdded && event != 0) ThrowEvent(event, static_cast<Long>(parameter));
}

}  // namespace Varnoth::Wexel
