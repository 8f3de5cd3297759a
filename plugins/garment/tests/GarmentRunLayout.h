#pragma once
// What the garment's run tests and the garment fixture plug-in inside the program share: the mold
// the fixture shows in the garment view through the mold pipeline, the points the tests sample,
// the fixture's settings and the lines it logs. The main window's layout is the application's
// (AppRunLayout.h): the garment view is the main view at (300, 32), 724 x 736.

namespace Mirevo::GarmentTesting {

// The garment fixture plug-in, class 444214 as the application's fixture: the window layer creates
// it as its optional subsystem, so the two never share a run tree.
inline constexpr char kGarmentFixtureModule[] = "GarmentRunFixture";

// The generated mold's path prefix, and what it holds: sections 0 to 15 the torso's rings of 32
// points, 16 to 23 the left arm's and 24 to 31 the right arm's rings of 16 points.
inline constexpr char kMoldPrefix[] = "Dat/Molds/Torso/Torso";
inline constexpr int kNumSections = 32;
inline constexpr int kNumStrips = 29;
inline constexpr int kTorsoSections = 16;

// The garment view's clear colour, as its panel file gives it.
inline constexpr float kGarmentClear[3] = {0.32f, 0.34f, 0.38f};

// The colours the mold's line collection draws a section's curve in: switched on, selected, and
// switched off (and not selected).
inline constexpr unsigned kCurveColour = 0xFFFFFFFF;
inline constexpr unsigned kSelectedColour = 0xFFFF0000;
inline constexpr unsigned kSwitchedOffColour = 0xFF000022;

// ---------------------------------------------------------------------------------------------------
// The fixture's settings, string properties a run tree's start-up script for this program
// (Dat/Scripts/StartUp.mirevo++.qxs) creates:
//   the modifier the fixture activates in the mold pipeline, by its key below; without the setting
//   none is active, and the fixture itself puts the view in selection mode with every section
//   pickable;
//   the sections whose points and strips it logs, numbers with "/" between them ("3/5");
//   "true" to log every frame, for a test on a desktop that paces its input by frames.
inline constexpr char kActiveModifierSetting[] = "GarmentTest.sActiveModifier";
inline constexpr char kLooseModifier[] = "loose";
inline constexpr char kShiftModifier[] = "shift";
inline constexpr char kDeleteSectionModifier[] = "deleteSection";
inline constexpr char kEditSectionModifier[] = "editSection";
// The fixture's own fabric modifier, which shows the fabric pipeline's working fabric.
inline constexpr char kFabricShowingModifier[] = "fabricShowing";
inline constexpr char kWatchedSectionsSetting[] = "GarmentTest.sWatchedSections";
inline constexpr char kLogFramesSetting[] = "GarmentTest.sLogFrames";
// A bool property; each change of its value switches the active modifier: the active mold modifier
// is committed or the active fabric modifier ended, and the next one in the list (the mold
// pipeline's, then the fabric pipeline's, then round again) activated. A key bound to
// "Toggle(GarmentTest.bSwitchModifier)" switches.
inline constexpr char kSwitchModifierSetting[] = "GarmentTest.bSwitchModifier";

// ---------------------------------------------------------------------------------------------------
// The lines the fixture logs, each ending in " in frame <n>":
//   "garment view at <x> <y> <width> <height>"      the viewport's rectangle in frame pixels, when
//                                                     it changed
//   "mold loaded <true|false> sections <n> strips <m>"  once, after the load
//   "section <i> at <x>,<y> <x>,<y> ..."             the frame pixels (centres at whole numbers, two
//                                                     decimals) of section i's points, in point
//                                                     order, through the view's camera; when they
//                                                     changed
//   "selection [<i> <j> ...]"                        the mold's selected sections, when they changed
//   "mold told <name> selection [<i> ...]"           a notification the mold passed on to the
//                                                     objects connected to it, and the mold's
//                                                     selection as they find it
//   "pipeline told <name> selection [<i> ...]"       a notification the mold pipeline sent to the
//                                                     objects connected to it (after an evaluation)
//   "pipeline modifiers <n> active <name|none>"      once, after the pipeline was built; the
//                                                     active modifier's display name
//   "states of sections <0|1 per section>"           the sections' states, when they changed
//   "points of section <i> normal x,y,z at x,y,z ..."  a watched section's normal and points in the
//                                                     mold's space (nine significant digits, which
//                                                     read back as the very floats); when changed
//   "strips of section <i> vertices <k>:<n> ..."     the vertex counts of the strips with a vertex
//                                                     on a watched section, read through the working
//                                                     mold's strips (the pipeline's shared ones)
//   "widget <name> at <x> <y> <width> <height>"      a modifier panel's control in frame pixels, when
//                                                     it changed; a slider's knob is
//                                                     "<slider>.SliderButton"
//   "shift text <text>"                              the shift panel's amount text, when it changed
//   "loose text <text>"                              the loose panel's amount text, when it changed
//   "templates listed [<name> ...]"                  the loose templates panel's list, in order,
//                                                     when it changed; each item's place as
//                                                     "widget template <name> at ..."
//   "preview faces <n>"                              the faces of the mesh the templates panel's
//                                                     preview shows, when they changed
//   "undo top <n|none>"                              the action the next Undo would undo, numbered
//                                                     in the order the fixture first saw each
//   "edit view at <x> <y> <width> <height>"          the edit-section panel's viewport in frame
//                                                     pixels, while its panel is there
//   "edit section <s> at <x>,<y> ..."                the one selected section's points in frame
//                                                     pixels through the edit viewport's camera
//   "fabric <working|evaluated> faces <n> vertices <m>"  the fabric pipeline's fabrics' meshes
//   "fabric <working|evaluated> section <s> at x,y,z ..."  of a watched section, the positions of
//                                                     the fabric's render vertices on its points,
//                                                     in point order, while each point has one
//   "fabric pixels of section <s> at <x>,<y> ..."     the same of the working fabric in frame pixels
//   "fabric faces torso <x>,<y> arm <x>,<y>"         while the working fabric is shown: the pixels of
//                                                     the centres of the torso's and an arm's faces
//                                                     nearest the eye ("-" for none)
//   "fabric outermost left <x>,<y> right <x>,<y> bottom <x>,<y>"  its outermost vertices' pixels
//   "switched to <name>"                             the switch setting changed; the now active
//                                                     modifier's display name
//   "frame <n>"                                      every frame, with the frames setting
//   "heard ShutDownApp", then "mold released"        the teardown, after the application's
inline constexpr char kViewPlaceLine[] = "garment view at ";
inline constexpr char kLoadedLine[] = "mold loaded ";
inline constexpr char kSectionLine[] = "section ";
inline constexpr char kSelectionLine[] = "selection [";
inline constexpr char kToldLine[] = "mold told ";
inline constexpr char kReleasedLine[] = "mold released";
inline constexpr char kPipelineToldLine[] = "pipeline told ";
inline constexpr char kPipelineLine[] = "pipeline modifiers ";
inline constexpr char kStatesLine[] = "states of sections ";
inline constexpr char kPointsLine[] = "points of section ";
inline constexpr char kStripsLine[] = "strips of section ";
inline constexpr char kWidgetLine[] = "widget ";
inline constexpr char kShiftTextLine[] = "shift text ";
inline constexpr char kLooseTextLine[] = "loose text ";
inline constexpr char kTemplatesLine[] = "templates listed ";
inline constexpr char kPreviewFacesLine[] = "preview faces ";
inline constexpr char kUndoTopLine[] = "undo top ";
inline constexpr char kEditViewLine[] = "edit view at ";
inline constexpr char kEditSectionLine[] = "edit section ";
inline constexpr char kFabricLine[] = "fabric ";
inline constexpr char kSwitchedLine[] = "switched to ";
inline constexpr char kFrameSuffix[] = " in frame ";
inline constexpr char kFrameLine[] = "frame ";

}  // namespace Mirevo::GarmentTesting
