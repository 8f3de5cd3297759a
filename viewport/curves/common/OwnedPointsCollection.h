#pragma once
// The points collection an object owns to show, pick and drag points (a curve's control points,
// the line collection's, a pickable mesh's vertices): made by class id, with its interfaces, and
// telling its notifications to the owner.
#include "BaseObject.h"
#include "Mirevo/I3DEventHandler.h"
#include "Mirevo/IPointsCollection.h"
#include "Mirevo/SensitiveInterfaces.h"

namespace Mirevo {

struct COwnedPointsCollection {
  Varnoth::AutoPtr<IPointsCollection> points;
  IIntersectable* intersectable = nullptr;  // kept alive by `points`
  Varnoth::AutoPtr<I3DEventHandler> handler;
};

// Connects `owner` to the new collection's notifications; raises `missing` when the class or one
// of its interfaces is not there.
COwnedPointsCollection CreateOwnedPointsCollection(INotifyGenerator* owner, const char* missing);

// The owner stops hearing the collection, which may outlive it in another holder's hands.
void DisconnectOwnedPointsCollection(const Varnoth::AutoPtr<IPointsCollection>& points, INotifyGenerator* owner);

}  // namespace Mirevo
