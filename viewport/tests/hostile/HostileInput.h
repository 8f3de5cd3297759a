#pragma once
// Hostile numbers for the GUI and the viewports, shared by the stand-in root that applies them and
// the test that runs it. Each case, one a frame from kFirstCaseFrame on, is a float and a whole
// number at or beside the edge of what the program's numbers hold. The root writes them into the
// window's size (the render system's frame, 1 to 16,384 pixels each way), the places and sizes of
// a text grob, a text list and its scroll bar, the shipped viewport panel and a viewport of its
// own; the input script sends the whole numbers as mouse positions and wheel turns at the same
// frame, and lines with numbers no command takes ("nan", "1e30", one past the 32-bit range), which
// the window layer refuses. After the last case the root puts everything back and logs it.
#include <cstdint>
#include <limits>
#include <string>

namespace Mirevo::HostileTesting {

struct CHostileCase {
  float real;
  std::int32_t whole;
  int windowWidth;
  int windowHeight;
};

inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// 2147483648 is the float next to the 32-bit maximum; 2147483520 and 2147483904 are its neighbours.
inline constexpr CHostileCase kCases[] = {
    {kNaN, kMax, 1, 1},
    {kInfinity, kMin, 16384, 1},
    {-kInfinity, kMax - 1, 1, 16384},
    {1e30f, kMin + 1, 1, 1},
    {-1e30f, 65536, 16384, 1},
    {2147483648.0f, -32769, 1, 16384},
    {-2147483648.0f, 32768, 1, 1},
    {2147483520.0f, -65536, 16384, 1},
    {-2147483904.0f, kMax / 120 + 1, 1, 16384},
    {4294967296.0f, kMin / 120 - 1, 1, 1},
    {-kNaN, -1, 16384, 1},
    {-1.0f, 0, 1, 16384},
};
inline constexpr int kCaseCount = static_cast<int>(sizeof kCases / sizeof kCases[0]);
inline constexpr long kFirstCaseFrame = 4;
// The frame in which the root has put everything back.
inline constexpr long kRestoredFrame = kFirstCaseFrame + kCaseCount;

inline constexpr char kPanelFile[] = "Dat/Test/HostilePanel.Grob.qxx";
inline constexpr char kViewportPanelFile[] = "Dat/GUI/Grobs/Instances/Viewport/ViewportPanel.Grob.qxx";
// The strings the root fills the text list with.
inline constexpr int kListStrings = 12;

// At rest: the text grob, the text list and the own viewport's panel, in base units of 1024 x 768.
inline constexpr float kTextX = 20, kTextY = 420;
inline constexpr float kListX = 20, kListY = 460, kListWidth = 116, kListHeight = 85;
inline constexpr float kViewX = 560, kViewY = 400, kViewWidth = 448, kViewHeight = 336;

// The panel: the text grob "Label", the text list "Names" and the panel "View" whose viewport the
// root adds as a process over the panel's place.
inline std::string PanelFile() {
  return R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<Grob class="Wexel::CPanelContainer" name="HostilePanel">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="ControlSize.fHScale" t="f" v="1024"/><P n="ControlSize.fVScale" t="f" v="768"/>
  <P n="LocalState.bTransparent" t="b" v="true"/>
  <Object n="soEventProcessor" class="Wexel::CEventProcessor"/>
  <Sub>
    <Grob template="DefaultText.grobtemplate.qxx" name="Label">
      <P n="p3Position" t="p3" v="20 420 0"/>
      <P n="sText" t="s" v="Hostile numbers"/>
      <P n="iWidth" t="i" v="200"/>
    </Grob>
    <Grob template="Dat/GUI/Grobs/Instances/Widgets/TextList.Grob.qxx" name="Names">
      <P n="p3Position" t="p3" v="20 460 0"/>
    </Grob>
    <Grob class="Wexel::CPanelContainer" name="View">
      <Use component="GUIGrob.GrobComponent.qxx"/>
      <P n="p3Position" t="p3" v="560 400 0"/>
      <P n="fWidth" t="f" v="448"/><P n="fHeight" t="f" v="336"/>
      <P n="LocalState.bTransparent" t="b" v="true"/>
      <P n="LocalState.bSelectable" t="b" v="false"/>
      <P n="ControlSize.fHScale" t="f" v="6"/><P n="ControlSize.fVScale" t="f" v="4.5"/>
      <P n="Viewport.p4ClearColor" t="p4" v="0.5 0.25 0.125 1"/>
      <Sub>
        <Grob class="Mirevo::CViewport" name="OwnViewport"/>
      </Sub>
    </Grob>
  </Sub>
</Grob>
)";
}

// The mouse of each case at its frame: a drag from the whole number to its negation, wheel turns of
// that many notches both ways over the text list's scroll bar, and a drag with a turn from the own
// viewport's middle to the whole number; numbers past the 32-bit range and floats are lines the
// window layer refuses.
inline std::string InputScript() {
  std::string script;
  for (int index = 0; index < kCaseCount; ++index) {
    const std::string at = std::to_string(kFirstCaseFrame + index) + " ";
    const std::string whole = std::to_string(kCases[index].whole);
    const std::string negated = std::to_string(-std::int64_t{kCases[index].whole});
    const std::string commands[] = {
        "move " + whole + " " + whole, "button down left", "move " + negated + " " + whole, "button up left",
        "move 128 500", "wheel " + whole, "wheel " + negated,
        "move 784 568", "button down left", "move 300 " + whole, "wheel " + whole, "button up left",
        "move nan inf", "wheel 1e30"};
    for (const std::string& command : commands) script += at + command + "\n";
  }
  return script;
}

}  // namespace Mirevo::HostileTesting
