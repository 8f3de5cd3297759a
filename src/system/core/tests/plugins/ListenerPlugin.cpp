// A listener that reads the notifier's payload only when its class id is the one it expects.
#include "Kernel.h"
#include "ModuleContract.h"
#include "NotificationFixture.h"

namespace {

using namespace Varnoth;

// Drawn while the library loads and kept for as long as it stays loaded.
const ULong kOwnCID = Core::CNotificationCIDDispatcher::GetCID();

class CFixtureListener : public CObject<Core::CBaseNotifyListener, IFixtureListener> {
public:
  static constexpr ULong implID = 7202;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Fixture::Listener";

  const char* GetName() override { return "FixtureListener"; }
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override {
    constexpr FastString fire("Fire");
    auto* source = static_cast<IFixtureNotifier*>(notifier->GetInterface(IFixtureNotifier::iid));
    // The order matters: the two null tests come before the reads of m_uiCID and GetPayloadCID.
    // Whatever does not match is passed over with eContinue, so that other listeners still get
    // their turn.
    if (!(key == fire) || info == nullptr || source == nullptr || info->m_uiCID != source->GetPayloadCID()) return eContinue;
    ++m_received;
    // A static_cast checks nothing at run time. Only the equal class id above says that the info
    // really is a FirePayload.
    m_lastValue = static_cast<FirePayload*>(info)->value;
    return eContinue;
  }
  int Received() override { return m_received; }
  Long LastValue() override { return m_lastValue; }
  ULong OwnCID() override { return kOwnCID; }

private:
  int m_received = 0;
  Long m_lastValue = 0;
};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Core::CKernel& kernel) {
  Core::RegisterClass<CFixtureListener>(kernel);
}
