/*
 * Carries the rules common to the input devices: which calls are allowed in which state, and how
 * arguments are checked before a derived class does the device's own work. A caller sets the data
 * format and cooperative level, and a buffer size if it wants records, then acquires the device;
 * set-up calls are refused until it is released again. State is fetched through the ReadState
 * hook, while events pass from Record through m_ring to GetDeviceData.
 */
#include "InputDeviceBase.h"

namespace Varnoth::Platform::Detail {

namespace {

// Shared by all devices, so records taken from different rings can be put in one order. It is
// raised before use: the first record gets 1.
std::uint32_t g_sequence = 0;

// True for exactly one of the two flags; both together fail just as neither does.
bool HasOneOf(std::uint32_t flags, std::uint32_t a, std::uint32_t b) { return ((flags & a) != 0) != ((flags & b) != 0); }

}  // namespace

CInputDeviceBase::CInputDeviceBase(InputDeviceKind kind, InputDataFormat format, std::uint32_t deviceType,
                                   std::uint32_t stateSize)
    : m_kind(kind), m_format(format), m_deviceType(deviceType), m_stateSize(stateSize) {}

// Set-up calls are refused on an acquired device.
InputResult CInputDeviceBase::CheckSetUp(InputCall call) const {
  // A result from Failure comes first, even on an acquired device.
  if (InputResult failure = Failure(call); failure != InputResults::Ok) return failure;
  return m_acquired ? InputResults::Acquired : InputResults::Ok;
}

InputResult CInputDeviceBase::SetDataFormat(InputDataFormat format) {
  if (InputResult refused = CheckSetUp(InputCall::SetDataFormat); refused != InputResults::Ok) return refused;
  if (format != m_format) return InputResults::InvalidParam;
  // Acquire refuses the device until this is set.
  m_formatSet = true;
  return InputResults::Ok;
}

InputResult CInputDeviceBase::SetProperty(InputProperty property, const InputPropertyHeader* header) {
  if (InputResult refused = CheckSetUp(InputCall::SetProperty); refused != InputResults::Ok) return refused;
  // The header is checked before its size field is used to tell which larger structure it begins.
  if (header == nullptr || header->headerSize != sizeof(InputPropertyHeader)) return InputResults::InvalidParam;
  switch (property) {
    case InputProperty::BufferSize:
      if (header->size != sizeof(InputPropertyDword) || header->how != kPropertyByDevice || header->object != 0) {
        return InputResults::InvalidParam;
      }
      // With a capacity of 0, Record drops events and GetDeviceData answers InvalidParam.
      m_ring.Resize(reinterpret_cast<const InputPropertyDword*>(header)->data);
      return InputResults::Ok;
    case InputProperty::Range: {
      if (header->size != sizeof(InputPropertyRange)) return InputResults::InvalidParam;
      const auto& range = *reinterpret_cast<const InputPropertyRange*>(header);
      // An empty or reversed interval stops here, so SetRange can count on min being below max.
      if (range.min >= range.max) return InputResults::InvalidParam;
      return SetRange(range);
    }
    default:
      return InputResults::InvalidParam;
  }
}

InputResult CInputDeviceBase::SetCooperativeLevel(void* window, std::uint32_t flags) {
  if (InputResult refused = CheckSetUp(InputCall::SetCooperativeLevel); refused != InputResults::Ok) return refused;
  if (window == nullptr || !HasOneOf(flags, kCoopExclusive, kCoopNonExclusive) ||
      !HasOneOf(flags, kCoopForeground, kCoopBackground)) {
    return InputResults::InvalidParam;
  }
  m_window = window;
  // Accepted flags hold at least two set bits, so 0 can stand for "not set yet" in Acquire.
  m_cooperativeLevel = flags;
  return InputResults::Ok;
}

std::uint32_t CInputDeviceBase::CountObjects(std::uint32_t kind) const {
  std::uint32_t count = 0;
  for (const InputObjectInstance& object : m_objects) count += (object.type & kind) != 0 ? 1 : 0;
  return count;
}

InputResult CInputDeviceBase::GetCapabilities(InputDeviceCaps& caps) {
  if (InputResult failure = Failure(InputCall::GetCapabilities); failure != InputResults::Ok) return failure;
  // The caller fills in size beforehand; the reset below clears it, so it is written again.
  if (caps.size != sizeof(InputDeviceCaps)) return InputResults::InvalidParam;
  caps = InputDeviceCaps{};
  caps.size = sizeof(InputDeviceCaps);
  caps.flags = kCapsAttached | (m_kind == InputDeviceKind::Controller ? kCapsPolled : 0);
  caps.deviceType = m_deviceType;
  caps.axes = CountObjects(kObjectAxis);
  caps.buttons = CountObjects(kObjectButton);
  caps.povs = CountObjects(kObjectPov);
  return InputResults::Ok;
}

InputResult CInputDeviceBase::EnumObjects(const std::function<bool(const InputObjectInstance&)>& callback,
                                          std::uint32_t types) {
  if (InputResult failure = Failure(InputCall::EnumObjects); failure != InputResults::Ok) return failure;
  if (!callback) return InputResults::InvalidParam;
  for (const InputObjectInstance& object : m_objects) {
    // Only the low byte holds the kind of object; the mask keeps instance bits in `types` from
    // matching by accident.
    if (types != kObjectAll && (object.type & types & 0xFF) == 0) continue;
    if (callback(object) == kEnumStop) break;
  }
  return InputResults::Ok;
}

InputResult CInputDeviceBase::Acquire() {
  if (InputResult failure = Failure(InputCall::Acquire); failure != InputResults::Ok) return failure;
  if (!m_formatSet || m_cooperativeLevel == 0) return InputResults::InvalidParam;
  if (m_acquired) return InputResults::NoEffect;
  // Set before the hook runs, so that events recorded from OnAcquire are kept; Unacquire clears it
  // first, so events from OnUnacquire are dropped.
  m_acquired = true;
  OnAcquire();
  return InputResults::Ok;
}

InputResult CInputDeviceBase::Unacquire() {
  if (!m_acquired) return InputResults::NoEffect;
  m_acquired = false;
  OnUnacquire();
  return InputResults::Ok;
}

InputResult CInputDeviceBase::GetDeviceData(std::uint32_t recordSize, InputRecord* records, std::uint32_t& count,
                                            std::uint32_t flags) {
  if (InputResult failure = Failure(InputCall::GetDeviceData); failure != InputResults::Ok) return failure;
  // Arguments are judged before the acquired state, so a device without a buffer answers
  // InvalidParam even when it is not acquired.
  if (recordSize != sizeof(InputRecord) || flags != 0 || m_ring.Capacity() == 0) return InputResults::InvalidParam;
  if (!m_acquired) return InputResults::NotAcquired;
  return m_ring.Take(records, count) ? InputResults::BufferOverflow : InputResults::Ok;
}

InputResult CInputDeviceBase::GetDeviceState(std::uint32_t size, void* state) {
  if (InputResult failure = Failure(InputCall::GetDeviceState); failure != InputResults::Ok) return failure;
  // ReadState is given no size, so an exact match here is what keeps its copy within the caller's
  // memory.
  if (size != m_stateSize || state == nullptr) return InputResults::InvalidParam;
  if (!m_acquired) return InputResults::NotAcquired;
  ReadState(state);
  return InputResults::Ok;
}

InputResult CInputDeviceBase::Poll() {
  if (InputResult failure = Failure(InputCall::Poll); failure != InputResults::Ok) return failure;
  if (!m_acquired) return InputResults::NotAcquired;
  return OnPoll();
}

void CInputDeviceBase::Record(std::uint32_t offset, std::uint32_t data, std::uint32_t timeStamp) {
  // Dropped events use up no sequence number.
  if (!m_acquired || m_ring.Capacity() == 0) return;
  m_ring.Push(InputRecord{offset, data, timeStamp, ++g_sequence, 0});
}

}  // namespace Varnoth::Platform::Detail
