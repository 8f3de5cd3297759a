/*
 * Runs the input system's life from set-up to shutdown and passes each frame's input to the
 * listeners. Init prepares devices and mappings before it publishes the object, and from then on
 * focus commands reach SetActive through Exec. While active, Update lets the three device passes
 * fill the frame queue, then dispatches it; listeners take their events later with PopEvent.
 */
#include "tactor/DITactor.h"

#include "ConfigSystem.h"
#include "Kernel.h"
#include "SimpleParser.h"
#include "devices/DevicePasses.h"
#include "tactor/FocusProperty.h"

namespace Varnoth::Tactor {

using Core::CProperty;

namespace {

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

constexpr char kFocusKey[] = "Kelm.OnFocus";

}  // namespace

// m_devices is declared last, so the mappings and queues that its callback clears are built before
// it and destroyed after it.
CDITactor::CDITactor(IInputClock& clock) : m_clock(clock), m_devices([this] { Shutdown(); }) {
  ULong tick = m_clock.TickCount();
  ULong native = m_clock.NativeTime();
  // Native time plus this offset gives tick time: ticks 1000 and native 400 give 600. Unsigned
  // wrap keeps it right when native is the larger.
  m_tickOffset = tick - native;
  m_lastControllerRead = native;
}

void CDITactor::Init() {
  if (m_initialised) return;
  m_devices.Release();
  m_window = ReadPointerProperty(Config().GetProperty("Kelm.hWnd"));
  m_active = Config().GetPropertyBool("Kelm.bWndActive");
  bool debugMouse = Config().ExistProperty("Tactor.bDebugMouse") && Config().GetPropertyBool("Tactor.bDebugMouse");
  m_devices.SetUp(m_window, debugMouse);
  m_mappings.Build();
  m_mappings.LoadMappings();
  Publish();
  m_initialised = true;
}

void CDITactor::Publish() {
  Config().AddProperty("Kelm.tactor", ObjectView(), CProperty::eNone);
  Config().AddProperty("Tactor.tactor", ObjectView(), CProperty::eNone);
  CProperty& focus = Config().GetProperty(kFocusKey);
  m_previousFocusCommand = ReadCommandProperty(focus);
  WriteObjectProperty(focus, CommandView());
  Config().AddProperty("Tactor.Reset", CommandView(), CProperty::eNone);
}

void CDITactor::Unpublish() {
  Config().RemoveProperty("Kelm.tactor");
  Config().RemoveProperty("Tactor.tactor");
  if (Config().ExistProperty(kFocusKey)) {
    CProperty& focus = Config().GetProperty(kFocusKey);
    // The old handler goes back only while ours is still installed, so one that was set later
    // stays.
    if (ReadCommandProperty(focus) == static_cast<ICommand*>(this)) WriteObjectProperty(focus, m_previousFocusCommand);
  }
  Config().RemoveProperty("Tactor.Reset");
}

void CDITactor::Shutdown() {
  m_devices.Release();
  m_mappings.Clear();
  m_queues.Clear();
  Unpublish();
  Config().RemoveSubDomain("Tactor");
}

void CDITactor::SetActive(bool active) {
  m_active = active;
  if (active) {
    m_lastControllerRead = m_clock.NativeTime();
    m_devices.Acquire();
    // Input buffered before this moment would otherwise come out as fresh events.
    m_devices.DiscardBuffered();
  } else {
    m_devices.Unacquire();
    m_queues.EndPresses();
  }
}

void CDITactor::Reacquire() {
  SetActive(m_active);
  m_queues.ClearFrame();
}

void CDITactor::Update(ULong timeMs, ULong sysIniTimeMs) {
  m_queues.ClearFrame();
  if (!m_active) return;
  PassContext context{m_mappings, m_queues, m_clock, m_tickOffset, sysIniTimeMs, timeMs, m_lastControllerRead};
  Long queued = KeyboardPass(m_devices, context);
  queued += MousePass(m_devices, context);
  queued += ControllerPass(m_devices, context);
  // One dispatch after the three passes keeps time order across devices.
  if (queued != 0) m_queues.Dispatch();
}

Long CDITactor::RegisterLogicEvent(ListenerKey listenerKey, const char* name) {
  Long id = m_mappings.FindOrCreateLogicEvent(name);
  // The logic event is created even when the listener is unknown and -1 comes back.
  return m_queues.Subscribe(listenerKey, id) ? id : -1;
}

void CDITactor::UnregisterLogicEvent(ListenerKey listenerKey, Long logicId) {
  if (m_mappings.GetLogicEventName(logicId) != nullptr) m_queues.Unsubscribe(listenerKey, logicId);
}

bool CDITactor::PopEvent(ListenerKey listenerKey, ULong timeMs, LogicEvent* event) {
  LogicEvent popped;
  if (event == nullptr || !m_queues.PopEvent(listenerKey, timeMs, popped)) return false;
  *event = popped;
  return true;
}

void CDITactor::Exec(const char* line) {
  // The enumerators follow the word order of the parser's list below.
  enum Command : Long { eOnFocus, eReset, eOnChar };
  CSimpleParser parser("OnFocus Reset OnChar", line);
  switch (parser.m_commandIndex) {
    case eOnFocus:
      if (m_previousFocusCommand != nullptr) m_previousFocusCommand->Exec(line);
      // Only the exact word activates; any other single parameter, such as "1", deactivates, and
      // with none or several the state stays.
      if (parser.GetNumParams() == 1) SetActive(std::string(parser.GetParam(0)) == "true");
      return;
    case eReset:
      LoadMappings();
      return;
    default:
      return;
  }
}

}  // namespace Varnoth::Tactor
