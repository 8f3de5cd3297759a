/*
 * Checks screenshots of the sample GUI against tables of rectangles in base units. A row gives the
 * colour expected inside a rectangle and the one just around it, and the scale under test turns
 * the rectangle into pixels. Where both colours are equal, as for Ghost, the row expects nothing
 * of its own to show. Texts have no such plain area, so they are checked by searching for their
 * colour and by strips that must stay free of it.
 */
#include "SampleGUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace GUITesting {

using LauncherTesting::CScreenshot;
using ::testing::IsEmpty;

namespace {

// The sample's colours, as its files describe them.
const Rgb kA = {51, 102, 153}, kB = {204, 204, 204}, kC = {0, 153, 0}, kD = {153, 51, 204}, kE = {102, 102, 102},
          kF = {255, 153, 51}, kG = {204, 51, 51}, kClear = {0, 51, 102}, kWhite = {255, 255, 255},
          kYellow = {255, 204, 0};

// In base units.
const std::vector<Area> kSampleAreas = {
    {"Backdrop", {40, 42, 360, 141}, kA, kFrameColour},
    {"Clipper, clipping its controls", {40, 180, 240, 300}, kB, kFrameColour},
    {"Inside, within the contents area", {72, 210, 100, 231}, kC, kB},
    {"Edge, touching the contents area", {104, 250, 132, 271}, kC, kB},
    {"Right, beside the contents area", {168, 210, 196, 231}, kB, kB},
    {"Below, under the contents area", {52, 252, 80, 273}, kB, kB},
    {"Glass, transparent", {300, 180, 448, 279}, kFrameColour, kFrameColour},
    {"Tinted, in Glass", {320, 201, 368, 240}, kD, kFrameColour},
    {"Ghost, invisible", {500, 180, 648, 279}, kFrameColour, kFrameColour},
    {"Tinted, in Ghost", {520, 201, 568, 240}, kFrameColour, kFrameColour},
    {"ViewHolder", {40, 330, 360, 531}, kE, kFrameColour},
    {"View, in its clear colour", {88, 369, 248, 468}, kClear, kE},
    {"After, drawn after the view", {264, 480, 324, 510}, kF, kE},
    {"Late, drawn after the view", {400, 330, 500, 429}, kA, kFrameColour},
};

// Button is surrounded by Corner's own colour, so its row also needs Corner to be drawn beneath
// it.
const std::vector<Area> kCornerAreas = {
    {"Corner", {700, 450, 900, 600}, kG, kFrameColour},
    {"Button, in Corner", {720, 480, 760, 510}, kC, kG},
};

void ExpectTexts(const CScreenshot& shot, const Scale& scale) {
  EXPECT_TRUE(AnyPixelOf(shot, OnScreen({48, 51, 160, 96}, scale), kWhite)) << "the white text over Backdrop";
  // From 160 on the covering quad has Backdrop's colour, so a single pixel of text showing through
  // ends up in the list.
  EXPECT_THAT(PixelsOtherThan(shot, OnScreen({160, 42, 360, 141}, scale), kA), IsEmpty()) << "Cover over the white text";
  EXPECT_TRUE(AnyPixelOf(shot, OnScreen({400, 51, 600, 96}, scale), kYellow)) << "the yellow text in its box";
  // Strips 12 base units wide above, below, left and right of the box. The first two run from 388
  // to 612 and take in the corners.
  for (const BaseRect& beyond : {BaseRect{388, 39, 612, 51}, BaseRect{388, 96, 612, 108}, BaseRect{388, 51, 400, 96},
                                 BaseRect{600, 51, 612, 96}}) {
    EXPECT_THAT(PixelsOtherThan(shot, OnScreen(beyond, scale), kFrameColour), IsEmpty()) << "beyond the yellow text's box";
  }
}

}  // namespace

void ExpectSampleDrawn(const CScreenshot& shot, const Scale& scale) {
  ExpectAreas(shot, kSampleAreas, scale);
  ExpectTexts(shot, scale);
}

void ExpectCornerDrawn(const CScreenshot& shot, const Scale& scale) { ExpectAreas(shot, kCornerAreas, scale); }

}  // namespace GUITesting
