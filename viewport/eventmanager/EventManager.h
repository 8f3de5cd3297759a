#pragma once
// A process of the window layer that pops the input library's logic events every frame and hands
// each one, as a named 3D event, to the viewport event listeners added to it.
#include <array>

#include "Kelm/BaseKelmProcess.h"
#include "Mirevo/IEventManager.h"
#include "Mirevo/ListenerList.h"
#include "Tactor/ITactor.h"

namespace Mirevo {

class CEventManager : public Varnoth::CObject<Varnoth::Kelm::CBaseKelmProcess, IEventManager> {
public:
  using ULong = Varnoth::ULong;
  using CKelmExecutionContext = Varnoth::Kelm::CKelmExecutionContext;

  static constexpr ULong implID = 976990;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CEventManager";

  // The logic events asked of the input library, in the order they are registered.
  enum LogicName { eUp, eDown, eLeft, eRight, eFire, eChange, eMouseXMove, eMouseYMove, eCtrl, eShift, eEscape,
                   eLogicNameCount };
  static const char* const kLogicNames[eLogicNameCount];

  CEventManager();
  CEventManager(const CEventManager&) = delete;
  CEventManager& operator=(const CEventManager&) = delete;

  const char* GetName() override { return "CEventManager"; }
  ULong GetImplID() override { return implID; }

  // IKelmProcess
  void Init(const CKelmExecutionContext& context) override;
  ExecAction Exec(const CKelmExecutionContext& context) override;

  // IEventManager
  Long AddEventListener(IViewportEventListener* listener) override;
  Long RemoveEventListener(IViewportEventListener* listener) override;

protected:
  ~CEventManager() override = default;

private:
  // The input library's listener key: this object's identity.
  Varnoth::Tactor::ListenerKey Key();
  // The name of a registered logic event id, or -1 when the id is not one of ours.
  int NameOf(Long logicId) const;
  void Deliver(int name, Varnoth::Tactor::LogicEvent& event);

  std::array<Long, eLogicNameCount> m_logicIds;
  CListenerList<IViewportEventListener> m_listeners;
};

}  // namespace Mirevo
