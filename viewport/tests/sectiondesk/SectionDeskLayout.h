#pragma once
// The section tool on screen, shared by the program that sets it up as the garment plug-in will and
// the test that scripts the pointer and the keys and checks the frame. The window is 1024 x 768 and
// the GUI's base too, so base units are pixels:
//   the viewport over (0, 0) to (768, 576), its orthographic camera 96 x 72 world units wide (8
//     pixels a unit), in Creation mode, showing the mold's five sections, each a closed polyline of
//     twelve points in a node of its own under the scene root;
//   the tool panel's container at (784, 16), 224 x 236, under the window manager; the tool adds its
//     panel to it.
// The sections lie on the plane z = 0, which faces the camera, one above the other in one group:
// section s is the same flat ring shifted to the height kSectionHeights[s]. Section 2 is the
// selected one; section 4 is switched off. Its point 9, the middle of the ring's lower edge, is the
// one the tests drag: points 8 and 10 lie 12 units from it, points 7 and 11 exactly 25, the nearest
// point of section 0 exactly 25 and that of section 3 six.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CurveDeskLayout.h"
#include "Math/Point.h"
#include "SceneViews.h"

namespace Mirevo::SectionDeskTesting {

using CurveDeskTesting::CPixelPoint;

// ==== The desk ====
inline constexpr char kViewportFixture[] = "Dat/Test/SectionDeskViewport.Grob.qxx";
inline constexpr char kContainerFile[] = "Dat/Test/SectionToolContainer.Grob.qxx";
inline constexpr SceneTesting::CPixelRect kViewportRect{0, 0, 768, 576};
// The camera's window in world units, as the viewport's fixture gives it.
inline constexpr float kViewWidth = 96;
inline constexpr float kViewHeight = 72;
inline constexpr SceneTesting::CPixelRect kContainerRect{784, 16, 224, 236};
// The container's ground, as its file paints it.
inline constexpr std::uint32_t kContainerColour = 0xFF303848;
// What the frame shows where neither the viewport nor the GUI draws.
inline constexpr Varnoth::Math::CPoint4f kFrameClear{0.0f, 0.0f, 0.0f, 1.0f};

inline constexpr char kMoldFactory[] = "MoldToolsFactory";
inline constexpr char kMoldTools[] = "MoldTools";
inline constexpr char kSectionTool[] = "3DSectionEditionTool";
// The tool's panel, as the tool loads it, and its widgets.
inline constexpr char kPanelName[] = "EditSectionTool";
inline constexpr char kDistanceSlider[] = "editDistanceSlider";
inline constexpr char kRangeText[] = "rangeText";
inline constexpr char kShapeSlider[] = "editShapeSlider";
inline constexpr char kShapeText[] = "shapeText";
inline constexpr char kCheckButton[] = "multipleSectionCheckButton";
inline constexpr char kKnob[] = "SliderButton";
// The colour the tool gives the segments its falloff reaches.
inline constexpr std::uint32_t kHighlightColour = 0xffff58ff;

// ==== The tool's panel, as its file lays it out ====
// In window pixels: the panel at the container's corner, its sliders (each knob 16 x 16 at the
// slider's left end for 0, 124 further for 1), its texts and its check button.
inline constexpr SceneTesting::CPixelRect kPanelRect{784, 16, 220, 150};
inline constexpr SceneTesting::CPixelRect kDistanceSliderRect{794, 36, 140, 16};
inline constexpr SceneTesting::CPixelRect kRangeTextRect{944, 34, 50, 20};
inline constexpr SceneTesting::CPixelRect kShapeSliderRect{794, 76, 140, 16};
inline constexpr SceneTesting::CPixelRect kShapeTextRect{944, 74, 50, 20};
inline constexpr SceneTesting::CPixelRect kCheckButtonRect{794, 116, 96, 30};
inline constexpr int kKnobSize = 16;
inline constexpr int kKnobTravel = 124;
// The panel's ground (44 52 64).
inline constexpr std::uint32_t kPanelColour = 0xFF2C3440;

// ==== The mold ====
inline constexpr int kSectionCount = 5;
inline constexpr float kSectionHeights[kSectionCount] = {25, 14, 0, -14, -28};
inline constexpr std::uint16_t kSelectedSection = 2;
inline constexpr std::uint16_t kSwitchedOffSection = 4;
inline constexpr std::uint32_t kDraggedPoint = 9;
// The point opposite, on the ring's upper edge: a press there selects without touching the
// dragged point's neighbourhood.
inline constexpr std::uint32_t kOppositePoint = 3;

// Section s's points in its node's frame (the world's: the nodes are not moved).
std::vector<Varnoth::Math::CPoint3f> SectionPoints(int section);
// The frame's pixel of a world point, through the camera the desk's viewport starts with.
CPixelPoint PixelOfWorld(const Varnoth::Math::CPoint3f& world);
// The pixels of section s's points as built.
std::vector<CPixelPoint> BuiltPixels(int section);

// ==== Keys ====
// By the input script's names for them (XTest's are the same): F finalises the tool.
inline constexpr char kFinaliseKey[] = "F";

// ==== What the program logs ====
// "pixels 2 1,2 3,4 in frame 7": where section 2's points project (CurveDeskTesting::PixelsLine).
std::string PixelsName(int section);
// "world 2 1.0000,2.0000,0.0000 ...": section 2's points.
std::string WorldLine(int section, const std::vector<Varnoth::Math::CPoint3f>& points);
// Section s's points as the last "world" line logged gives them; none without one.
std::optional<std::vector<Varnoth::Math::CPoint3f>> LoggedWorld(const std::vector<std::string>& log, int section);

// "highlight 2 6 7 8": the segments of section 2 drawn in the highlight colour.
std::string HighlightLine(int section, const std::vector<std::uint32_t>& segments);

// "widget editDistanceSlider at 800,40 size 200x16 disabled 1 visible 1": a widget of the panel in
// window pixels and its state; "widget editDistanceSlider/SliderButton ..." a slider's knob.
struct CLoggedWidget {
  CPixelPoint at;
  CPixelPoint size;
  bool disabled = false;
  bool visible = false;
};
std::string WidgetLine(const std::string& name, const CLoggedWidget& widget);
// The widget as the last line logged for it gives it; none without one.
std::optional<CLoggedWidget> LoggedWidget(const std::vector<std::string>& log, const std::string& name);
inline CPixelPoint Centre(const CLoggedWidget& widget) {
  return {widget.at.x + widget.size.x / 2, widget.at.y + widget.size.y / 2};
}

// "tool range 25.0000 shape 0.0000 multiple 1 edit 1": the tool's values through
// ISectionEditionTool: its range, shape, multiple sections flag and IsMultipleSectionEdit.
struct CToolValues {
  float range = 0;
  float shape = 0;
  bool multiple = false;
  bool edit = false;
};
std::string ToolValuesLine(const CToolValues& values);
std::optional<CToolValues> LoggedToolValues(const std::vector<std::string>& log);

// "edit after Update multiple 0 sections 1,2,3 press 1": after each of the tool's slots,
// IsMultipleSectionEdit, GetSections and GetNumPressPoints.
std::string EditLine(const char* slot, bool multiple, const std::vector<std::uint32_t>& sections, std::uint32_t pressPoints);

}  // namespace Mirevo::SectionDeskTesting
