#pragma once
// A grob that holds child grobs, in order.
#include "BaseObject.h"

namespace Varnoth::Voxadel {

class IGrob;

class IGrobContainer : public ICommon {
public:
  static constexpr Long iid = 935059;

  // Appends; a grob held by another container leaves it first. Adding a grob under itself is refused.
  virtual void AddSubGrob(IGrob* grob) = 0;
  // A grob that is not a child is left alone.
  virtual void RemoveSubGrob(IGrob* grob) = 0;
  virtual void ClearSubGrobs() = 0;
  virtual ULong GetNumSubGrobs() = 0;
  // Null past the end.
  virtual IGrob* GetSubGrob(ULong index) = 0;

protected:
  ~IGrobContainer() = default;
};

}  // namespace Varnoth::Voxadel
