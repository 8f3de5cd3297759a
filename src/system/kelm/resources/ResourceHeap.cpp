/*
 * Keeps resources in a binary heap whose top is the first to unload, as MorePrioritaryThan ranks
 * them. Place writes each resource's index together with its slot, so Remove and Reposition need
 * no search. A resource whose rank changes has to be repositioned, or the order no longer holds.
 */
#include "Kelm/ResourceHeap.h"

#include "Kelm/BaseResource.h"

namespace Varnoth::Kelm {

// The stored index may be stale after Pop or Remove, so the slot must also hold this very
// resource.
bool CResourceHeap::Contains(const CBaseResource* resource) const {
  ULong index = resource->GetHeapPosition();
  return index < m_items.size() && m_items[index] == resource;
}

void CResourceHeap::Push(CBaseResource* resource) {
  m_items.push_back(resource);
  Place(resource, Size() - 1);
  SiftUp(Size() - 1);
}

CBaseResource* CResourceHeap::Pop() {
  // The heap must not be empty here.
  CBaseResource* top = m_items.front();
  Place(m_items.back(), 0);
  m_items.pop_back();
  if (!m_items.empty()) SiftDown(0);
  return top;
}

void CResourceHeap::Remove(CBaseResource* resource) {
  // A resource of no heap (a copy keeps its original's index) must not move another one.
  if (!Contains(resource)) return;
  ULong index = resource->GetHeapPosition();
  CBaseResource* last = m_items.back();
  m_items.pop_back();
  // Size has already shrunk: removing index 4 of five items leaves size 4, and nothing has to
  // move.
  if (index == Size()) return;
  Place(last, index);
  // The last item may come from another branch, so it can rank above its new parent as well as
  // below its new children.
  if (resource->MorePrioritaryThan(*last)) {
    SiftDown(index);
  } else {
    SiftUp(index);
  }
}

void CResourceHeap::Reposition(CBaseResource* resource) {
  if (!Contains(resource)) return;
  ULong index = resource->GetHeapPosition();
  if (index > 0 && resource->MorePrioritaryThan(*m_items[Parent(index)])) {
    SiftUp(index);
  } else {
    SiftDown(index);
  }
}

void CResourceHeap::Rebuild() {
  CResourceHeap rebuilt;
  while (!Empty()) rebuilt.Push(Pop());
  m_items.swap(rebuilt.m_items);
}

void CResourceHeap::SiftUp(ULong index) {
  CBaseResource* item = m_items[index];
  while (index > 0 && item->MorePrioritaryThan(*m_items[Parent(index)])) {
    Place(m_items[Parent(index)], index);
    index = Parent(index);
  }
  Place(item, index);
}

void CResourceHeap::SiftDown(ULong index) {
  CBaseResource* item = m_items[index];
  for (;;) {
    ULong left = 2 * index + 1;
    if (left >= Size()) break;
    ULong right = left + 1;
    // The higher-ranking child moves up, so that it also outranks its sibling.
    ULong child = right < Size() && m_items[right]->MorePrioritaryThan(*m_items[left]) ? right : left;
    if (!m_items[child]->MorePrioritaryThan(*item)) break;
    Place(m_items[child], index);
    index = child;
  }
  Place(item, index);
}

void CResourceHeap::Place(CBaseResource* resource, ULong index) {
  m_items[index] = resource;
  resource->m_heapPosition = index;
}

}  // namespace Varnoth::Kelm
