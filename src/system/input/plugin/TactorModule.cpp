// The input library's side of the module contract: its two classes and the description of the
// event record for scripts.
#include <cstddef>

#include "Kernel.h"
#include "ModuleContract.h"
#include "Reflection.h"
#include "Tactor/LogicEvent.h"
#include "Tactor/PhysicEventID.h"
#include "events/PhysicEventTable.h"
#include "process/InputProcess.h"
#include "tactor/DITactor.h"

using namespace Varnoth;
using namespace Varnoth::Tactor;

namespace {

// Scripts reach the fields by name and byte offset, so the strings here are the script side's
// contract while offsetof follows any change of layout. The two operators look at different
// fields: events with the same eventID but timeStamp 100 and 200 are equal under "=", and the
// first is still less under "<".
ClassDesc DescribeLogicEvent() {
  ClassDesc event("LogicEvent", TypeTag<LogicEvent>());
  event.AddField<const char*>("eventName", offsetof(LogicEvent, eventName))
      .AddField<Long>("eventID", offsetof(LogicEvent, eventID))
      .AddField<EventType>("type", offsetof(LogicEvent, type))
      .AddField<EventState>("state", offsetof(LogicEvent, state))
      .AddField<Long>("value", offsetof(LogicEvent, value))
      .AddField<ULong>("timeStamp", offsetof(LogicEvent, timeStamp))
      .AddField<bool>("visited", offsetof(LogicEvent, visited))
      .AddMethod("= operand", &LogicEvent::IsSameEvent)
      .AddMethod("< operand", &LogicEvent::IsEarlier)
      .AddConstructor<>(Constructor<LogicEvent>)
      .AddConstructor<const LogicEvent&>(Constructor<LogicEvent, const LogicEvent&>);
  EnumDesc::AddValues(event.AddEnum<EventType>("EventType"),
                      EnumValueDesc("eTypeDigital", eTypeDigital) + EnumValueDesc("eTypeAnalogic", eTypeAnalogic));
  EnumDesc::AddValues(event.AddEnum<EventState>("EventState"),
                      EnumValueDesc("eStateNone", eStateNone) + EnumValueDesc("eStateStartPress", eStateStartPress) +
                          EnumValueDesc("eStatePressed", eStatePressed) +
                          EnumValueDesc("eStateEndPress", eStateEndPress) +
                          EnumValueDesc("eStateReleased", eStateReleased));
  // The key enumerators come from the table in a loop rather than by hand, bounded by the table's
  // own entry count; each gets its index as value, which has to match PhysicEventID.
  EnumValueList physic;
  for (Long id = 0; id < kPhysicEventEntries; ++id) physic.push_back(EnumValueDesc(PhysicEvent(id).enumerator, id));
  EnumDesc::AddValues(event.AddEnum<PhysicEventID>("PhysicEventID"), physic);
  return event;
}

}  // namespace

VARNOTH_MODULE_EXPORT int GetBuildNumber() { return 345; }

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return ReleaseFinalMBCS; }

// The classes need no link here: CInputProcess finds the input system through "Kelm.tactor", which
// CDITactor::Init publishes.
VARNOTH_MODULE_EXPORT void RegisterObjects(Core::CKernel& kernel) {
  Core::RegisterClass<CDITactor>(kernel);
  Core::RegisterClass<CInputProcess>(kernel);
}

VARNOTH_MODULE_EXPORT void GetReflectionInfo(CReflectionInfo& info) {
  // Whatever the caller's list held is dropped, so it ends up with LogicEvent alone.
  info.Clear();
  ClassDesc::AddToList(info, DescribeLogicEvent());
}
