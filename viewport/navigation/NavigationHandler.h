#pragma once
// The viewport's own 3D event handler: mouse navigation, picking and selection.
#include "BaseObject.h"
#include "Mirevo/I3DEventHandler.h"

namespace Mirevo {

class CViewport;

class C3DEventHandler : public Varnoth::CObject<Varnoth::CBaseObject, I3DEventHandler> {
public:
  explicit C3DEventHandler(CViewport* viewport) : m_viewport(viewport) {}
  const char* GetName() override { return "C3DEventHandler"; }
  Varnoth::ULong GetImplID() override { return static_cast<Varnoth::ULong>(-1); }

  void AcquireFocus(Varnoth::Long) override {}
  void NotifyEvent(ViewportEvent3D* event) override;
  void LoseFocus() override {}

private:
  CViewport* m_viewport;
};

}  // namespace Mirevo
