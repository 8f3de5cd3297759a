#pragma once
// Sliders and scroll bars in a panel under the window manager, loaded from grob files of the
// test's own. The panel records what the widget tells its parent ("SliderMove", "ScrollBarMove",
// "StartMoveMsg", "EndMoveMsg") and, through attachments, the events the widget throws ("On..."),
// in one list. The user's hand is the window's mouse sent through the window manager, whose
// capture brings every move of a drag to the knob.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ButtonFixtures.h"
#include "Wexel/GUIHandles.h"

namespace WexelTesting {

using Mouse = Kelm::CMouseMsgNotificationInfo;

// The widget base, for grobs that only hold or show.
constexpr const char* kPlainBehaviour = "Wexel::CEventProcessor";

inline const std::vector<std::string> kSlidingPanelMessages = {
    "SliderMove", "ScrollBarMove", "StartMoveMsg", "EndMoveMsg",
    "OnStartMove", "OnSliderMove", "OnEndMove", "OnScrollBarMove"};

// The widget's events, attached to the panel's recorder.
inline std::string SlidingAttachments() {
  const char* pairs[][2] = {{"geStartMove", "OnStartMove"}, {"geSliderMove", "OnSliderMove"}, {"geEndMove", "OnEndMove"},
                            {"geScrollBarMove", "OnScrollBarMove"}};
  std::string text;
  for (const auto& pair : pairs) {
    text += std::string("  <Attach event=\"") + pair[0] + "\" target=\"..\" message=\"" + pair[1] + "\"/>\n";
  }
  return text;
}

inline std::string PointText(const Math::CPoint3f& p) {
  return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
}

// A part of a widget: a GUI grob "w x h" at `place`, drawn by "ControlForms." quads.
inline std::string PartGrob(const std::string& name, const char* behaviour, const Math::CPoint3f& place, float width,
                            float height) {
  return "<Grob name=\"" + name + "\">\n" + kGUIComponent + "  <P n=\"p3Position\" t=\"p3\" v=\"" + PointText(place) +
         "\"/>\n  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"" + std::to_string(width) +
         "\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"" + std::to_string(height) +
         "\"/>\n  <Object n=\"soEventProcessor\" class=\"" + behaviour + "\"/>\n</Grob>\n";
}

inline std::string Knob(const Math::CPoint3f& place, float width, float height) {
  return PartGrob("SliderButton", "Wexel::CSliderButtonEventProcessor", place, width, height);
}

inline std::string PushButton(const std::string& name, float width, float height) {
  return PartGrob(name, "Wexel::CButtonEventProcessor", {0, 0, 0}, width, height);
}

// The widget "Widget" at (20, 30) in its panel, `width` x `height`, with its behaviour, then
// `properties` (values of what the behaviour adds), the attachments and the parts.
inline std::string WidgetGrob(const char* behaviour, float width, float height, const std::string& properties,
                              const std::vector<std::string>& parts) {
  std::string text = "<Grob class=\"Wexel::CPanelContainer\" name=\"Widget\">\n" + std::string(kGUIComponent) +
                     "  <P n=\"p3Position\" t=\"p3\" v=\"20 30 0\"/>\n"
                     "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"" + std::to_string(width) +
                     "\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"" + std::to_string(height) +
                     "\"/>\n  <Object n=\"soEventProcessor\" class=\"" + behaviour + "\"/>\n" + properties +
                     SlidingAttachments();
  text += "  <Sub>\n";
  for (const std::string& part : parts) text += part;
  return text + "  </Sub>\n</Grob>\n";
}

inline std::string PointProperty(const char* name, const Math::CPoint3f& value) {
  return std::string("  <P n=\"") + name + "\" t=\"p3\" v=\"" + PointText(value) + "\"/>\n";
}
inline std::string FloatProperty(const char* name, float value) {
  return std::string("  <P n=\"") + name + "\" t=\"f\" v=\"" + std::to_string(value) + "\"/>\n";
}

class SlidingTest : public ButtonTest {
protected:
  // The panel sits at (100, 100) and the widget at (20, 30) in it: the widget's own place p shows
  // at (120 + p.x, 130 + p.y) on the screen, in base units and window pixels alike.
  static constexpr float kWidgetX = 120, kWidgetY = 130;

