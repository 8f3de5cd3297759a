#pragma once
// The sample GUI of the tests' data folder (tests/data/), as the end-to-end tests load it under the
// window manager, and what its screenshots must show at a given scale.
#include "RunTree.h"
#include "ScreenChecks.h"

namespace GUITesting {

// Where AddSampleGUI puts its files in a run tree.
inline constexpr char kSampleFile[] = "Dat/Test/Sample.Grob.qxx";
inline constexpr char kCornerFile[] = "Dat/Test/Corner.Grob.qxx";

// Every rectangle of Sample.Grob.qxx, then of Corner.Grob.qxx, with the texts of the sample: the
// white one over the quad drawn before it and under the quad of the same look drawn after it, the
// yellow one in its box and nothing of it beyond.
void ExpectSampleDrawn(const LauncherTesting::CScreenshot& shot, const Scale& scale);
void ExpectCornerDrawn(const LauncherTesting::CScreenshot& shot, const Scale& scale);

}  // namespace GUITesting
