#pragma once
// Widget behaviours at work on GUI grobs that the test writes as grob files and loads under a
// window manager of its own. The window manager's behaviour is a stand-in: it logs what the
// widgets ask of it and runs the four-message focus exchange. An event log adds the "ge" events
// the widgets throw to the same log, so that the order of both shows.
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedGUITest.h"
#include "Voxadel/BaseBehaviorProcessor.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrobManager.h"
#include "Wexel/GUIWorld.h"

namespace WexelTesting {

// "<grob> <message or event> [<grob the message names>]", in the order things happened.
using Log = std::vector<std::string>;

// A grob as a log names it: its "sName", or "#<id>" once the grob manager no longer knows it.
inline std::string NameOf(Long instanceId) {
  Voxadel::IGrobManager* manager = Voxadel::RunningGrobManager();
  Voxadel::IGrob* grob = manager != nullptr && instanceId > 0 ? manager->GetGrobByInstanceID(ULong(instanceId)) : nullptr;
  return grob != nullptr ? grob->GetInstanceName() : "#" + std::to_string(instanceId);
}

// The window manager's behaviour as the widgets need it: the focus exchange ("SetFocusMsg" kills
// the old focus and offers the focus to the asking grob, which takes it by answering "GetFocusMsg"
// at once; "KillFocusMsg" from the focus grob or an ancestor of it takes the focus away, which the
// focus grob acknowledges with "LostFocusMsg"), and the capture and tooltip requests, only logged.
class CFocusKeeper : public Voxadel::CBaseBehaviorProcessor {
public:
  static constexpr ULong implID = 7730001;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Test::CFocusKeeper";

  CFocusKeeper() {
    for (const char* name : kMessages) AddMessage(name, 500, "BaseGrob.GrobComponent.qxx");
  }
  const char* GetName() override { return "FocusKeeper"; }

  Log* log = nullptr;
  ULong focus = 0;  // the focus grob's instance id

protected:
  void OnMessage(ULong index, Long parameter) override {
    if (log != nullptr) log->push_back(Grob()->GetInstanceName() + " " + kMessages[index] + " " + NameOf(parameter));
    Voxadel::IGrob* asking = Lookup(ULong(parameter));
    if (asking == nullptr) return;
    switch (index) {
      case eSetFocus: return OfferFocus(asking);
      case eGetFocus:
        if (m_changing && asking->GetInstanceID() == m_pending) {
          focus = m_pending;
          m_pending = 0;
        }
        return;
      case eKillFocus: return TakeFocusAway(asking);
      case eLostFocus:
        if (m_changing && asking->GetInstanceID() == focus) focus = 0;
        return;
      default: return;
    }
  }

private:
  enum { eSetFocus, eKillFocus, eGetFocus, eLostFocus };
  static constexpr const char* kMessages[] = {"SetFocusMsg", "KillFocusMsg", "GetFocusMsg", "LostFocusMsg",
                                              "CaptureMouse", "ReleaseMouse", "HideTooltip"};

  static Voxadel::IGrob* Lookup(ULong id) { return Voxadel::RunningGrobManager()->GetGrobByInstanceID(id); }
  Long Own() { return Long(Grob()->GetInstanceID()); }

  void OfferFocus(Voxadel::IGrob* asking) {
    if (asking->GetInstanceID() == focus) return;
    m_changing = true;
    m_pending = asking->GetInstanceID();
    if (Voxadel::IGrob* old = Lookup(focus)) old->Invoke("KillFocusMsg", Own());
    asking->Invoke("SetFocusMsg", Own());
    m_changing = false;
  }

  void TakeFocusAway(Voxadel::IGrob* asking) {
    Voxadel::IGrob* focused = Lookup(focus);
    if (focused == nullptr || (focused != asking && !focused->IsDescendantOf(asking))) return;
    m_changing = true;
    m_pending = 0;
    focused->Invoke("KillFocusMsg", Own());
    m_changing = false;
  }

  ULong m_pending = 0;
  bool m_changing = false;
};

// Logs the events of the grobs it listens to as "<grob> <event>".
class CEventLog : public Core::CBaseNotifyListener {
public:
  explicit CEventLog(Log& log) : m_log(log) {}
  const char* GetName() override { return "EventLog"; }

  template <class Names>
  void Listen(Voxadel::IGrob* grob, const Names& events) {
    auto* notifier = static_cast<Core::INotifier*>(grob->GetInterface(Core::INotifier::iid));
    for (const char* event : events) notifier->AddListener(event, this, Core::INotifier::eDefaultPriority);
  }
  ListenerRetInfo Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo* info) override {
    if (info != nullptr && info->m_uiCID == Voxadel::CGrobEventNotificationInfo::CID) {
      auto* event = static_cast<Voxadel::CGrobEventNotificationInfo*>(info);
      m_log.push_back(event->m_pGrob->GetInstanceName() + " " + event->m_szEventName);
    }
    return eContinue;
  }

private:
  Log& m_log;
};

// Every event the widget base throws.
inline constexpr const char* kBaseEvents[] = {
    "geMouseIn", "geMouseOut", "geGetFocus", "geLostFocus", "geDisabled", "geEnabled", "geVisible",
    "geInvisible", "geTransparent", "geNotTransparent", "geStartModal", "geEndModal", "geResize"};

// ---- Grob files ----

inline constexpr const char* kBaseBehaviour = "Wexel::CEventProcessor";

