#pragma once
// The eviction order of a resource system: a binary heap (children of i at 2i+1 and 2i+2) with
// the resource to unload first at the top. Each resource knows its own index in it.
#include <vector>

#include "VarnothTypes.h"

namespace Varnoth::Kelm {

class CBaseResource;

class CResourceHeap {
public:
  bool Empty() const { return m_items.empty(); }
  ULong Size() const { return static_cast<ULong>(m_items.size()); }
  CBaseResource* Top() const { return m_items.front(); }
  // True when the resource stands in this heap at the index it keeps.
  bool Contains(const CBaseResource* resource) const;

  void Push(CBaseResource* resource);
  CBaseResource* Pop();
  void Remove(CBaseResource* resource);
  // Restores the order around a resource after what the order reads of it has changed.
  void Reposition(CBaseResource* resource);
  // Takes every resource off in heap order onto a new heap, which re-reads them all.
  void Rebuild();
  void Clear() { m_items.clear(); }

private:
  void SiftUp(ULong index);
  void SiftDown(ULong index);
  void Place(CBaseResource* resource, ULong index);
  static ULong Parent(ULong index) { return (index - 1) / 2; }

  std::vector<CBaseResource*> m_items;
};

}  // namespace Varnoth::Kelm
