#pragma once
// The line collection's event handler: a press (button 4 "Fire" or 5 "Change") selects the lines
// the collection's pick found, by the event's keys. In display mode 1 the control points' handler
// hears every event first, and a press on a selected line is theirs alone (it grabs the points);
// display mode 2 hears nothing. It points back at its collection without holding it; the
// collection forgets it when it ends.
#include "BaseObject.h"
#include "Mirevo/I3DEventHandler.h"

namespace Mirevo {

class CLineCollection;

class CLineCollection3DEventHandler : public Varnoth::CObject<Varnoth::CBaseObject, I3DEventHandler> {
public:
  explicit CLineCollection3DEventHandler(CLineCollection* collection) : m_collection(collection) {}
  const char* GetName() override { return "CLineCollection3DEventHandler"; }

  void AcquireFocus(Varnoth::Long mode) override;
  void NotifyEvent(ViewportEvent3D* event) override;
  // Display mode 0 clears the selection, 1 the control points' selection.
  void LoseFocus() override;

  // The collection is gone: events change nothing any more.
  void Detach() { m_collection = nullptr; }

private:
  // The control points' handler while the collection shows them, else null.
  I3DEventHandler* ShownPointsHandler() const;

  CLineCollection* m_collection;
};

}  // namespace Mirevo
