#pragma once
// Hulls: the simple shapes that stand for an object in bounding and collision queries. A hull
// object answers IHull and the interface of its kind; the box hull (class 300110) answers IBoxHull.
#include "BaseObject.h"
#include "Math/Point.h"

namespace Varnoth::Voxadel {

class IHull : public ICommon {
public:
  static constexpr Long iid = 800477;

  // The interface id of the hull's kind (IBoxHull::iid for a box); ask the hull for it.
  virtual Long GetHullKind() = 0;

protected:
  ~IHull() = default;
};

// An axis-aligned box. Its notifier (914063) has the slot "GetBoxHull", notified (with no payload)
// each time the box is about to be read, so that the hull's owner can bring the box up to date
// there; what a listener sets inside that notification is what the reader gets. A box never set
// is empty (min +3.4028235e38, max -3.4028235e38).
class IBoxHull : public ICommon {
public:
  static constexpr Long iid = 340668;

  virtual void SetBox(const Math::CPoint3f& min, const Math::CPoint3f& max) = 0;
  virtual void GetBox(Math::CPoint3f& min, Math::CPoint3f& max) = 0;

protected:
  ~IBoxHull() = default;
};

// Name of the box hull's slot.
inline constexpr const char* kGetBoxHullSlot = "GetBoxHull";

}  // namespace Varnoth::Voxadel
