// The memory of a resource system: what the loaded resources use, and the eviction that keeps it
// within the limit.
#include "Kelm/BaseResourceSystem.h"

namespace Varnoth::Kelm {

void CBaseResourceSystem::OnLoadResource(CBaseResource* resource) {
  m_usedMemory += resource->GetSize();
  if (m_maxMemory != 0) MakeRoomFor(resource);
  ++m_loadCount;
}

void CBaseResourceSystem::OnUnloadResource(CBaseResource* resource) {
  m_usedMemory -= resource->GetSize();
  if (m_maxMemory != 0) m_heap.Reposition(resource);
  ++m_unloadCount;
}

void CBaseResourceSystem::OnUpdateResource(CBaseResource* resource) {
  if (m_maxMemory != 0) m_heap.Reposition(resource);
}

// Unloads from the top of the heap until the memory fits. The resource being loaded stays out
// of the heap meanwhile: a load never unloads what it loads, whatever its priority or size.
void CBaseResourceSystem::MakeRoomFor(CBaseResource* resource) {
  bool inHeap = m_heap.Contains(resource);
  if (inHeap) m_heap.Remove(resource);
  while (m_usedMemory > m_maxMemory && EvictTop()) {
  }
  if (inHeap) m_heap.Push(resource);
}

// False when the top cannot go: eviction stops there, and the memory may stay above the limit.
bool CBaseResourceSystem::EvictTop() {
  if (m_heap.Empty()) return false;
  CBaseResource* top = m_heap.Top();
  if (!top->IsLoaded() || top->GetLockCount() > 0) return false;
  top->Unload();
  // A kind that keeps its resource loaded must not hold the eviction in a loop.
  return !top->IsLoaded();
}

}  // namespace Varnoth::Kelm
