// The GUI in the real program, drawn off-screen (VARNOTH_RENDER=egl) and read back: the stand-in
// root adds the GUI process as the application does, the test's window manager puts its quads into
// the GUI's batches, and the render system draws them through its render-client operation. The runs
// are on the frame-stepped clock, and each looks at a frame chosen by its number.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GUIRunTree.h"
#include "RunTree.h"
#include "ScreenChecks.h"

namespace {

using namespace LauncherTesting;
using namespace GUITesting;
using ::testing::Contains;

const Rgb kSolid = {0x33, 0x66, 0x99};

// A grob drawing through "soRepresentation" at (x, y), `width` x `height`; `look` goes inside its
// render object.
std::string RepresentationQuad(const char* name, int x, int y, int width, int height, const std::string& look) {
  return "<Grob name=\"" + std::string(name) + R"("><Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="p3Position" t="p3" v=")" + std::to_string(x) + " " + std::to_string(y) + R"( 0"/>
  <P n="fWidth" t="f" v=")" + std::to_string(width) + R"("/><P n="fHeight" t="f" v=")" + std::to_string(height) + R"("/>
  <Object n="soRepresentation" class="Wexel::CGUIRenderObject">)" + look + R"(</Object>
</Grob>
)";
}

const char kSolidLook[] = R"(<P n="p4Color" t="p4" v="0.2 0.4 0.6 1"/>)";

// Solid 0xFF336699 quads at 100..299 and 320..419 across, 100..199 down; the generated texels at
// 500..563 both ways from 100 through its active look; the alpha ramp over opaque blue at 100..355
// across, 300..363 down.
const std::string kQuads =
    RepresentationQuad("Solid", 100, 100, 200, 100, kSolidLook) +
    RepresentationQuad("SameColour", 320, 100, 100, 100, kSolidLook) + R"(
<Grob name="Texels"><Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="p3Position" t="p3" v="500 100 0"/>
  <P n="ControlSize.fHScale" t="f" v="64"/><P n="ControlSize.fVScale" t="f" v="64"/>
  <Object n="ControlForms.soRepresentationNormal" kind="527894" class="Voxadel::CQuadRepresentation">
    <Object n="soShader0" kind="702" v="Dat/Shaders/GUITexture.fx"><P n="bitmap" t="so" kind="701" v="Dat/GUI/Textures/TestTexels.tga"/></Object>
  </Object>
</Grob>
)" + RepresentationQuad("Background", 100, 300, 256, 64, R"(<P n="p4Color" t="p4" v="0 0 1 1"/>)") +
    RepresentationQuad("Ramp", 100, 300, 256, 64,
                       R"(<P n="bSolid" t="b" v="false"/><P n="bTransparency" t="b" v="true"/>
    <P n="soTexture" t="so" kind="701" v="Dat/GUI/Textures/TestAlphaRamp.tga"/>)");

class GUIRun : public ::testing::Test {
protected:
  GUIRun() : tree({"StandInRoot"}) { AddGUI(tree); }

  // Runs until a little after the screenshot at `frame`, kept as an artefact named `artefact`.
  LauncherRun Run(const std::string& files, int frame, const std::string& artefact) {
    shot = std::filesystem::path(ARTEFACT_DIR) / artefact;
    std::filesystem::remove(shot);
    std::map<std::string, std::string> environment = GUIStart(files);
    environment.merge(HeadlessShot(frame, shot));
    return tree.Start(environment);
  }

  CRunTree tree;
  std::filesystem::path shot;
};

// Inside each quad, at its corners, and just outside it.
const std::vector<Point> kDrawn = {
    {100, 100, kSolid},         {299, 199, kSolid},         {99, 100, kFrameColour},    {300, 150, kFrameColour},
    {150, 99, kFrameColour},    {150, 200, kFrameColour},   {320, 100, kSolid},         {419, 199, kSolid},
    {319, 150, kFrameColour},   {420, 150, kFrameColour},   {500, 100, {255, 0, 0}},    {531, 131, {255, 0, 0}},
    {532, 100, {0, 255, 0}},    {563, 131, {0, 255, 0}},    {500, 132, {0, 0, 255}},    {531, 163, {0, 0, 255}},
    {563, 163, kSolid},         {499, 100, kFrameColour},   {564, 163, kFrameColour},   {500, 99, kFrameColour},
    {563, 164, kFrameColour},   {99, 300, kFrameColour},    {356, 363, kFrameColour},   {100, 299, kFrameColour},
    {355, 364, kFrameColour},
};

// The ramp's column x has alpha x: red over blue blends to (x, 0, 255 - x); a clear texel is not drawn.
void ExpectRampOverBlue(const CScreenshot& frame) {
  for (int column : {0, 1, 64, 128, 200, 255}) {
    SCOPED_TRACE("ramp column " + std::to_string(column));
    const Rgb pixel = frame.At(100 + column, 330);
    EXPECT_NEAR(pixel[0], column, 1);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_NEAR(pixel[2], 255 - column, 1);
  }
}

}  // namespace

TEST_F(GUIRun, TheGUIProcessDrawsTheWindowManagersBatchesEveryFrame) {
  tree.WriteFile("Dat/Test/WindowManager.Grob.qxx", WindowManagerFile(kQuads));
  for (int frame : {3, 9}) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    LauncherRun run = Run("Dat/Test/WindowManager.Grob.qxx", frame, "GUIFrame" + std::to_string(frame) + ".png");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_THAT(run.log, Contains("GUI process added"));
    // Two solid quads of one colour share a batch; the texels, the blue and the ramp have one each.
    EXPECT_THAT(LinesStartingWith(run.log, "GUI batches"), ::testing::ElementsAre("GUI batches of 2 1 1 1"));
    CScreenshot picture(shot);
    ASSERT_EQ(picture.Width(), 1024);
    ExpectPixels(picture, kDrawn);
    ExpectRampOverBlue(picture);
  }
}

TEST_F(GUIRun, WithAnObjectThatIsNoWindowManagerPublishedNothingIsDrawnAndTheRunEndsWell) {
  tree.WriteFile("Dat/Test/NotAWindowManager.Grob.qxx", R"(<Grob class="StandIn::CNotAWindowManager"/>)");
  tree.WriteFile("Dat/Test/Quads.Grob.qxx", R"(<Grob class="Voxadel::CBaseGrobContainerVector"><Sub>)" + kQuads + "</Sub></Grob>");
  LauncherRun run = Run("Dat/Test/NotAWindowManager.Grob.qxx,Dat/Test/Quads.Grob.qxx", 3, "GUINoWindowManager.png");
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(run.log, Contains("GUI process added"));
  CScreenshot picture(shot);
  ASSERT_EQ(picture.Width(), 1024);
  for (const Point& p : kDrawn) EXPECT_EQ(picture.At(p.x, p.y), kFrameColour) << "at " << p.x << ", " << p.y;
  EXPECT_EQ(picture.At(100, 330), kFrameColour);
}
