#pragma once
// A box hull (class 300110) whose owner listens on its "GetBoxHull" slot, so that a stale box is
// recomputed only when someone is about to read it. The curves and the line edition tools hold one.
#include "BaseObject.h"
#include "Math/AABBox.h"
#include "Notifier.h"
#include "Voxadel/IBoxHull.h"

namespace Mirevo {

class CListenedBoxHull {
public:
  CListenedBoxHull() = default;
  CListenedBoxHull(const CListenedBoxHull&) = delete;
  CListenedBoxHull& operator=(const CListenedBoxHull&) = delete;
  ~CListenedBoxHull() { StopListening(); }

  // Makes the hull and puts `listener` on its slot with the default priority; raises `missing`
  // when the hull cannot be made.
  void Create(Varnoth::Core::INotifyListener* listener, const char* missing);
  // Takes the listener off the slot; a second call finds nothing and does nothing.
  void StopListening();

  void SetBox(const Varnoth::Math::CAABBox& box) { m_hull->SetBox(box.min, box.max); }
  // The hull as IHull for IBoxHull's id, with a reference added; empty for any other kind.
  Varnoth::AutoPtr<Varnoth::Voxadel::IHull> GetHullObject(Varnoth::Long kind) const;

private:
  Varnoth::Core::INotifier* Notifier() const;

  Varnoth::AutoPtr<Varnoth::Voxadel::IBoxHull> m_hull;
  Varnoth::ULong m_listenerHandle = 0;
  bool m_listening = false;
};

}  // namespace Mirevo
