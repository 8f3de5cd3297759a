#pragma once
// The viewport's panels on screen, shared by the program that loads them and the test that checks
// what the screen shows. The window is 1024 x 768 and the GUI's base too, so base units are pixels
// until a test asks for another window size:
//   the shipped viewport panel at (0, 0), 508 x 376: its handle along the top (24 high), its view
//     (the viewport container, GUI road) at (8, 32), 384 x 288, and its buttons from (404, 32) down;
//   the main view panel at (560, 400), 448 x 336, transparent and not selectable, whose viewport
//     is a process of its own (viewport road) covering the panel.
// Each viewport shows the desk scene (tests/desk/) under its own scene root.
#include "Math/Point.h"
#include "SceneViews.h"

namespace Mirevo::PanelTesting {

inline constexpr char kViewportPanelFile[] = "Dat/GUI/Grobs/Instances/Viewport/ViewportPanel.Grob.qxx";
inline constexpr char kMainViewPanelFile[] = "Dat/Test/MainViewPanel.Grob.qxx";

// The names the program logs the views by.
inline constexpr char kPanelView[] = "PanelView";  // the viewport of the shipped panel
inline constexpr char kMainView[] = "MainView";    // the viewport of the main view panel

// The shipped panel, as its file lays it out.
inline constexpr SceneTesting::CPixelRect kPanelRect{0, 0, 508, 376};
inline constexpr SceneTesting::CPixelRect kContainerRect{8, 32, 384, 288};
inline constexpr SceneTesting::CPixelRect kHandleRect{0, 0, 508, 24};
inline constexpr Varnoth::Math::CPoint4f kContainerClear{0.1f, 0.15f, 0.2f, 1.0f};
inline constexpr Varnoth::Math::CPoint4f kFrameColour{0.3f, 0.3f, 0.3f, 1.0f};
// The push buttons, 96 x 30, one every 34 down from (404, 32) in this order; the selection group's
// check buttons go on from (404, 270).
inline constexpr int kButtonLeft = 404;
inline constexpr int kButtonTop = 32;
inline constexpr int kButtonStep = 34;
inline constexpr int kButtonWidth = 96;
inline constexpr int kButtonHeight = 30;
inline constexpr int kCheckTop = 270;

// The test's main view panel (tests/data/MainViewPanel.Grob.qxx).
inline constexpr SceneTesting::CPixelRect kMainRect{560, 400, 448, 336};
inline constexpr Varnoth::Math::CPoint4f kMainClear{0.5f, 0.25f, 0.125f, 1.0f};
// Its "ControlSize" scales: the orthographic camera's window in world units, as the desk's.
inline constexpr float kMainHScale = 6.0f;
inline constexpr float kMainVScale = 4.5f;

inline constexpr int kWindowWidth = 1024;
inline constexpr int kWindowHeight = 768;

// A pixel of the window.
struct CPlace {
  int x = 0;
  int y = 0;
};

inline constexpr CPlace Centre(const SceneTesting::CPixelRect& rect) {
  return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

// The centre of the index-th push button (0 "PanelViewportBtnOrbit" ... 6 "PanelViewportBtnZoomR")
// and of the index-th check button of the selection group (0 "SelectViewportPanel").
inline constexpr CPlace PushButtonCentre(int index) {
  return {kButtonLeft + kButtonWidth / 2, kButtonTop + index * kButtonStep + kButtonHeight / 2};
}
inline constexpr CPlace CheckButtonCentre(int index) {
  return {kButtonLeft + kButtonWidth / 2, kCheckTop + index * kButtonStep + kButtonHeight / 2};
}

}  // namespace Mirevo::PanelTesting
