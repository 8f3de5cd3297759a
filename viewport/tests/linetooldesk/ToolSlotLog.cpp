/*
 * Hooks one listener to a tool's four slots and turns every notification into a log line, worded
 * by SlotLine from the shared layout.
 */
#include "ToolSlotLog.h"

#include "LineToolDeskLayout.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "StandInLog.h"

namespace Mirevo::LineToolDeskTesting {

using namespace Varnoth;

namespace {

constexpr const char* kToolSlots[] = {"BeginUpdate", "Update", "FinishUpdate", "SelectionUpdate"};

}  // namespace

CToolSlotLog::CToolSlotLog(Core::INotifier* tool) {
  for (const char* slot : kToolSlots) tool->AddListener(slot, this, Core::INotifier::eDefaultPriority);
}

Core::INotifyListener::ListenerRetInfo CToolSlotLog::Notify(const FastString& key, Core::INotifier*,
                                                            Core::CNotificationInfo* info) {
  for (const char* slot : kToolSlots) {
    if (!(key == FastString(slot))) continue;
    // The class id is checked before the cast because static_cast verifies nothing. A null record
    // or one of another class is logged as foreign, and its indices are not read.
    if (info == nullptr || info->m_uiCID != CLinesEditionToolsNotificationInfo::CID) {
      StandIn::Log("slot %s foreign record", slot);
    } else {
      StandIn::Log("%s", SlotLine(slot, static_cast<const CLinesEditionToolsNotificationInfo*>(info)->indices).c_str());
    }
  }
  return eContinue;
}

}  // namespace Mirevo::LineToolDeskTesting
