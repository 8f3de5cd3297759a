#pragma once
// The box hull (class 300110): an axis-aligned box that its owner brings up to date when asked,
// through the "GetBoxHull" slot notified before every read.
#include "Math/AABBox.h"
#include "Notifier.h"
#include "Voxadel/IBoxHull.h"

namespace Varnoth::Voxadel {

class CBoxHull : public CObject<Core::CBaseNotifier, IBoxHull, IHull> {
public:
  static constexpr ULong implID = 300110;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Voxadel::CBoxHull";

  CBoxHull();
  const char* GetName() override { return "CBoxHull"; }
  ULong GetImplID() override { return implID; }

  // IBoxHull
  void SetBox(const Math::CPoint3f& min, const Math::CPoint3f& max) override;
  // A listener that reads the box inside "GetBoxHull" gets it as it stands, without another round.
  void GetBox(Math::CPoint3f& min, Math::CPoint3f& max) override;

  // IHull
  Long GetHullKind() override { return IBoxHull::iid; }

protected:
  ~CBoxHull() override = default;

private:
  Math::CAABBox m_box;
  ULong m_getBoxSlot;
  bool m_asking = false;
};

}  // namespace Varnoth::Voxadel
