#pragma once
// The window manager's behaviour at work: the window manager loaded from a file that names it as
// its behaviour, panels of grobs whose behaviour writes down every message it gets, the window's
// mouse and keys sent as the window layer sends them, and a frame loop whose clock only the test
// moves (the tooltip's timer runs on it).
#include <functional>
#include <string>
#include <vector>

#include "WindowManagerFixtures.h"
#include "Voxadel/GrobNotifications.h"
#include "Wexel/GUIMessages.h"
#include "processes/ProcessManager.h"

namespace WexelTesting {

// Time passes only when the test says so.
class CSteppedClock : public Kelm::CProcessClock {
public:
  ULong GetNativeTime() override { return now; }
  UInt64 ReadCycleCounter() override { return 0; }
  ULong now = 1000;
};

// The window layer with its frame loop: processes (the timers') run on a process manager of the
// test's clock, a frame every 10 ms of it.
class CSteppedKelm : public CTestKelm {
public:
  CSteppedKelm() : m_manager(m_clock) { m_manager.StartClock(); }
  Long AddProcess(Kelm::IKelmProcess* process, const Kelm::CPMExecEnv& env) override {
    ++processesAdded;
    return m_manager.AddProcess(process, env);
  }
  bool KillProcess(Long id) override { return m_manager.KillProcess(id); }

  void Advance(ULong ms) {
    for (ULong passed = 0; passed < ms; passed += kFrameMs) {
      m_clock.now += kFrameMs;
      m_manager.ExecuteFrame();
    }
  }
  bool HasProcesses() const { return m_manager.HasProcesses(); }

  int processesAdded = 0;

private:
  static constexpr ULong kFrameMs = 10;
  CSteppedClock m_clock;
  Kelm::CProcessManager m_manager;
};

// The log every recorder writes to, so that the order across grobs shows.
inline std::vector<std::string>& InputLog() {
  static std::vector<std::string> log;
  return log;
}

// Writes down each input, hover and focus message its grob gets: "<grob> <message> <x> <y> <dx>
// <dy>" for the mouse, as the message grob reads when the grob gets it, else "<grob> <message>
// <parameter>". A test may give it more to do.
class CInputRecorder : public Voxadel::CBaseBehaviorProcessor {
public:
  static constexpr ULong implID = 7700401;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Test::CInputRecorder";

  CInputRecorder() {
    for (ULong i = 0; i <= Wexel::eKillFocusMsg; ++i) {
      AddMessage(Wexel::kGUIMessages[i].name, Wexel::kGUIMessagePriority, Wexel::kGUIMessages[i].parameterComponent);
    }
  }
  const char* GetName() override { return "InputRecorder"; }

  // Runs after the message is written down.
  std::function<void(ULong index, Long parameter)> onMessage;

protected:
  void OnMessage(ULong index, Long parameter) override {
    std::string line = Grob()->GetInstanceName() + " " + Wexel::kGUIMessages[index].name;
    if (Wexel::IsMouseMessage(index)) {
      line += " " + MouseValues(parameter);
    } else {
      line += " " + std::to_string(parameter);
    }
    InputLog().push_back(line);
    if (onMessage) onMessage(index, parameter);
  }

private:
  static std::string MouseValues(Long instanceId) {
    Voxadel::IGrob* message = Voxadel::RunningGrobManager()->GetGrobByInstanceID(static_cast<ULong>(instanceId));
    if (message == nullptr) return "without a message grob";
    std::string values;
    for (const char* name : {"uiXCoord", "uiYCoord", "uiXDelta", "uiYDelta"}) {
      Long value = 0;
      message->GetProperty(name, value);
      values += (values.empty() ? "" : " ") + std::to_string(value);
    }
    return values;
  }
};

// Writes down the grob's events, "<event> <x> <y>" with the mouse message grob's position when the
// event is thrown, and, on the tooltip, "tooltip shown" and "tooltip hidden".
class CGUIEventLog : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "GUIEventLog"; }
  void Listen(Voxadel::IGrob* grob, std::initializer_list<const char*> slots) {
    auto* notifier = As<Core::INotifier>(grob);
    for (const char* slot : slots) notifier->AddListener(slot, this, Core::INotifier::eDefaultPriority);
  }
  ListenerRetInfo Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo* info) override {
    const ULong cid = info != nullptr ? info->m_uiCID : 0;
    if (cid == Voxadel::CGrobEventNotificationInfo::CID) {
      auto* event = static_cast<Voxadel::CGrobEventNotificationInfo*>(info);
      heard.push_back(std::string(event->m_szEventName) + Position(event->m_lParameter));
    } else if (cid == Voxadel::CGrobPropNotificationInfo::CID) {
      NoteTooltip(*static_cast<Voxadel::CGrobPropNotificationInfo*>(info));
    }
    return eContinue;
  }

  std::vector<std::string> heard;

private:
  static std::string Position(Long instanceId) {
    Voxadel::IGrob* message = Voxadel::RunningGrobManager()->GetGrobByInstanceID(static_cast<ULong>(instanceId));
    Long x = 0, y = 0;
    if (message == nullptr || !message->GetProperty("uiXCoord", x) || !message->GetProperty("uiYCoord", y)) return "";
    return " " + std::to_string(x) + " " + std::to_string(y);
  }
  // The tooltip shows and hides through its visibility; its text is written after.
  void NoteTooltip(const Voxadel::CGrobPropNotificationInfo& change) {
    if (std::string(change.m_szName) != "LocalState.bVisible") return;
    bool visible = false;
    change.m_pGrob->GetProperty(change.m_uiHandle, visible);
    heard.push_back(visible ? "tooltip shown" : "tooltip hidden");
  }
};

