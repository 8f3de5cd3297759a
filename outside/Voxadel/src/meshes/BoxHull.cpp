#include "meshes/BoxHull.h"

namespace Varnoth::Voxadel {

CBoxHull::CBoxHull() : m_getBoxSlot(CreateNotifySlot(kGetBoxHullSlot)) {}

void CBoxHull::SetBox(const Math::CPoint3f& min, const Math::CPoint3f& max) { m_box = {min, max}; }

namespace {

// Set while the listeners are asked, also when one of them raises.
class CAskingFlag {
public:
  explicit CAskingFlag(bool& flag) : m_flag(flag) { m_flag = true; }
  ~CAskingFlag() { m_flag = false; }

private:
  bool& m_flag;
};

}  // namespace

void CBoxHull::GetBox(Math::CPoint3f& min, Math::CPoint3f& max) {
  if (!m_asking) {
    AutoPtr<IBoxHull> alive(this);  // a listener may let go of the hull
    CAskingFlag asking(m_asking);
    NotifyListeners(m_getBoxSlot, nullptr);
  }
  min = m_box.min;
  max = m_box.max;
}

}  // namespace Varnoth::Voxadel
