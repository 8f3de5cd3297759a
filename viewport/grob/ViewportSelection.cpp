// The selection of pickable objects, and the viewport's own handler (ISensitive).
#include <algorithm>

#include "grob/ObjectIdentity.h"
#include "grob/Viewport.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

// The handler of the entry's object; null for a locked object or one without a handler.
AutoPtr<I3DEventHandler> HandlerOf(const CHitTestInfo& entry) {
  return entry.object != nullptr ? entry.object->GetHandler() : AutoPtr<I3DEventHandler>();
}

}  // namespace

// Walked by index from the last: a handler that changes the selection while losing its focus
// shortens the walk instead of breaking it.
void CViewport::ClearSelection() {
  for (std::size_t i = m_selection.size(); i-- > 0;) {
    if (i >= m_selection.size()) continue;
    if (AutoPtr<I3DEventHandler> handler = HandlerOf(m_selection[i])) handler->LoseFocus();
  }
  std::vector<CHitTestInfo>().swap(m_selection);
}

void CViewport::AddToSelection(const CHitTestInfo& hit, Long focusMode) {
  if (FindSelected(hit.object) != m_selection.size()) return;
  m_selection.push_back(hit);
  if (AutoPtr<I3DEventHandler> handler = HandlerOf(hit)) handler->AcquireFocus(focusMode);
}

void CViewport::RemoveFromSelection(ISensitive* object) {
  const std::size_t index = FindSelected(object);
  if (index == m_selection.size()) return;
  const CHitTestInfo removed = m_selection[index];
  m_selection.erase(m_selection.begin() + static_cast<std::ptrdiff_t>(index));
  if (AutoPtr<I3DEventHandler> handler = HandlerOf(removed)) handler->LoseFocus();
}

// The index of the last entry of the same object, or the selection's size.
std::size_t CViewport::FindSelected(ISensitive* object) const {
  for (std::size_t i = m_selection.size(); i-- > 0;) {
    if (SameObject(m_selection[i].object, object)) return i;
  }
  return m_selection.size();
}

AutoPtr<I3DEventHandler> CViewport::GetHandler() {
  return m_sensitivityLocked ? AutoPtr<I3DEventHandler>() : m_navigationHandler;
}

}  // namespace Mirevo