// ---- Scenes ----

constexpr const char* kRecorder = "  <Object n=\"soEventProcessor\" class=\"Test::CInputRecorder\"/>\n";

inline std::string TooltipText(const std::string& text) {
  return "  <P n=\"sTooltipText\" t=\"s\" v=\"" + text + "\"/>\n";
}

// A quad whose behaviour writes down its messages; `more` goes inside its element.
inline std::string Recorded(const std::string& name, const Place& place, const std::string& more = "") {
  return "<Grob name=\"" + name + "\">\n" + GUIBody(place, {}, "0.5 0.5 0.5") + kRecorder + more + "</Grob>\n";
}

// A panel whose behaviour writes down its messages, holding `children`.
inline std::string RecordedPanel(const std::string& name, const Place& place, const std::vector<std::string>& children) {
  std::string text = "<Grob class=\"Wexel::CPanelContainer\" name=\"" + name + "\">\n" +
                     GUIBody(place, {}, "0.2 0.2 0.2") + kRecorder + "  <Sub>\n";
  for (const std::string& child : children) text += child;
  return text + "  </Sub>\n</Grob>\n";
}

// ---- The fixture ----

class RoutingTest : public WindowManagerTest {
protected:
  using Mouse = Kelm::CMouseMsgNotificationInfo;
  using Keyboard = Kelm::CKeybdMsgNotificationInfo;

  void SetUp() override {
    WindowManagerTest::SetUp();
    if (HasFatalFailure()) return;
    Core::RegisterClass<CInputRecorder>(kernel);
    InputLog().clear();
    // The frame loop's window layer, before the event manager joins it.
    stepped = Make<CSteppedKelm>();
    Config().RemoveProperty("Kelm.kelm");
    kelm = stepped.Get();
    Config().AddPropertyObject("Kelm.kelm", static_cast<Core::INotifier*>(kelm.Get()));
    Write(kWindowManagerFile, R"(<Grob class="Wexel::CWindowManager" name="WindowManager">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="WindowManagerData.bScaleToScreen" t="b" v="true"/>
  <P n="WindowManagerData.iBaseWidth" t="i" v="1024"/>
  <P n="WindowManagerData.iBaseHeight" t="i" v="768"/>
  <Object n="soEventProcessor" class="Wexel::CWindowManagerEventProcessor"/>
</Grob>
)");
    LoadWindowManager();
    if (HasFatalFailure()) return;
    events = Wexel::CGUIWorld::GetGUIWorld()->GetEventManager();
    mouseGrob = events->GetMouseMessageGrob();
  }
  void TearDown() override {
    events = nullptr;
    mouseGrob = nullptr;
    WindowManagerTest::TearDown();
    stepped = nullptr;
  }

  // The window layer refills its one record for each message; who holds the window capture stays.
  void SendMouse(Long type, Long x, Long y) {
    mouse.type = type;
    mouse.x = x;
    mouse.y = y;
    kelm->Send(mouse);
  }
  void MoveTo(Long x, Long y) { SendMouse(Mouse::eMouseMove, x, y); }
  void SendKey(Long type, Byte key) {
    keyboard.type = type;
    keyboard.key = key;
    kelm->Send(keyboard);
  }

  // A widget asks the window manager, as widgets do: the message with its own instance id.
  void Ask(const char* message, Voxadel::IGrob* grob) {
    windowManagerGrob->Invoke(message, static_cast<Long>(grob->GetInstanceID()));
  }
  // The grob found by its name anywhere below the window manager.
  Voxadel::IGrob* Find(const std::string& name) { return FindBelow(windowManagerGrob, name); }
  static Voxadel::IGrob* FindBelow(Voxadel::IGrob* grob, const std::string& name) {
    auto* container = As<Voxadel::IGrobContainer>(grob);
    for (ULong i = 0; container != nullptr && i < container->GetNumSubGrobs(); ++i) {
      Voxadel::IGrob* child = container->GetSubGrob(i);
      if (child->GetInstanceName() == name) return child;
      if (Voxadel::IGrob* found = FindBelow(child, name)) return found;
    }
    return nullptr;
  }
  CInputRecorder* RecorderOf(Voxadel::IGrob* grob) {
    return dynamic_cast<CInputRecorder*>(grob->GetConnectedObject("soEventProcessor"));
  }
  Long WindowManagerId() { return static_cast<Long>(windowManagerGrob->GetInstanceID()); }
  std::vector<std::string> TakeLog() { return std::exchange(InputLog(), {}); }

  // Whether the event manager captures the mouse for the window manager.
  bool EventManagerCaptures() {
    Voxadel::IGrob* holder = nullptr;
    return events->GetCapture(holder) == 1 && holder == windowManagerGrob.Get();
  }

  AutoPtr<CSteppedKelm> stepped;
  AutoPtr<Wexel::IGUIEventManager> events;
  Voxadel::IGrob* mouseGrob = nullptr;
  Mouse mouse;
  Keyboard keyboard;
};

}  // namespace WexelTesting
