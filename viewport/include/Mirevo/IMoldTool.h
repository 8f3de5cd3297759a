#pragma once
// A tool that edits the garment's mold; while active it stands in the mold's scene node.
#include "ITool.h"
#include "Math/Point.h"

namespace Mirevo {

class IMold;

class IMoldTool : public ITool {
public:
  static constexpr Varnoth::Long iid = 444886;
  using CPoint3f = Varnoth::Math::CPoint3f;

  // Kept without a reference.
  virtual void SetMold(IMold* mold) = 0;                                        // 13
  virtual void SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) = 0;  // 14
  virtual void GetCoordRefPlane(CPoint3f& centre, CPoint3f& side, CPoint3f& up) = 0;  // 15
  // Marks the mold changed.
  virtual void UpdateTool() = 0;                                                // 16

protected:
  ~IMoldTool() = default;
};

}  // namespace Mirevo
