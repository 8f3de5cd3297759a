#pragma once
// What the garment's run tests and the garment fixture plug-in inside the program share: the mold
// the fixture shows in the garment view, the points the tests sample, and the lines the fixture
// logs. The main window's layout is the application's (AppRunLayout.h): the garment view is the
// main view at (300, 32), 724 x 736.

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

// The colours the mold's line collection draws a section's curve in.
inline constexpr unsigned kCurveColour = 0xFFFFFFFF;
inline constexpr unsigned kSelectedColour = 0xFFFF0000;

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
//   "heard ShutDownApp", then "mold released"        the teardown, after the application's
inline constexpr char kViewPlaceLine[] = "garment view at ";
inline constexpr char kLoadedLine[] = "mold loaded ";
inline constexpr char kSectionLine[] = "section ";
inline constexpr char kSelectionLine[] = "selection [";
inline constexpr char kToldLine[] = "mold told ";
inline constexpr char kReleasedLine[] = "mold released";
inline constexpr char kFrameSuffix[] = " in frame ";

}  // namespace Mirevo::GarmentTesting
