#pragma once
// Asking a grob for this tells a viewport container from other grobs; it has no operation of its own.
#include "BaseObject.h"

namespace Varnoth::Wexel {

class IViewportContainer : public ICommon {
public:
  static constexpr Long iid = 632203;

protected:
  ~IViewportContainer() = default;
};

}  // namespace Varnoth::Wexel
