#pragma once
// What every input device shares: its data format, buffer, cooperative level and acquire state,
// the checks each call makes, and the failures tests ask for.
#include <vector>

#include "InputFailures.h"
#include "Platform/InputDevices.h"
#include "RecordRing.h"

union SDL_Event;

namespace Varnoth::Platform::Detail {

class CInputDeviceBase : public CInputDevice {
public:
  CInputDeviceBase(InputDeviceKind kind, InputDataFormat format, std::uint32_t deviceType, std::uint32_t stateSize);

  InputResult SetDataFormat(InputDataFormat format) override;
  InputResult SetProperty(InputProperty property, const InputPropertyHeader* header) override;
  InputResult SetCooperativeLevel(void* window, std::uint32_t flags) override;
  InputResult GetCapabilities(InputDeviceCaps& caps) override;
  InputResult EnumObjects(const std::function<bool(const InputObjectInstance&)>& callback,
                          std::uint32_t types) override;
  InputResult Acquire() override;
  InputResult Unacquire() override;
  InputResult GetDeviceData(std::uint32_t recordSize, InputRecord* records, std::uint32_t& count,
                            std::uint32_t flags) override;
  InputResult GetDeviceState(std::uint32_t size, void* state) override;
  InputResult Poll() override;
  void Release() override { delete this; }

  std::uint32_t GetCooperativeLevel() const override { return m_cooperativeLevel; }
  bool IsAcquired() const override { return m_acquired; }
  std::uint32_t GetBufferSize() const override { return m_ring.Capacity(); }

  // An event of the pump; keyboard and mouse take theirs, others ignore it.
  virtual void TakeEvent(const SDL_Event&) {}

protected:
  // The device's objects, as EnumObjects and the capability record report them.
  std::vector<InputObjectInstance> m_objects;
  void* m_window = nullptr;

  InputResult Failure(InputCall call) const { return InjectedFailure(m_kind, call); }
  // Queues a record while acquired.
  void Record(std::uint32_t offset, std::uint32_t data, std::uint32_t timeStamp);

  virtual InputResult SetRange(const InputPropertyRange&) { return InputResults::InvalidParam; }
  virtual void OnAcquire() {}
  virtual void OnUnacquire() {}
  virtual void ReadState(void* state) = 0;
  virtual InputResult OnPoll() { return InputResults::NoEffect; }

private:
  InputResult CheckSetUp(InputCall call) const;
  std::uint32_t CountObjects(std::uint32_t kind) const;

  InputDeviceKind m_kind;
  InputDataFormat m_format;
  std::uint32_t m_deviceType;
  std::uint32_t m_stateSize;
  bool m_formatSet = false;
  bool m_acquired = false;
  std::uint32_t m_cooperativeLevel = 0;
  CRecordRing m_ring;
};

}  // namespace Varnoth::Platform::Detail
