#pragma once
// A render client that sets the render system up for its sub-objects and restores it afterwards
// (a 3D view inside the GUI): the render system calls BeginRender before drawing them and
// EndRender after them, also when drawing them raises. The sub-objects are placed inside the world
// transform BeginRender leaves (its own world when it sets none). Its table is the eight
// render-client operations, then these two.
#include "Render/IRenderSystemClient.h"

namespace Varnoth::Render {

class IFramedRenderClient : public IRenderSystemClient {
public:
  static constexpr Long iid = 732178;

  virtual void BeginRender() = 0;
  virtual void EndRender() = 0;

protected:
  ~IFramedRenderClient() = default;
};

}  // namespace Varnoth::Render
