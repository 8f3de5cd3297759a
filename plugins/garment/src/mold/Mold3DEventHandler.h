#pragma once
// The mold's 3D event handler, the one the viewport finds through the mold's ISensitive: every
// event goes on to the handler of the mold's line collection, which selects the section curves.
// It points at its mold without holding it (the mold holds the handler); the mold forgets it when
// it ends, and from then on it passes nothing on.
#include "BaseObject.h"
#include "Mirevo/I3DEventHandler.h"

namespace Mirevo {

class CMold;

class CMold3DEventHandler : public Varnoth::CObject<Varnoth::CBaseObject, I3DEventHandler> {
public:
  explicit CMold3DEventHandler(CMold* mold) : m_mold(mold) {}
  const char* GetName() override { return "CMold3DEventHandler"; }
  Varnoth::ULong GetImplID() override { return 0xFFFFFFFFu; }

  void AcquireFocus(Varnoth::Long focusMode) override;
  void NotifyEvent(ViewportEvent3D* event) override;
  void LoseFocus() override;

  void Detach() { m_mold = nullptr; }

private:
  // Null while the mold has no line collection, or is gone.
  I3DEventHandler* LinesHandler() const;

  CMold* m_mold;
};

}  // namespace Mirevo
