// A notifier whose payload type takes its class id when the library loads.
#include "Kernel.h"
#include "ModuleContract.h"
#include "NotificationFixture.h"

namespace {

using namespace Varnoth;

// Drawn once on loading, so all notifiers from this library stamp their payloads with the same id.
const ULong kFireCID = Core::CNotificationCIDDispatcher::GetCID();

class CFixtureNotifier : public CObject<Core::CBaseNotifier, IFixtureNotifier> {
public:
  static constexpr ULong implID = 7201;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Fixture::Notifier";

  CFixtureNotifier() { m_fire = CreateNotifySlot("Fire"); }
  const char* GetName() override { return "FixtureNotifier"; }
  void Fire(Long value) override {
    // The payload lives on the stack for the length of the walk. A listener must copy what it
    // needs, as CFixtureListener does with the value, and not keep the pointer.
    FirePayload payload;
    payload.m_uiCID = kFireCID;
    payload.value = value;
    NotifyListeners(m_fire, &payload);
  }
  ULong GetPayloadCID() override { return kFireCID; }

private:
  ULong m_fire;
};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Core::CKernel& kernel) {
  Core::RegisterClass<CFixtureNotifier>(kernel);
}
