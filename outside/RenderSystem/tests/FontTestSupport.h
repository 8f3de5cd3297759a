#pragma once
// What the font tests share: the render system started with fontconfig seeing only the DejaVu
// folder, so that faces and layouts do not depend on what else the machine has installed.
#include "Render/IFont.h"
#include "RenderTestSupport.h"

namespace RenderTesting {

class FontTest : public RenderTest {
protected:
  void SetUp() override;
  // Starts the render system on a frame of that size and finds the font system.
  void StartFonts(int frameWidth, int frameHeight);
  AutoPtr<Render::IFont> Font(const char* face, Long height, bool antialiased = true);
  // Draws the text object alone on black and reads the frame back.
  CFrameImage Draw(Render::ITextObject& text);

  static constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu";
  Render::IFontResourceSystem* fonts = nullptr;
};

}  // namespace RenderTesting
