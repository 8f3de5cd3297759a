// The 3D event as a script sees it: four of its fields, at the offsets of this build's layout.
#include <cstddef>

#include "Mirevo/IViewport.h"
#include "Mirevo/ViewportEvent3D.h"
#include "reflection/ViewportReflection.h"

namespace Mirevo {

using Varnoth::ClassDesc;

Varnoth::ClassDesc DescribeViewportEvent3D() {
  using E = ViewportEvent3D;
  ClassDesc event("viewportEvent3D", Varnoth::TypeTag<E>());
  // The id is published as the records' 32-bit integer (kind 2); it is never negative.
  event.AddConstructor<>(Varnoth::Constructor<E>)
      .AddField<Varnoth::ULong>("type", offsetof(E, type))
      .AddField<std::string>("eventType", offsetof(E, eventType))
      .AddField<Varnoth::Tactor::LogicEvent*>("event", offsetof(E, event))
      .AddField<IViewport*>("viewport", offsetof(E, viewport));
  return event;
}

}  // namespace Mirevo
