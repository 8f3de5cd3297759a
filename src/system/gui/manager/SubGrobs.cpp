// What the window manager holds: its children in drawing order, the top (background) grob drawn
// before them and the tooltip drawn after them, which is not its child.
#include <algorithm>

#include "manager/WindowManager.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

void CWindowManager::AddSubGrob(IGrob* grob) {
  // Adding a child or the top grob again changes nothing, not even its place in the order.
  if (grob != nullptr && IsOwnParentOf(grob)) return;
  CheckCanHold(grob);
  // The old container may hold the last reference, so this one keeps the grob alive until it is
  // appended.
  AutoPtr<IGrob> held(grob);
  if (Voxadel::IGrobContainer* old = grob->GetParent()) old->RemoveSubGrob(grob);
  SetSubGrobContainer(grob, true);
  AppendChild(grob);
  bool background = false;
  grob->GetProperty("LocalState.bBackground", background);
  // The grob is already the last child here, so SetTopGrob swaps the two: children a, b with top t
  // become a, b, t under the new top.
  if (background) SetTopGrob(grob);
}

void CWindowManager::RemoveSubGrob(IGrob* grob) {
  if (grob == nullptr) return;
  // The top grob is not in m_children, and it goes without the RemoveControl message.
  if (grob == m_topGrob.Get()) {
    AutoPtr<IGrob> held(grob);
    m_topGrob = nullptr;
    m_topGrobHandles = NullHandles();
    Unparent(grob);
    return;
  }
  if (FindChild(grob) < 0) return;
  AutoPtr<IGrob> held(grob);
  Invoke("RemoveControl", static_cast<Long>(grob->GetInstanceID()));
  // What answered the message may have moved the grob already.
  const std::ptrdiff_t index = FindChild(grob);
  if (index < 0) return;
  Unparent(grob);
  EraseChild(index);
}

void CWindowManager::ClearSubGrobs() {
  // No RemoveControl is sent here, and the tooltip stays.
  ReleaseChildren();
  AutoPtr<IGrob> top = m_topGrob;
  m_topGrob = nullptr;
  m_topGrobHandles = NullHandles();
  Unparent(top);
}

ULong CWindowManager::GetNumSubGrobs() {
  return (m_topGrob != nullptr ? 1 : 0) + (m_tooltip != nullptr ? 1 : 0) + static_cast<ULong>(m_children.size());
}

IGrob* CWindowManager::GetSubGrob(ULong index) {
  // The index is lowered only when the slot before the children is filled: with a top grob and a
  // tooltip, 3 becomes 2, then 1, and names the second child. The tooltip counts before the
  // children although it is drawn last.
  if (m_topGrob != nullptr && index-- == 0) return m_topGrob;
  if (m_tooltip != nullptr && index-- == 0) return m_tooltip;
  return index < m_children.size() ? m_children[index].Get() : nullptr;
}

// Counts in the order of GetSubGrob, so one index names a grob and its handles; past the end the
// caller's handles stay as they were.
ReprHdls& CWindowManager::GetSubGrobHandles(ReprHdls& handles, ULong index) {
  if (m_topGrob != nullptr && index-- == 0) return handles = m_topGrobHandles;
  if (m_tooltip != nullptr && index-- == 0) return handles = m_tooltipHandles;
  if (index < m_childHandles.size()) handles = m_childHandles[index];
  return handles;
}

// A child becomes the top grob and the earlier top grob the last child; any other grob leaves its
// container for the top, and the earlier top grob goes.
void CWindowManager::SetTopGrob(IGrob* grob) {
  if (grob == m_topGrob.Get()) return;
  if (grob != nullptr) CheckCanHold(grob);
  AutoPtr<IGrob> held(grob);
  AutoPtr<IGrob> previous = m_topGrob;
  const ReprHdls previousHandles = m_topGrobHandles;
  // Null is never found as a child, so SetTopGrob(nullptr) takes the else branch and just lets the
  // earlier top grob go.
  const std::ptrdiff_t index = FindChild(grob);
  if (grob != nullptr && index >= 0) {
    EraseChild(index);
    if (previous != nullptr) {
      m_children.push_back(previous);
      m_childHandles.push_back(previousHandles);
    }
  } else {
    Unparent(previous);
    if (grob != nullptr && grob->GetParent() != nullptr) grob->GetParent()->RemoveSubGrob(grob);
  }
  m_topGrob = grob;
  m_topGrobHandles = grob != nullptr ? GetHandles(grob) : NullHandles();
  if (grob != nullptr) SetSubGrobContainer(grob, true);
}

void CWindowManager::BringToFront(IGrob* grob) {
  const std::ptrdiff_t index = FindChild(grob);
  if (index < 0) return;
  // From a, b, c, d with b at index 1 comes a, c, d, b; both lists turn alike so that each grob
  // keeps its handles.
  std::rotate(m_children.begin() + index, m_children.begin() + index + 1, m_children.end());
  std::rotate(m_childHandles.begin() + index, m_childHandles.begin() + index + 1, m_childHandles.end());
}

Math::CPoint3f& CWindowManager::GetPosition(Math::CPoint3f& position) {
  position = {0, 0, 0};
  return position;
}

std::ptrdiff_t CWindowManager::FindChild(IGrob* grob) const {
  if (grob == nullptr) return -1;
  auto found = std::find_if(m_children.begin(), m_children.end(), [&](const AutoPtr<IGrob>& c) { return c.Get() == grob; });
  return found != m_children.end() ? found - m_children.begin() : -1;
}

void CWindowManager::AppendChild(IGrob* grob) {
  m_children.push_back(grob);
  m_childHandles.push_back(GetHandles(grob));
}

void CWindowManager::EraseChild(std::ptrdiff_t index) {
  m_childHandles.erase(m_childHandles.begin() + index);
  m_children.erase(m_children.begin() + index);
}

void CWindowManager::ReleaseChildren() {
  std::vector<AutoPtr<IGrob>> children;
  // Emptied before the parents are cleared, so whatever Unparent sets off finds no half-removed
  // children.
  children.swap(m_children);
  m_childHandles.clear();
  for (const AutoPtr<IGrob>& child : children) Unparent(child);
}

void CWindowManager::Unparent(IGrob* grob) {
  // A grob that has already moved to another container keeps its new parent.
  if (grob != nullptr && IsOwnParentOf(grob)) SetSubGrobContainer(grob, false);
}

bool CWindowManager::IsOwnParentOf(IGrob* grob) {
  return grob->GetParent() == static_cast<Voxadel::IGrobContainer*>(this);
}

}  // namespace Varnoth::Wexel
