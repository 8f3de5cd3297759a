// VARNOTH_SCREENSHOT=frame:path saves the frame presented as that number, as the screen shows it.
#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "frame/ScreenshotRequest.h"

using namespace RenderTesting;

namespace {

// The PNG's size and its RGBA bytes, top row first; empty when it cannot be read.
CFrameImage ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  CFrameImage frame;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return frame;
  image.format = PNG_FORMAT_RGBA;
  frame.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, frame.rgba.data(), 0, nullptr)) return CFrameImage();
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  return frame;
}

}  // namespace

TEST(ScreenshotRequestTest, FrameColonPathOrAClearError) {
  using Varnoth::Render::ParseScreenshotRequest;
  EXPECT_FALSE(ParseScreenshotRequest(nullptr).has_value());
  EXPECT_FALSE(ParseScreenshotRequest("").has_value());
  auto request = ParseScreenshotRequest("3:/tmp/a:b.png");
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->frame, 3);
  EXPECT_EQ(request->path, "/tmp/a:b.png");
  for (const char* bad : {"shot.png", "0:a.png", "-2:a.png", "x:a.png", "2:", ":a.png", "2x:a.png"})
    EXPECT_NE(ErrorOf([&] { ParseScreenshotRequest(bad); }).find("is not frame:path"), std::string::npos) << bad;
}

class ScreenshotTest : public RenderTest {
protected:
  void TearDown() override {
    unsetenv("VARNOTH_SCREENSHOT");
    RenderTest::TearDown();
  }
};

TEST_F(ScreenshotTest, TheNamedFrameIsSavedWithTheTopRowFirst) {
  std::string path = FolderPath("shot.png");
  setenv("VARNOTH_SCREENSHOT", ("2:" + path).c_str(), 1);
  Config().AddPropertyInt32("RenderSystem.iWidth", 40);
  Config().AddPropertyInt32("RenderSystem.iHeight", 30);
  StartRenderSystem();
  const Math::CPoint4f red{1, 0, 0, 1};
  ClearTo(red);
  render->Present();
  EXPECT_FALSE(std::filesystem::exists(path));
  // Frame 2: green, with a blue top row.
  ClearTo({0, 1, 0, 1});
  auto client = AutoPtr<CQuadClient>(new CQuadClient(*render, 20));
  client->Release();
  WriteFile("Plain.fx", "technique T { pass p { CullMode = None; ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse; } }");
  client->SetMaterial(LoadMaterial("Plain.fx"));
  client->AddColourQuad(-0.5f, -0.5f, 39.5f, 0.5f, 0xFF0000FF);
  render->RenderClient(client, nullptr, 1);
  render->Present();
  CFrameImage saved = ReadPng(path);
  ASSERT_EQ(saved.width, 40);
  ASSERT_EQ(saved.height, 30);
  EXPECT_EQ(At(saved, 5, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(saved, 5, 1), (Rgb{0, 255, 0}));
  EXPECT_EQ(saved.rgba, Frame().rgba);
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenIsAnError) {
  setenv("VARNOTH_SCREENSHOT", "1:/nonexistent-folder/shot.png", 1);
  StartRenderSystem();
  EXPECT_NE(ErrorOf([&] { render->Present(); }).find("The screenshot cannot be saved: /nonexistent-folder/shot.png"), std::string::npos);
}
