// The file dialogs in the real program: the stand-in root loads the file-dialog test panel of the
// tests' data folder (FileDialogPanel.Grob.qxx, whose header lists each place) under the shipped
// window manager. Its probe is the dialogs' owner (FileDialogProbe.h): it opens one of them
// modally, as a plug-in does, logs what it hears and reads, and every entry the dialog lists. The
// dialogs list an album written into the run tree, which the program mounts as the root of its
// virtual file system: mixed-case names, sub-folders and image files of every kind, some of them
// bad. On a desktop (a virtual X server) real pointer presses and keys through XTest reach the
// dialog; each step waits on what the program logged. Without a display, the input script clicks
// at known frames and a later frame's screenshot shows the preview.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GUIRunTree.h"
// IMAGEFILES
#include "PanelRun.h"
#include "RunTree.h"
#include "ScreenChecks.h"

namespace {

using namespace LauncherTesting;
using namespace GUITesting;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const char kPanel[] = "Dat/Test/FileDialogPanel.Grob.qxx";
const char kReady[] = "PROBE ready FileDialogPanel with ";

// ---------------------------------------------------------------------------------------------------
// The album.

// Four quarters of known colours, so that a picture turned or mirrored shows it.
const Rgb kTopLeft = {220, 40, 40}, kTopRight = {40, 200, 60}, kBottomLeft = {40, 60, 220}, kBottomRight = {240, 220, 40};

struct Picture {
  const char* name;
  int width, height;
};

// The pictures the preview shows, each at its own size.
const Picture kTga = {"Beach.tga", 400, 200};   // wider than the box: scaled to its width
const Picture kJpeg = {"cave.jpg", 50, 80};     // smaller than the box: kept
const Picture kBmp = {"Dune.bmp", 120, 300};    // taller than the box: scaled to its height
const Picture kGif = {"forest.GIF", 64, 64};    // kept; an upper-case extension
const Picture kPng = {"glacier.png", 64, 64};   // a kind the preview does not show

}  // namespace
