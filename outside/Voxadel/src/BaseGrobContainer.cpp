/*
 * Keeps a grob's children as counted references while each child points back without one, so both
 * sides have to change together. Adding refuses loops, takes the child from its former container,
 * lists it and then sets its parent; removing clears the parent first and then drops the entry.
 * Children that answer the render client are offered to the render system as sub-objects.
 */
#include "Voxadel/BaseGrobContainer.h"

#include <algorithm>

#include "ErrorHandler.h"

namespace Varnoth::Voxadel {

void CBaseGrobContainer::CheckCanHold(IGrob* grob) {
  IGrob* self = this;
  if (grob == nullptr) Raise(Format("AddSubGrob: no grob given to container #%u", static_cast<unsigned>(GetInstanceID())));
  // IsDescendantOf climbs from this container through its parents, so a grob found there would
  // close a loop: if A holds B, B refuses A.
  if (grob == self || IsDescendantOf(grob)) {
    Raise(Format("AddSubGrob: container #%u can't hold grob #%u, which holds it", static_cast<unsigned>(GetInstanceID()),
                 static_cast<unsigned>(grob->GetInstanceID())));
  }
}

void CBaseGrobContainer::SetSubGrobContainer(IGrob* grob, bool attach) {
  if (attach) CheckCanHold(grob);
  auto* internals = grob != nullptr ? static_cast<IGrobInternals*>(grob->GetInterface(IGrobInternals::iid)) : nullptr;
  if (internals == nullptr) Raise("SetSubGrobContainer: the grob was not made by this library and can't have a parent");
  internals->SetParentContainer(attach ? static_cast<IGrobContainer*>(this) : nullptr);
}

void CBaseGrobContainerVector::AddSubGrob(IGrob* grob) {
  // Keeps the grob alive when its old container drops what may be the last other reference.
  AutoPtr<IGrob> held(grob);
  IGrobContainer* self = this;
  if (grob != nullptr && grob->GetParent() == self) return;
  // Comes before the old container lets go, so a grob refused here stays where it was.
  CheckCanHold(grob);
  if (IGrobContainer* old = grob->GetParent()) old->RemoveSubGrob(grob);
  m_children.push_back(held);
  SetSubGrobContainer(grob, true);
}

void CBaseGrobContainerVector::RemoveSubGrob(IGrob* grob) {
  auto found = std::find_if(m_children.begin(), m_children.end(), [&](const AutoPtr<IGrob>& c) { return c.Get() == grob; });
  if (grob == nullptr || found == m_children.end()) return;
  AutoPtr<IGrob> held(grob);
  SetSubGrobContainer(grob, false);
  // Clearing the parent notifies listeners, which may change the list and invalidate the first
  // iterator, so the child is looked up again.
  found = std::find_if(m_children.begin(), m_children.end(), [&](const AutoPtr<IGrob>& c) { return c.Get() == grob; });
  if (found != m_children.end()) m_children.erase(found);
}

void CBaseGrobContainerVector::ClearSubGrobs() {
  std::vector<AutoPtr<IGrob>> children;
  // With the children moved to a local list, handlers run by the parent changes can alter
  // m_children without disturbing the loop.
  children.swap(m_children);
  for (const AutoPtr<IGrob>& child : children) SetSubGrobContainer(child, false);
}

ULong CBaseGrobContainerVector::GetNumSubGrobs() { return static_cast<ULong>(m_children.size()); }

IGrob* CBaseGrobContainerVector::GetSubGrob(ULong index) {
  return index < m_children.size() ? m_children[index].Get() : nullptr;
}

void CBaseGrobContainerVector::OnGrobDestroy() { ClearSubGrobs(); }

namespace {

Render::IRenderSystemClient* RenderClientOf(IGrob* grob) {
  return static_cast<Render::IRenderSystemClient*>(grob->GetInterface(Render::IRenderSystemClient::iid));
}

}  // namespace

ULong CBaseGrobContainerVector::GetNumSubObjects(ICommon* /*camera*/) {
  return static_cast<ULong>(std::count_if(m_children.begin(), m_children.end(),
                                          [](const AutoPtr<IGrob>& child) { return RenderClientOf(child) != nullptr; }));
}

void CBaseGrobContainerVector::GetSubObject(ULong index, Render::IRenderSystemClient*& client,
                                            Math::CTransformf& /*transform*/) {
  client = nullptr;
  for (const AutoPtr<IGrob>& child : m_children) {
    Render::IRenderSystemClient* candidate = RenderClientOf(child);
    // The index counts down only at children with a client. For index 1 over a child without one,
    // then B and C, B lowers it to 0 and C is returned.
    if (candidate != nullptr && index-- == 0) {
      client = candidate;
      return;
    }
  }
}

}  // namespace Varnoth::Voxadel
