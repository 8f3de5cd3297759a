#pragma once
// Buttons in a panel under a window manager, all loaded from grob files of the test's own. The
// panel and the window-manager grob each carry a recorder of the messages a button sends them, and
// the button's events are attached to recorder messages of the panel ("On..."), so that one list
// shows what the button did and in which order. Input arrives as the GUI event manager's mouse
// message grob, invoked by name on the button grob, as the window manager's routing delivers it.
#include <gmock/gmock.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "WindowManagerFixtures.h"
#include "Wexel/GUIWorld.h"

namespace WexelTesting {

using Lines = std::vector<std::string>;

// The parts one after the other: the expected lines of a sequence of steps.
inline Lines Join(std::initializer_list<Lines> parts) {
  Lines joined;
  for (const Lines& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// One list of what the recorders heard, in order.
struct HeardMessage {
  std::string message;
  Long parameter;
};

class CRecorder : public Voxadel::CBaseBehaviorProcessor {
public:
  CRecorder(std::vector<HeardMessage>& heard, const std::vector<std::string>& messages) : m_heard(heard) {
    for (const std::string& name : messages) {
      m_names.push_back(name);
      AddMessage(name.c_str());
    }
  }
  const char* GetName() override { return "Recorder"; }

protected:
  void OnMessage(ULong index, Long parameter) override { m_heard.push_back({m_names[index], parameter}); }

private:
  std::vector<HeardMessage>& m_heard;
  std::vector<std::string> m_names;
};

// The messages a button sends to its parent, and the recorder messages its events are attached to.
inline const std::vector<std::string> kPanelMessages = {
    "ButtonDown", "ButtonUp",  "DblClicked",  "Checked",  "Unchecked",     "OnPressed",  "OnReleased",
    "OnDoubleClicked", "OnChecked", "OnUnchecked", "OnStartMove", "OnMoving", "OnEndMove"};
inline const std::vector<std::string> kWindowManagerMessages = {"SetFocusMsg", "CaptureMouse", "ReleaseMouse",
                                                                "HideTooltip"};

// Each event of the buttons and the drag handle, attached to the panel's recorder.
inline std::string EventAttachments() {
  const char* pairs[][2] = {{"gePressedButton", "OnPressed"},   {"geReleasedButton", "OnReleased"},
                            {"geDoubleClicked", "OnDoubleClicked"}, {"geCheckedButton", "OnChecked"},
                            {"geUncheckedButton", "OnUnchecked"}, {"geStartMove", "OnStartMove"},
                            {"geMoving", "OnMoving"},             {"geEndMove", "OnEndMove"}};
  std::string text;
  for (const auto& pair : pairs) {
    text += std::string("  <Attach event=\"") + pair[0] + "\" target=\"..\" message=\"" + pair[1] + "\"/>\n";
  }
  return text;
}

// How a button grob draws.
enum class Looks { eControlForms, eRepresentation };

struct ButtonSpec {
  ButtonSpec(const char* behaviour = "Wexel::CButtonEventProcessor", std::string properties = "",
             Looks looks = Looks::eControlForms)
      : behaviour(behaviour), properties(std::move(properties)), looks(looks) {}

  const char* behaviour;
  // Further <P> elements, after the behaviour: its properties, or the grob's flags.
  std::string properties;
  Looks looks;
};

// "Button" at (20, 30) in its panel, 40 x 30.
inline std::string ButtonGrob(const ButtonSpec& spec) {
  std::string text = "<Grob name=\"Button\">\n  <Use component=\"GUIGrob.GrobComponent.qxx\"/>\n"
                     "  <P n=\"p3Position\" t=\"p3\" v=\"20 30 0\"/>\n";
  if (spec.looks == Looks::eRepresentation) {
    text += "  <P n=\"fWidth\" t=\"f\" v=\"40\"/><P n=\"fHeight\" t=\"f\" v=\"30\"/>\n"
            "  <Object n=\"soRepresentation\" class=\"Wexel::CGUIRenderObject\"/>\n";
  } else {
    text += "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"40\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"30\"/>\n";
  }
  text += std::string("  <Object n=\"soEventProcessor\" class=\"") + spec.behaviour + "\"/>\n";
  return text + spec.properties + EventAttachments() + "</Grob>\n";
}

// Which window manager the panel is under: one without a behaviour, where what the buttons ask of
// it is only recorded, or one whose behaviour routes the window's mouse and keeps the capture.
enum class WindowManagerKind { eQuiet, eRouting };

inline std::string WindowManagerFile(WindowManagerKind kind) {
  return std::string(R"(<Grob class="Wexel::CWindowManager" name="WindowManager">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="WindowManagerData.bScaleToScreen" t="b" v="true"/>
  <P n="WindowManagerData.iBaseWidth" t="i" v="1024"/>
  <P n="WindowManagerData.iBaseHeight" t="i" v="768"/>
)") + (kind == WindowManagerKind::eRouting ? "  <Object n=\"soEventProcessor\" class=\"Wexel::CWindowManagerEventProcessor\"/>\n"
                                           : "") +
         "</Grob>\n";
}

class ButtonTest : public WindowManagerTest {
protected:
  void TearDown() override {
    Unload();
    WindowManagerTest::TearDown();
  }

  // Everything gone, ready for the next case of a table.
  void Unload() {
    button = nullptr;
    panel = nullptr;
    Destroy(windowManagerGrob);
    heard.clear();
  }

  // "Panel" at (100, 100), 300 x 200, holding the button, under the window manager.
  void LoadPanel(const ButtonSpec& spec, WindowManagerKind kind = WindowManagerKind::eQuiet) {
    Write(kWindowManagerFile, WindowManagerFile(kind));
    LoadWindowManager();
    if (HasFatalFailure()) return;
    panel = LoadUnder("Panel", "<Grob class=\"Wexel::CPanelContainer\" name=\"Panel\">\n" + std::string(kGUIComponent) +
                                   "  <P n=\"p3Position\" t=\"p3\" v=\"100 100 0\"/>\n"
                                   "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"300\"/>\n"
                                   "  <P n=\"ControlSize.fVScale\" t=\"f\" v=\"200\"/>\n  <Sub>\n" +
                                   ButtonGrob(spec) + "  </Sub>\n</Grob>\n");
    ASSERT_NE(panel, nullptr);
    button = ContainerOf(panel)->GetSubGrob(0);
    ASSERT_NE(button, nullptr);
    panel->AddProcessor(Make<CRecorder>(heard, kPanelMessages));
    windowManagerGrob->AddProcessor(Make<CRecorder>(heard, kWindowManagerMessages));
  }

  Wexel::IGUIEventManager* EventManager() { return Wexel::CGUIWorld::GetGUIWorld()->GetEventManager(); }
  Voxadel::IGrob* MouseMessage() { return EventManager()->GetMouseMessageGrob(); }

  // The window's mouse as the window layer sends it, in window pixels (base units at this screen size).
  void SendMouse(Long type, Long x, Long y) {
    windowMouse.type = type;
    windowMouse.x = x;
    windowMouse.y = y;
    kelm->Send(windowMouse);
  }
  bool EventManagerCaptures() {
    Voxadel::IGrob* holder = nullptr;
    return EventManager()->GetCapture(holder) == 1;
  }

  // Steps, each delivered to the button as the window manager delivers it:
  //   "in", "out"            the mouse enters or leaves the button ("MouseInMsg", "MouseOutMsg")
  //   "down", "up", "dclick" the left button ("LBtnDownMsg", "LBtnUpMsg", "LBtnDClickMsg")
  //   "move <dx> <dy>"       "MouseMoveMsg" carrying that movement
  //   "paint"                "PaintMsg"
  //   any other message name invoked as it stands ("CheckMsg", "UncheckMsg")
  // and two that act from outside:
  //   "write <bool property> <true|false>", "read <bool property>" (the value joins what was heard).
  void Run(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) RunStep(step);
  }

  void RunStep(const std::string& step) {
    std::istringstream words(step);
    std::string verb;
    words >> verb;
    Voxadel::IGrob* mouse = MouseMessage();
    const Long mouseId = static_cast<Long>(mouse->GetInstanceID());
    if (verb == "write" || verb == "read") {
      std::string property, value;
      words >> property >> value;
      if (verb == "write") {
        button->SetProperty(property.c_str(), value == "true");
      } else {
        bool current = false;
        EXPECT_TRUE(button->GetProperty(property.c_str(), current)) << property;
        heard.push_back({property + " " + Bool(current), static_cast<Long>(button->GetInstanceID())});
      }
      return;
    }
    if (verb == "move") {
      Long dx = 0, dy = 0;
      words >> dx >> dy;
      mouse->SetProperty("uiXDelta", dx);
      mouse->SetProperty("uiYDelta", dy);
    }
    static const std::vector<std::pair<std::string, const char*>> kMessages = {
        {"in", "MouseInMsg"}, {"out", "MouseOutMsg"},      {"down", "LBtnDownMsg"}, {"up", "LBtnUpMsg"},
        {"dclick", "LBtnDClickMsg"}, {"move", "MouseMoveMsg"}, {"paint", "PaintMsg"}};
    std::string message = verb;
    for (const auto& [name, full] : kMessages) {
      if (verb == name) message = full;
    }
    button->Invoke(message.c_str(), mouseId);
  }

  // What the recorders heard; a parameter other than the button's own id is shown after the name.
  Lines Heard() const {
    Lines lines;
    const Long own = static_cast<Long>(button->GetInstanceID());
    for (const HeardMessage& entry : heard) {
      lines.push_back(entry.parameter == own ? entry.message : entry.message + " #" + std::to_string(entry.parameter));
    }
    return lines;
  }

  AutoPtr<Voxadel::IGrob> panel;
  AutoPtr<Voxadel::IGrob> button;
  std::vector<HeardMessage> heard;
  Kelm::CMouseMsgNotificationInfo windowMouse;  // the window layer refills its one record
};

}  // namespace WexelTesting
