#pragma once
// The points collection's event handler: in edition mode 2 a press on the points starts a drag,
// mouse moves run it and the end of the press finishes it. It points back at its collection
// without holding it; the collection forgets it when it ends.
#include "BaseObject.h"
#include "Mirevo/I3DEventHandler.h"

namespace Mirevo {

class CPointsCollection;

class CPointsCollection3DEventHandler : public Varnoth::CObject<Varnoth::CBaseObject, I3DEventHandler> {
public:
  explicit CPointsCollection3DEventHandler(CPointsCollection* collection) : m_collection(collection) {}
  const char* GetName() override { return "CPointsCollection3DEventHandler"; }

  void AcquireFocus(Varnoth::Long) override {}
  void NotifyEvent(ViewportEvent3D* event) override;
  void LoseFocus() override;

  // The collection is gone: events change nothing any more.
  void Detach() { m_collection = nullptr; }

private:
  void OnPress(ViewportEvent3D& event);
  void OnRelease();

  CPointsCollection* m_collection;
  bool m_dragging = false;
};

}  // namespace Mirevo
