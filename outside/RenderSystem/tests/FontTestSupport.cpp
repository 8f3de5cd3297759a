/*
 * Gives fontconfig a configuration of its own, then starts the render system and hands out fonts
 * and drawn frames. SetUp has to run before StartFonts, which fills the fonts pointer that Font
 * calls through; Draw needs the renderer StartFonts starts.
 */
#include "FontTestSupport.h"

#include <cstdlib>

#include "fonts/FontSystem.h"

namespace RenderTesting {

void FontTest::SetUp() {
  RenderTest::SetUp();
  WriteFile("fonts.conf", std::string("<?xml version=\"1.0\"?><fontconfig><dir>") + kDejaVu + "</dir><cachedir>" +
                              FolderPath("fontcache") + "</cachedir></fontconfig>");
  // The 1 overwrites a value inherited from the environment, which would otherwise bring in other
  // fonts.
  setenv("FONTCONFIG_FILE", FolderPath("fonts.conf").c_str(), 1);
}

void FontTest::StartFonts(int frameWidth, int frameHeight) {
  StartRenderSystem(frameWidth, frameHeight);
  CopyData("Dat/Shaders/Text.fx");
  fonts = static_cast<Render::IFontResourceSystem*>(
      manager->GetResourceSystem(Render::CFontSystem::implID)->GetInterface(Render::IFontResourceSystem::iid));
  ASSERT_NE(fonts, nullptr);
}

AutoPtr<Render::IFont> FontTest::Font(const char* face, Long height, bool antialiased) {
  AutoPtr<Render::IFont> font;
  fonts->CreateFont(font, face, height, false, false, false, false, antialiased);
  return font;
}

CFrameImage FontTest::Draw(Render::ITextObject& text) {
  ClearTo({0, 0, 0, 1});
  render->RenderClient(AutoPtr<Render::IRenderSystemClient>(AutoPtr<Render::ITextObject>(&text)), nullptr, 0);
  return Frame();
}

}  // namespace RenderTesting
