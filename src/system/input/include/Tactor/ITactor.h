#pragma once
// The input system: reads the devices once per frame and hands logic events to its listeners,
// each of which pops its own queue. Found through "Kelm.tactor" (or "Tactor.tactor").
#include <cstdint>

#include "BaseObject.h"
#include "Tactor/LogicEvent.h"

namespace Varnoth::Tactor {

// A listener's key: whatever the listener chooses, usually its own address.
using ListenerKey = std::intptr_t;

class ITactor : public ICommon {
public:
  static constexpr Long iid = 40;

  virtual void Init() = 0;
  virtual void Reacquire() = 0;
  virtual void SetActive(bool active) = 0;
  // Events are stamped with native time minus sysIniTimeMs, never later than timeMs, the frame's
  // time at which its listeners pop.
  virtual void Update(ULong timeMs, ULong sysIniTimeMs) = 0;
  virtual void Shutdown() = 0;
  virtual void AddListener(ListenerKey listenerKey) = 0;
  // The logic event's id (created when new), or -1 when the listener does not exist.
  virtual Long RegisterLogicEvent(ListenerKey listenerKey, const char* name) = 0;
  virtual void UnregisterLogicEvent(ListenerKey listenerKey, Long logicId) = 0;
  // The oldest due event, once per pass for a held key; false when none is due.
  virtual bool PopEvent(ListenerKey listenerKey, ULong timeMs, LogicEvent* event) = 0;
  virtual const char* GetLogicEventName(Long logicId) = 0;
  virtual void EnableListener(ListenerKey listenerKey, bool enable) = 0;
  virtual void RemoveListener(ListenerKey listenerKey) = 0;
  virtual void LoadMappings() = 0;
  virtual void MapEvent(const char* physicName, const char* logicName) = 0;

protected:
  ~ITactor() = default;
};

}  // namespace Varnoth::Tactor
