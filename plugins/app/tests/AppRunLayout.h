#pragma once
// The main window as the application lays it out at its base size of 1024 x 768, shared by the run
// tests and the fixture plug-in that runs inside the program:
//   the TopBar at (0, 0), 1024 x 32; the modifier list at (0, 32), 300 x 160; the left column below
//   it, (0, 192) to (300, 768), empty but for the frame colour; the garment view and the make-up view
//   (one at a time) at (300, 32), 724 x 736.
// The fixture plug-in's settings and the lines it logs are named here too.

namespace Mirevo::AppTesting {

struct CBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

inline constexpr int kBaseWidth = 1024;
inline constexpr int kBaseHeight = 768;

inline constexpr CBox kTopBar{0, 0, 1024, 32};
inline constexpr CBox kModifierList{0, 32, 300, 160};
inline constexpr CBox kLeftColumn{0, 192, 300, 576};
inline constexpr CBox kMainView{300, 32, 724, 736};

// The TopBar's five controls, 96 x 30 each, with their white labels centred in them.
struct CControl {
  const char* name;
  CBox box;
};
inline constexpr CControl kModeGarment{"Garment", {4, 1, 96, 30}};
inline constexpr CControl kModeMakeUp{"Make-up", {104, 1, 96, 30}};
inline constexpr CControl kUndo{"Undo", {220, 1, 96, 30}};
inline constexpr CControl kRedo{"Redo", {320, 1, 96, 30}};
inline constexpr CControl kQuit{"Quit", {924, 1, 96, 30}};
inline constexpr CControl kTopBarControls[] = {kModeGarment, kModeMakeUp, kUndo, kRedo, kQuit};

// The panels' names as their files give them.
inline constexpr char kGarmentView[] = "GarmentView";
inline constexpr char kMakeUpView[] = "MakeUpView";
// The viewport of the shipped viewport panel the fixture loads into the left column.
inline constexpr char kPanelView[] = "PanelView";

// The frame clear of the root process, (0.21875, 0.308594, 0.480469) in bytes.
inline constexpr int kFrameRgb[3] = {56, 79, 123};

// The colour a click in the garment view gives the view through the fixture's action.
inline constexpr float kClickedColour[4] = {0.875f, 0.5f, 0.125f, 1.0f};

// ---------------------------------------------------------------------------------------------------
// The fixture plug-in, class 444214: the window layer creates it as its optional subsystem when the
// run tree holds it.
inline constexpr char kFixtureModule[] = "AppRunFixture";
// "<name>@<frame>[,<name>@<frame>...]": the frame drawn at the first scheduler frame at or after the
// given frame count is saved as <name>.png in APP_FIXTURE_SHOT_DIR.
inline constexpr char kShotsSetting[] = "APP_FIXTURE_SHOTS";
inline constexpr char kShotDirSetting[] = "APP_FIXTURE_SHOT_DIR";
// Any value: the shipped viewport panel is loaded into the left column.
inline constexpr char kViewportPanelSetting[] = "APP_FIXTURE_VIEWPORT_PANEL";

// Where the fixture puts the shipped viewport panel: its view (the viewport container) fills the
// column's width below a handle, its buttons come in rows of three below the view.
inline constexpr CBox kPanelInColumn{0, 192, 300, 425};
inline constexpr CBox kContainerInColumn{8, 224, 284, 213};  // in the window
inline constexpr char kShippedViewportPanel[] = "Dat/GUI/Grobs/Instances/Viewport/ViewportPanel.Grob.qxx";

}  // namespace Mirevo::AppTesting
