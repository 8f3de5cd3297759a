#pragma once
// The behaviour of the window-manager grob: it takes every input message the GUI event manager
// invokes on that grob and decides which grob gets it. Mouse positions become base units before a
// widget sees them; keys go to the grob with the keyboard focus. It keeps the hover grob (with
// "MouseInMsg" and "MouseOutMsg"), a stack of mouse captures, the keyboard-focus exchange and a
// tooltip shown after the cursor rests on a grob, and throws one "ge...Ev" event per input message
// on its grob, so that anything attached there sees all input.
//
// Grobs in a role (hover, capture, focus) are held by instance id and watched: a grob destroyed
// while it holds one silently loses it.
#include <array>
#include <map>
#include <source_location>
#include <string>
#include <vector>

#include "Kelm/IKelmTimer.h"
#include "Notifier.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobConnectable.h"
#include "Wexel/GUIHandles.h"
#include "Wexel/GUIMessages.h"

namespace Varnoth::Voxadel {
class IGrobManager;
}

namespace Varnoth::Wexel {

class IGUIEventManager;
class IWindowManager;

class CWindowManagerEventProcessor
    : public CObject<Core::CBaseNotifyListener, Voxadel::IGrobConnectable, Voxadel::IBehaviorProcessor> {
public:
  static constexpr ULong implID = 380219;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CWindowManagerEventProcessor";

  // The messages after the GUI's input and focus messages, and how many there are.
  enum OwnMessage : ULong { eCaptureMouse = eLostFocusMsg + 1, eReleaseMouse, eHideTooltip, eMessageCount };
  // One event per input message, thrown after it, with the message's index.
  static constexpr ULong kEventCount = eMouseMoveMsg + 1;
  static constexpr ULong kTooltipDelayMs = 1000;

  // Takes the grob manager from "Kelm.grobManager".
  CWindowManagerEventProcessor();
  const char* GetName() override { return "CWindowManagerEventProcessor"; }
  // Behaviours are known to the kernel by their registration only.
  ULong GetImplID() override { return 0; }

  // IGrobConnectable
  void ConnectToGrob(Voxadel::IGrob* grob) override;
  Voxadel::IGrob* GetConnectedGrob() override { return m_grob; }
  void ReConnectToGrob(Voxadel::IGrob* grob, const char* prefix) override;
  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char*) override {}
  void AddMessageProcessors() override;
  void RemoveMessageProcessors() override;

  // IBehaviorProcessor
  void Init() override;
  void SetGrob(Voxadel::IGrob*) override {}
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;
  void Shutdown() override {}

  // INotifyListener: the tooltip timer's "Tick", the end of held grobs and the grob leaving its
  // container. 1 for the timer's tick.
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

protected:
  // Lets go of the timer, of a capture and of every listener it holds.
  ~CWindowManagerEventProcessor() override;

  // What the window manager does for a grob that asks, the asking grob given.
  virtual void OnSetFocusMsg(Voxadel::IGrob* grob);
  virtual void OnKillFocusMsg(Voxadel::IGrob* grob);
  virtual void OnGetFocusMsg(Voxadel::IGrob* grob);
  virtual void OnLostFocusMsg(Voxadel::IGrob* grob);
  virtual void OnHideTooltipMsg(Voxadel::IGrob* grob);

private:
  // The four values of a mouse message grob that the routing changes.
  struct MouseValues {
    Long x = 0, y = 0, dx = 0, dy = 0;
  };
  // The connected grob's slots listened to, in the order joined.
  enum GrobSlot { eSetPropSlot, eRemPropSlot, eSetParentSlot, eGrobSlotCount };

  // Connection (WindowManagerEventProcessor.cpp)
  void JoinGrob(Voxadel::IGrob* grob);
  void LeaveGrob();
  void Answer(ULong index, Voxadel::IGrob* asking);
  Voxadel::IGrob* GrobById(Long instanceId) const;
  static IWindowManager* WorldWindowManager();
  static IGUIEventManager* EventManager();
  // Raises the error under this behaviour's own name, with the line that found it.
  [[noreturn]] static void Fail(const std::string& message,
                                std::source_location where = std::source_location::current());

