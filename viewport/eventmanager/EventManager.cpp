/*
 * Carries logic events from the input library to the viewport's listeners. Init registers under
 * one key and stores an id for each logic name; Exec then drains that key's events every time it
 * runs, maps ids back to names and delivers them in listener order. Init must come before events
 * can be recognised. It raises an error without an input library, whereas Exec just waits for a
 * later run.
 */
#include "eventmanager/EventManager.h"

#include <algorithm>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Mirevo/IViewportEventListener.h"
#include "Mirevo/ViewportEvent3D.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

const char kInputKey[] = "Tactor.tactor";

// The input library as published now; it may come and go between frames.
Tactor::ITactor* PublishedInput() {
  // Looked up on each call instead of being kept, so no pointer outlives the library's
  // publication.
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  if (!config.ExistProperty(kInputKey)) return nullptr;
  return static_cast<Tactor::ITactor*>(config.GetProperty(kInputKey).GetInterface(Tactor::ITactor::iid));
}

}  // namespace

const char* const CEventManager::kLogicNames[eLogicNameCount] = {
    "Up", "Down", "Left", "Right", "Fire", "Change", "MouseXMove", "MouseYMove", "Ctrl", "Shift", "Escape"};

// Marks every name as unregistered; NameOf rejects negative ids, so an event cannot match such an
// entry.
CEventManager::CEventManager() { m_logicIds.fill(-1); }

// Adding the listener, registering names and popping events must all use this same key.
Tactor::ListenerKey CEventManager::Key() { return reinterpret_cast<Tactor::ListenerKey>(GetInterface(ICommon::iid)); }

void CEventManager::Init(const CKelmExecutionContext&) {
  Tactor::ITactor* input = PublishedInput();
  if (input == nullptr) Raise("CEventManager: Tactor.tactor holds no input system");
  input->AddListener(Key());
  for (int name = 0; name < eLogicNameCount; ++name) m_logicIds[name] = input->RegisterLogicEvent(Key(), kLogicNames[name]);
}

Kelm::IKelmProcess::ExecAction CEventManager::Exec(const CKelmExecutionContext& context) {
  Tactor::ITactor* input = PublishedInput();
  if (input == nullptr) return eKeepRunning;
  // A mouse axis reports its whole motion of the frame in its first event; later ones would move
  // the listeners twice.
  bool movedX = false;
  bool movedY = false;
  Tactor::LogicEvent event;
  while (input->PopEvent(Key(), context.uiTimeMs, &event)) {
    int name = NameOf(event.eventID);
    if (name < 0) continue;
    // For names other than the two axes this refers to movedY, but the flag is then neither read
    // nor set.
    bool& moved = name == eMouseXMove ? movedX : movedY;
    if (name == eMouseXMove || name == eMouseYMove) {
      if (moved) continue;
      moved = true;
    }
    Deliver(name, event);
  }
  return eKeepRunning;
}

int CEventManager::NameOf(Long logicId) const {
  if (logicId < 0) return -1;
  auto found = std::find(m_logicIds.begin(), m_logicIds.end(), logicId);
  return found != m_logicIds.end() ? static_cast<int>(found - m_logicIds.begin()) : -1;
}

void CEventManager::Deliver(int name, Tactor::LogicEvent& event) {
  // The wrapper and the event it points to live on the stack, so a listener must not keep either
  // pointer after ProcessEvent returns.
  ViewportEvent3D event3D;
  event3D.eventType = kLogicNames[name];
  event3D.event = &event;
  m_listeners.DeliverFirstToLast([&](IViewportEventListener& listener) { listener.ProcessEvent(&event3D); });
}

Long CEventManager::AddEventListener(IViewportEventListener* listener) {
  // The result is the number of listeners after the call, not a handle for the one added.
  m_listeners.Add(listener);
  return static_cast<Long>(m_listeners.Count());
}

Long CEventManager::RemoveEventListener(IViewportEventListener* listener) {
  m_listeners.Remove(listener);
  return static_cast<Long>(m_listeners.Count());
}

}  // namespace Mirevo