  // "Panel", 400 x 300, holding the widget file's text under a window manager that routes the
  // window's mouse.
  void LoadWidget(const std::string& widget) {
    Write(kWindowManagerFile, WindowManagerFile(WindowManagerKind::eRouting));
    LoadWindowManager();
    if (HasFatalFailure()) return;
    warningsBefore = logger.lines.size();
    panel = LoadUnder("Panel", "<Grob class=\"Wexel::CPanelContainer\" name=\"Panel\">\n" + std::string(kGUIComponent) +
                                   "  <P n=\"p3Position\" t=\"p3\" v=\"100 100 0\"/>\n"
                                   "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"400\"/>\n"
                                   "  <P n=\"ControlSize.fVScale\" t=\"f\" v=\"300\"/>\n  <Sub>\n" +
                                   widget + "  </Sub>\n</Grob>\n");
    ASSERT_NE(panel, nullptr);
    button = ContainerOf(panel)->GetSubGrob(0);
    ASSERT_NE(button, nullptr);
    panel->AddProcessor(Make<CRecorder>(heard, kSlidingPanelMessages));
  }

  Voxadel::IGrob* Widget() { return button; }
  // The widget's part of that "sName", or null.
  Voxadel::IGrob* Part(const char* name) {
    Voxadel::IGrobContainer* container = ContainerOf(button);
    for (ULong i = 0; container != nullptr && i < container->GetNumSubGrobs(); ++i) {
      Voxadel::IGrob* part = container->GetSubGrob(i);
      if (part->GetInstanceName() == name) return part;
    }
    return nullptr;
  }
  static Math::CPoint3f Place(Voxadel::IGrob* grob) { return Value<Math::CPoint3f>(grob, "p3Position"); }

  // The lines the widget's load logged that say it does without a part.
  std::vector<std::string> MissingPartWarnings() const {
    std::vector<std::string> warnings;
    for (std::size_t i = warningsBefore; i < logger.lines.size(); ++i) {
      if (logger.lines[i].find("has no child") != std::string::npos) warnings.push_back(logger.lines[i]);
    }
    return warnings;
  }

  // The user presses the left button on the middle of `part` (a part of the widget), moves the
  // mouse by each of `moves` in turn and, with `release`, lets go where the mouse ended.
  void Press(Voxadel::IGrob* part) {
    const Math::CPoint3f place = Place(part);
    const Wexel::ReprHdls handles = Wexel::GetHandles(part);
    float width = 0, height = 0;
    part->GetProperty(handles.width, width);
    part->GetProperty(handles.height, height);
    m_x = static_cast<Long>(kWidgetX + place.x + std::floor(width / 2));
    m_y = static_cast<Long>(kWidgetY + place.y + std::floor(height / 2));
    SendMouse(Mouse::eMouseMove, m_x, m_y);
    SendMouse(Mouse::eLButtonDown, m_x, m_y);
  }
  void MoveBy(Long dx, Long dy) {
    m_x += dx;
    m_y += dy;
    SendMouse(Mouse::eMouseMove, m_x, m_y);
  }
  void Release() { SendMouse(Mouse::eLButtonUp, m_x, m_y); }
  void Drag(Voxadel::IGrob* part, const std::vector<std::pair<Long, Long>>& moves) {
    Press(part);
    for (const auto& [dx, dy] : moves) MoveBy(dx, dy);
    Release();
  }
  // A click of the left button on the middle of `part`.
  void Click(Voxadel::IGrob* part) { Drag(part, {}); }
  // The mouse wheel turned with the cursor at the widget's own place (x, y).
  void TurnWheel(float notches, float x, float y) {
    windowMouse.wheel = notches;
    SendMouse(Mouse::eMouseWheel, static_cast<Long>(kWidgetX + x), static_cast<Long>(kWidgetY + y));
    windowMouse.wheel = 0;
  }

  std::size_t warningsBefore = 0;

private:
  Long m_x = 0, m_y = 0;
};

}  // namespace WexelTesting
