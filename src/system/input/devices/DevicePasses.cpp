#include "devices/DevicePasses.h"

#include <algorithm>
#include <cstring>

#include "ClampedCast.h"
#include "events/PhysicEventTable.h"
#include "mappings/ActionBinds.h"

namespace Varnoth::Tactor {

using namespace Platform;

namespace {

// Queues the event of a physical event when it is mapped; 1 when it was queued.
Long Queue(PassContext& context, Long physicEvent, EventType type, EventState state, Long value, ULong time) {
  Long logicId = 0;
  if (!context.mappings.FindLogicEvent(physicEvent, logicId)) return 0;
  LogicEvent event;
  event.eventName = context.mappings.GetLogicEventName(logicId);
  event.eventID = logicId;
  event.type = type;
  event.state = state;
  event.value = value;
  event.timeStamp = time;
  context.queues.QueueFrameEvent(event);
  return 1;
}

EventState PressState(std::uint32_t data) { return (data & kKeyDown) != 0 ? eStateStartPress : eStateEndPress; }

void RunBind(PassContext& context, Long physicEvent) { RunActionBind(context.mappings.KeyName(physicEvent)); }

// A time of this update on the events' clock, from the origin on; the frame's time at the latest,
// so that the frame's listeners get what the update read.
ULong FrameStamp(const PassContext& context, Long sinceOrigin) {
  return static_cast<ULong>(std::max<Long>(0, std::min(sinceOrigin, static_cast<Long>(context.frameTimeMs))));
}

// The time of a device state read now.
ULong NowTime(PassContext& context) {
  return FrameStamp(context, static_cast<Long>(context.clock.NativeTime() - context.sysIniTimeMs));
}

// How far a record's time can come out early: the device tick and the native clock count whole
// milliseconds from different instants, and were read one after the other for the offset.
constexpr Long kClockReadError = 1;

// A record's time on the events' clock, or false for a record from before the clock's origin. The
// offset can place a record a millisecond early, or late by as long as the two reads were apart:
// one placed after the frame's time counts as at that time, one placed just before the origin as at
// the origin, so that no record of the first frame is lost.
bool RecordTime(const PassContext& context, const InputRecord& record, ULong& time) {
  const auto sinceOrigin = static_cast<Long>(record.timeStamp - context.tickOffset - context.sysIniTimeMs);
  if (sinceOrigin < -kClockReadError) return false;
  time = FrameStamp(context, sinceOrigin);
  return true;
}

bool IsMouseButton(Long physicEvent) { return physicEvent >= eMouseButton0 && physicEvent <= eMouseButton7; }

// Reads up to `room` records; false when the read failed.
bool ReadRecords(CInputDevice& device, InputRecord* records, std::uint32_t& count, bool& overflowed) {
  InputResult result = device.GetDeviceData(sizeof(InputRecord), records, count, 0);
  overflowed = result == InputResults::BufferOverflow;
  return result == InputResults::Ok || overflowed;
}

}  // namespace

Long KeyboardPass(const CTactorDevices& devices, PassContext& context) {
  CInputDevice* keyboard = devices.Keyboard();
  if (keyboard == nullptr) return 0;
  InputRecord records[CTactorDevices::kKeyboardBuffer];
  std::uint32_t count = CTactorDevices::kKeyboardBuffer;
  bool overflowed = false;
  if (!ReadRecords(*keyboard, records, count, overflowed)) return 0;
  Long queued = 0;
  for (std::uint32_t n = 0; n < count; ++n) {
    const InputRecord& record = records[n];
    Long physicEvent = context.mappings.PhysicEventOfCode(kKeyboardCodes + static_cast<Long>(record.offset));
    ULong time = 0;
    if (!RecordTime(context, record, time)) continue;
    queued += Queue(context, physicEvent, eTypeDigital, PressState(record.data), 0, time);
    if ((record.data & kKeyDown) != 0) RunBind(context, physicEvent);
  }
  if (!overflowed) return queued;
  // Records were lost: the state says which keys are down now.
  KeyboardState state{};
  if (InputFailed(keyboard->GetDeviceState(sizeof state, &state))) return queued;
  ULong time = NowTime(context);
  for (Long code = 0; code < 256; ++code) {
    Long physicEvent = context.mappings.PhysicEventOfCode(kKeyboardCodes + code);
    queued += Queue(context, physicEvent, eTypeDigital, PressState(state.keys[code]), 0, time);
  }
  return queued;
}

Long MousePass(const CTactorDevices& devices, PassContext& context) {
  CInputDevice* mouse = devices.Mouse();
  if (mouse == nullptr) return 0;
  InputRecord records[CTactorDevices::kMouseBuffer];
  std::uint32_t count = CTactorDevices::kMouseBuffer;
  bool overflowed = false;
  if (!ReadRecords(*mouse, records, count, overflowed)) return 0;
  Long queued = 0;
  for (std::uint32_t n = 0; n < count; ++n) {
    const InputRecord& record = records[n];
    Long physicEvent = context.mappings.PhysicEventOfCode(kMouseCodes + static_cast<Long>(record.offset));
    Long logicId = 0;
    if (context.mappings.FindLogicEvent(physicEvent, logicId)) {
      ULong time = 0;
      if (!RecordTime(context, record, time)) continue;
      if (IsMouseButton(physicEvent)) {
        queued += Queue(context, physicEvent, eTypeDigital, PressState(record.data), 0, time);
      } else if (physicEvent >= eMouseX && physicEvent <= eMouseZ && record.data != 0) {
        queued += Queue(context, physicEvent, eTypeAnalogic, eStateNone, static_cast<Long>(record.data), time);
      }
    }
    if (IsMouseButton(physicEvent) && (record.data & kKeyDown) != 0) RunBind(context, physicEvent);
  }
  if (!overflowed) return queued;
  MouseState state{};
  if (InputFailed(mouse->GetDeviceState(sizeof state, &state))) return queued;
  ULong time = NowTime(context);
  const Long axes[3] = {state.x, state.y, state.wheel};
  for (Long n = 0; n < 3; ++n) queued += Queue(context, eMouseX + n, eTypeAnalogic, eStateNone, axes[n], time);
  for (Long n = 0; n < static_cast<Long>(kMouseButtons); ++n) {
    queued += Queue(context, eMouseButton0 + n, eTypeDigital, PressState(state.buttons[n]), 0, time);
  }
  return queued;
}

Long ControllerPass(const CTactorDevices& devices, PassContext& context) {
  Long queued = 0;
  for (ULong i = 0; i < devices.ControllerCount(); ++i) {
    CInputDevice* controller = devices.Controller(i);
    ControllerState state{};
    if (controller == nullptr || InputFailed(controller->Poll()) ||
        InputFailed(controller->GetDeviceState(sizeof state, &state))) {
      return 0;
    }
    ULong now = context.clock.NativeTime();
    float elapsed = static_cast<float>(now - context.lastControllerRead) * 0.001f;
    context.lastControllerRead = now;
    ULong time = FrameStamp(context, static_cast<Long>(now - context.sysIniTimeMs));
    const Long axes[kJoyAxes] = {state.x, state.y, state.z, state.rx, state.ry, state.rz, state.sliders[0], state.sliders[1]};
    for (Long n = 0; n < static_cast<Long>(kJoyAxes); ++n) {
      Long value = ClampedCast<Long>(static_cast<float>(axes[n] / 50) * elapsed);
      queued += Queue(context, eJoystickX + n, eTypeAnalogic, eStateNone, value, time);
    }
    // Points of view are unsigned: centred is 0xFFFFFFFF.
    for (Long n = 0; n < static_cast<Long>(kJoyPovs); ++n) {
      Long value = ClampedCast<Long>(static_cast<float>(state.povs[n] / 50) * elapsed);
      queued += Queue(context, eJoystickPOV0 + n, eTypeAnalogic, eStateNone, value, time);
    }
    for (Long n = 0; n < static_cast<Long>(kJoyButtons); ++n) {
      Long physicEvent = eJoystickButton0 + n;
      queued += Queue(context, physicEvent, eTypeDigital, PressState(state.buttons[n]), 0, time);
      if ((state.buttons[n] & kKeyDown) != 0) RunBind(context, physicEvent);
    }
  }
  return queued;
}

}  // namespace Varnoth::Tactor
