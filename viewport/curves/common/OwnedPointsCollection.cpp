/*
 * Builds a points collection by class id, gathers its interfaces from the one object and ties its
 * notifications to an owner, who undoes that tie with the disconnect function.
 */
#include "curves/common/OwnedPointsCollection.h"

#include "ErrorHandler.h"
#include "Kernel.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kPointsCollectionClass = 674164;

}  // namespace

COwnedPointsCollection CreateOwnedPointsCollection(INotifyGenerator* owner, const char* missing) {
  AutoPtr<ICommon> object = Core::CreateObjectByImplID(kPointsCollectionClass);
  COwnedPointsCollection owned;
  owned.points = AutoPtr<IPointsCollection>(object);
  AutoPtr<ISensitive> sensitive(object);
  AutoPtr<INotifyGenerator> generator(object);
  owned.intersectable =
      static_cast<IIntersectable*>(object != nullptr ? object->GetInterface(IIntersectable::iid) : nullptr);
  // Checked together before the handler and the connection below dereference `sensitive` and
  // `generator`.
  if (owned.points == nullptr || sensitive == nullptr || generator == nullptr || owned.intersectable == nullptr) {
    Raise(missing);
  }
  owned.handler = sensitive->GetHandler();
  generator->ConnectObject(owner);
  return owned;
}

// Needs only the points pointer, from which it asks the notifier again; without one it does
// nothing.
void DisconnectOwnedPointsCollection(const AutoPtr<IPointsCollection>& points, INotifyGenerator* owner) {
  AutoPtr<INotifyGenerator> generator(points);
  if (generator != nullptr) generator->DisconnectObject(owner);
}

}  // namespace Mirevo