// A GUI grob: the common properties, then `body`, the behaviour, `afterBehaviour` (values of the
// properties the behaviour adds) and the children.
inline std::string BehavingGrob(const std::string& className, const std::string& name, const std::string& body,
                                const std::string& behaviour, const std::string& afterBehaviour,
                                const std::vector<std::string>& children) {
  std::string text = "<Grob class=\"" + className + "\" name=\"" + name + "\">\n" +
                     "  <Use component=\"GUIGrob.GrobComponent.qxx\"/>\n" + body;
  if (!behaviour.empty()) text += "  <Object n=\"soEventProcessor\" class=\"" + behaviour + "\"/>\n";
  text += afterBehaviour;
  if (!children.empty()) {
    text += "  <Sub>\n";
    for (const std::string& child : children) text += child;
    text += "  </Sub>\n";
  }
  return text + "</Grob>\n";
}

inline std::string Widget(const std::string& name, const std::string& body = "",
                          const std::string& behaviour = kBaseBehaviour, const std::string& afterBehaviour = "") {
  return BehavingGrob("Voxadel::CBaseGrob", name, body, behaviour, afterBehaviour, {});
}

inline std::string Panel(const std::string& name, const std::vector<std::string>& children, const std::string& body = "",
                         const std::string& behaviour = kBaseBehaviour) {
  return BehavingGrob("Wexel::CPanelContainer", name, body, behaviour, "", children);
}

inline std::string BoolProperty(const char* name, bool value) {
  return std::string("  <P n=\"") + name + "\" t=\"b\" v=\"" + (value ? "true" : "false") + "\"/>\n";
}

// ---- The fixture ----

class BehaviourTest : public ShippedGUITest {
protected:
  static constexpr const char* kWindowManagerFile = "Dat/Test/WindowManager.Grob.qxx";

  void SetUp() override {
    ShippedGUITest::SetUp();
    Core::RegisterClass<CFocusKeeper>(kernel);
    Write(kWindowManagerFile, R"(<Grob class="Wexel::CWindowManager" name="WindowManager">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="WindowManagerData.bScaleToScreen" t="b" v="false"/>
  <Object n="soEventProcessor" class="Test::CFocusKeeper"/>
</Grob>)");
    windowManagerGrob = Load(kWindowManagerFile, "WindowManager");
    ASSERT_NE(windowManagerGrob, nullptr);
    keeper = dynamic_cast<CFocusKeeper*>(windowManagerGrob->GetConnectedObject("soEventProcessor"));
    ASSERT_NE(keeper, nullptr);
    keeper->log = &log;
  }
  // The window manager goes first and takes the GUI world with it.
  void TearDown() override {
    DestroyWindowManager();
    events = nullptr;
    ShippedGUITest::TearDown();
  }

  void DestroyWindowManager() {
    keeper = nullptr;
    if (windowManagerGrob != nullptr && windowManagerGrob->GetParent() != nullptr) {
      windowManagerGrob->GetParent()->RemoveSubGrob(windowManagerGrob);
    }
    windowManagerGrob = nullptr;
  }

  // A grob file of the test's own loaded under the window manager, as a panel file is.
  AutoPtr<Voxadel::IGrob> LoadUnder(const std::string& text, Voxadel::IGrob* parent = nullptr) {
    const std::string path = "Dat/Test/Loaded" + std::to_string(++m_files) + ".Grob.qxx";
    Write(path, text);
    AutoPtr<Voxadel::IGrob> grob;
    manager->LoadInstance(grob, (parent != nullptr ? parent : windowManagerGrob.Get())->GetInstanceID(), path.c_str(), "",
                          0);
    return grob;
  }

  // The grob at a path of "sName"s below the window manager ("Outer/Inner/Button").
  Voxadel::IGrob* Find(const std::string& path) {
    Voxadel::IGrob* grob = windowManagerGrob;
    std::istringstream names(path);
    for (std::string name; grob != nullptr && std::getline(names, name, '/');) {
      Voxadel::IGrobContainer* container = ContainerOf(grob);
      Voxadel::IGrob* found = nullptr;
      for (ULong i = 0; container != nullptr && found == nullptr && i < container->GetNumSubGrobs(); ++i) {
        Voxadel::IGrob* child = container->GetSubGrob(i);
        if (child != nullptr && child->GetInstanceName() == name) found = child;
      }
      grob = found;
    }
    EXPECT_NE(grob, nullptr) << path;
    return grob;
  }

  // The base's events of these grobs go to the log from now on.
  void LogEvents(std::initializer_list<Voxadel::IGrob*> grobs) {
    if (events == nullptr) events = Make<CEventLog>(log);
    for (Voxadel::IGrob* grob : grobs) events->Listen(grob, kBaseEvents);
  }

  // A message as the GUI sends it: named, on the grob, with the instance id of the grob it names.
  static void Send(Voxadel::IGrob* grob, const char* message, Voxadel::IGrob* parameter) {
    grob->Invoke(message, parameter != nullptr ? Long(parameter->GetInstanceID()) : 0);
  }
  // A message that names the grob that sends it.
  void SendFromWindowManager(Voxadel::IGrob* grob, const char* message) { Send(grob, message, windowManagerGrob); }
  // A left button press delivered to the grob, carrying the mouse message grob.
  static void Click(Voxadel::IGrob* grob) {
    Send(grob, "LBtnDownMsg", Wexel::CGUIWorld::GetGUIWorld()->GetEventManager()->GetMouseMessageGrob());
  }

  static bool Flag(Voxadel::IGrob* grob, const char* name) { return Value<bool>(grob, name); }
  static bool Selected(Voxadel::IGrob* grob) { return Flag(grob, "LocalState.bSelected"); }

  Log log;
  CFocusKeeper* keeper = nullptr;
  AutoPtr<CEventLog> events;

private:
  int m_files = 0;
};

}  // namespace WexelTesting