  // Input routing (InputRouting.cpp)
  void RouteInputMessage(ULong index, Long parameter);
  void RouteKey(ULong index, Long parameter);
  void RouteMouse(ULong index, Long parameter);
  bool ReadMouse(Voxadel::IGrob& message, MouseValues& values);
  void WriteMouse(Voxadel::IGrob& message, const MouseValues& values);
  MouseValues ToBaseUnits(const MouseValues& window);
  void UpdateHover();
  Voxadel::IGrob* HoverCandidate(float x, float y);
  Voxadel::IGrob* CandidateUnderCapture(Voxadel::IGrob* capture, float x, float y);
  void ChangeHover(Voxadel::IGrob* candidate);
  void Deliver(ULong index, Long parameter);

  // Mouse capture (MouseCapture.cpp)
  void OnCaptureMouse(Voxadel::IGrob* grob);
  void OnReleaseMouse(Voxadel::IGrob* grob);
  void SetCaptureGrob(Voxadel::IGrob* grob);
  // The nearest earlier capture grob still alive captures again; false when none is left.
  bool CaptureEarlierGrob();
  // The capture ends for good: the event manager's, the capture grob and the stack.
  void EndCapture();
  // A capture grob gone: the nearest earlier one still alive captures again, or the capture ends.
  void DropCaptureGrob(ULong instanceId);

  // Keyboard focus (KeyboardFocus.cpp)
  bool HoldsFocus(Voxadel::IGrob* grob);
  void InvokeOrFail(Voxadel::IGrob* grob, const char* message, ULong parameter);

  // Tooltip (TooltipTimer.cpp)
  void StartTooltipTimer();
  void StartTimer();
  void StopTooltipTimer();
  void HideShownTooltip();
  void ReleaseTimer();
  void OnTick();
  Core::INotifier* TimerNotifier() const;

  // Grobs in a role (HeldGrobs.cpp)
  Voxadel::IGrob* Held(ULong instanceId) const;
  // Watches every grob in a role and no other; a role whose grob is already gone is dropped.
  void WatchHeldGrobs();
  void UnwatchAll();
  void ForgetGrob(ULong instanceId);

  Voxadel::IGrob* m_grob = nullptr;             // the grob owns its behaviour, not the reverse
  IWindowManager* m_windowManager = nullptr;    // the connected grob's
  Voxadel::IGrobManager* m_grobManager = nullptr;  // no reference: it outlives every grob
  ULong m_instanceId = 0;
  std::string m_prefix;
  Core::INotifier* m_notifier = nullptr;  // the connected grob's, while its slots are listened to
  std::array<ULong, eGrobSlotCount> m_grobListeners{};

  // Routing
  Long m_lastX = 0;  // the last cursor position, base units
  Long m_lastY = 0;
  std::array<ULong, 4> m_coordinateHandles{};  // "uiXCoord", "uiYCoord", "uiXDelta", "uiYDelta"
  std::array<ULong, kEventCount> m_events{};

  // Roles, by instance id (0: none)
  ULong m_hover = 0;
  ULong m_capture = 0;
  std::vector<ULong> m_captureStack;  // earlier capture grobs, the last pushed at the back
  ULong m_focus = 0;
  ULong m_pendingFocus = 0;
  bool m_focusChanging = false;
  bool m_captured = false;  // the event manager captures the mouse for the window-manager grob
  ReprHdls m_captureHandles{};
  std::map<ULong, ULong> m_watched;  // instance id -> listener handle on its "GrobDestroy"

  // Tooltip
  bool m_tooltipShown = false;
  AutoPtr<Kelm::IKelmTimer> m_timer;
  bool m_timerRunning = false;
};

}  // namespace Varnoth::Wexel
