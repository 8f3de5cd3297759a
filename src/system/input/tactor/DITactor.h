#pragma once
// The input system: the one object of the input library. It owns the devices, reads them once per
// frame, turns what they report into logic events for its listeners and runs the key binds. It is
// a subsystem of the window layer and the command object behind "Kelm.OnFocus".
#include "ICommand.h"
#include "Kelm/IKelmSubSystem.h"
#include "Tactor/ITactor.h"
#include "devices/InputClock.h"
#include "devices/TactorDevices.h"
#include "listeners/ListenerQueues.h"
#include "mappings/EventMappings.h"

namespace Varnoth::Tactor {

class CDITactor : public CObject<CBaseObject, ITactor, ICommand, Kelm::IKelmSubSystem> {
public:
  static constexpr ULong implID = 15000;
  static constexpr const char* category = "Tactor";
  static constexpr const char* className = "Tactor::CDITactor";

  CDITactor() : CDITactor(SystemInputClock()) {}
  // Tests give the clocks.
  explicit CDITactor(IInputClock& clock);
  ~CDITactor() override = default;

  const char* GetName() override { return "DITactor"; }
  ULong GetImplID() override { return implID; }

  // ITactor, with IKelmSubSystem's Init and Shutdown
  void Init() override;
  void Reacquire() override;
  void SetActive(bool active) override;
  void Update(ULong timeMs, ULong sysIniTimeMs) override;
  void Shutdown() override;
  void AddListener(ListenerKey listenerKey) override { m_queues.AddListener(listenerKey); }
  Long RegisterLogicEvent(ListenerKey listenerKey, const char* name) override;
  void UnregisterLogicEvent(ListenerKey listenerKey, Long logicId) override;
  bool PopEvent(ListenerKey listenerKey, ULong timeMs, LogicEvent* event) override;
  const char* GetLogicEventName(Long logicId) override { return m_mappings.GetLogicEventName(logicId); }
  void EnableListener(ListenerKey listenerKey, bool enable) override { m_queues.EnableListener(listenerKey, enable); }
  void RemoveListener(ListenerKey listenerKey) override { m_queues.RemoveListener(listenerKey); }
  void LoadMappings() override { m_mappings.LoadMappings(); }
  void MapEvent(const char* physicName, const char* logicName) override { m_mappings.MapEvent(physicName, logicName); }

  // ICommand: "OnFocus true|false", "Reset", "OnChar".
  void Exec(const char* line) override;

  // For those who check what was set up.
  const CTactorDevices& Devices() const { return m_devices; }
  bool IsActive() const { return m_active; }

private:
  void Publish();
  void Unpublish();
  ICommon* CommandView() { return static_cast<ICommand*>(this); }
  ICommon* ObjectView() { return static_cast<ITactor*>(this); }

  IInputClock& m_clock;
  bool m_initialised = false;
  bool m_active = false;
  void* m_window = nullptr;
  ICommand* m_previousFocusCommand = nullptr;
  ULong m_tickOffset = 0;
  ULong m_lastControllerRead = 0;
  CEventMappings m_mappings;
  CListenerQueues m_queues;
  CTactorDevices m_devices;
};

}  // namespace Varnoth::Tactor
