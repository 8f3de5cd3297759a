// The font system: faces found among the program's own fonts, measurements that agree with the
// face's own metrics, hit tests and caret positions, and glyphs drawn where the metrics put them.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include "Render/IFont.h"
#include "Render/IScreenText.h"
#include "FontTestSupport.h"
#include "fonts/FaceLookup.h"
#include "fonts/FontSystem.h"
#include "fonts/TextObject.h"

using namespace RenderTesting;
using Render::CTextParams;
using Render::IFont;

namespace {

constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A face opened by FreeType itself, at a pixel height, as the reference for the measurements.
class ReferenceFace {
public:
  explicit ReferenceFace(int height) {
    FT_Init_FreeType(&m_library);
    FT_New_Face(m_library, kSans, 0, &m_face);
    // A width of 0 tells FreeType to use the same size as the height.
    FT_Set_Pixel_Sizes(m_face, 0, height);
  }
  // The face goes before its library, since closing the library frees the faces still open and
  // would leave m_face dangling.
  ~ReferenceFace() {
    FT_Done_Face(m_face);
    FT_Done_FreeType(m_library);
  }
  // FreeType gives these metrics in 64ths of a pixel. Adding 63 before the shift rounds up: 1216
  // gives 19, and 1217 gives 20.
  int LineHeight() const { return static_cast<int>((m_face->size->metrics.height + 63) >> 6); }
  int Ascent() const { return static_cast<int>((m_face->size->metrics.ascender + 63) >> 6); }
  int Advance(char32_t code) const {
    FT_Load_Char(m_face, code, FT_LOAD_DEFAULT);
    // Adding 32 rounds to the nearest pixel instead: 671 gives 10, and 672, which is 10.5 pixels,
    // gives 11.
    return static_cast<int>((m_face->glyph->advance.x + 32) >> 6);
  }
  // The glyph's bitmap box relative to the line's top left: left, top, width, height.
  std::array<int, 4> Box(char32_t code) const {
    FT_Load_Char(m_face, code, FT_LOAD_RENDER);
    // The slot belongs to the face and is overwritten by the next FT_Load_Char, so its numbers are
    // copied out before returning.
    const FT_GlyphSlot slot = m_face->glyph;
    // bitmap_top counts upwards from the baseline, while the box counts downwards from the top of
    // the line. With an ascent of 23 and a bitmap_top of 18, the box starts 5 rows down.
    return {slot->bitmap_left, Ascent() - slot->bitmap_top, static_cast<int>(slot->bitmap.width),
            static_cast<int>(slot->bitmap.rows)};
  }

private:
  FT_Library m_library = nullptr;
  FT_Face m_face = nullptr;
};

class FontSystemTest : public FontTest {
protected:
  void SetUp() override {
    FontTest::SetUp();
    // The pixel loops and the expected positions in the tests below count on this frame of 96 by
    // 64.
    StartFonts(96, 64);
  }
};

}  // namespace

TEST_F(FontSystemTest, AMissingFaceFallsBackToDejaVuAndTheSameRequestGivesTheSameFont) {
  Render::CFaceFile tahoma = Render::FindFaceFile("Tahoma", false, false);
  EXPECT_TRUE(tahoma.substituted);
  EXPECT_EQ(tahoma.family, "DejaVu Sans");
  EXPECT_FALSE(Render::FindFaceFile("DejaVu Sans", false, false).substituted);
  EXPECT_NE(Render::FindFaceFile("DejaVu Sans", true, false).path, tahoma.path) << "bold has a face of its own";

  AutoPtr<IFont> font = Font("Tahoma", 12);
  ASSERT_NE(font, nullptr);
  // Names are matched without regard to case, and an equal request returns the same object; a
  // change of height or antialiasing makes it another font.
  EXPECT_EQ(Font("tahoma", 12), font);
  EXPECT_NE(Font("Tahoma", 13), font);
  EXPECT_NE(Font("Tahoma", 12, false), font);
}

TEST_F(FontSystemTest, LineHeightAndWidthsAreTheFacesOwnMetrics) {
  struct Case {
    int height;
    const char* text;
    std::u32string codes;  // the same text in Unicode
  };
  // The last row holds bytes above 127, which must be read as Windows-1252: 0x80 is the euro sign,
  // and 0x93 and 0x94 are the curly quotes.
  const Case cases[] = {
      {8, "PROFILER STATS", U"PROFILER STATS"},
      {16, "Mirevo++ 3.14", U"Mirevo++ 3.14"},
      {24, "\x80 caf\xE9 \x93quoted\x94", U"\u20AC caf\u00E9 \u201Cquoted\u201D"},  // Windows-1252 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ReferenceFace reference(c.height);
    AutoPtr<IFont> font = Font("DejaVu Sans", c.height);
    EXPECT_EQ(font->GetLineHeight(1.0f), static_cast<ULong>(reference.LineHeight()));
    int width = 0;
    // Each advance is rounded before it is added, so the expected width is a sum of whole pixels
    // without kerning.
    for (char32_t code : c.codes) width += reference.Advance(code);
    EXPECT_EQ(font->GetTextWidth(c.text), static_cast<ULong>(width));
    EXPECT_EQ(font->GetTextWidth(""), 0u);
  }
}

TEST_F(FontSystemTest, HitTestAndCaretPositionsFollowTheCellsRelativeToTheBox) {
  AutoPtr<IFont> font = Font("DejaVu Sans", 16);
  ReferenceFace reference(16);
  const int line = reference.LineHeight();
  const int wA = reference.Advance('A'), wB = reference.Advance('B'), wC = reference.Advance('C');
  CTextParams box;
  // The box's place on the screen moves the drawing only: measures are from its top left.
  box.x = 20;
  box.y = 30;
  box.multiLine = 1;
  const char* text = "AB\nC";

  struct Caret {
    ULong n;
    Long x, y;
  };
  // Position 3 is after the line feed, so the caret stands at the start of the second line.
  // Position 99 is past the end of the text and gives the same place as 4, after the C.
  for (const Caret& c : {Caret{0, 0, 0}, Caret{1, wA, 0}, Caret{2, wA + wB, 0}, Caret{3, 0, line}, Caret{4, wC, line},
                         Caret{99, wC, line}}) {
    // Starting from -1 makes a call that writes nothing fail, even where 0 is expected.
    Long x = -1, y = -1;
    font->GetPositionAfter(text, &box, c.n, x, y);
    EXPECT_EQ(x, c.x) << "after " << c.n;
    EXPECT_EQ(y, c.y) << "after " << c.n;
  }

  struct Hit {
    Long x, y, expected;
  };
  // A cell includes its left edge and excludes its right one: x = wA - 1 still hits A, and x = wA
  // hits B. C has index 3 because the line feed takes index 2. The text is two lines high, so y =
  // 2 * line is the first row below it.
  for (const Hit& h : {Hit{0, 0, 0}, Hit{wA - 1, line - 1, 0}, Hit{wA, 0, 1}, Hit{wC - 1, line, 3},
                       Hit{0, -1, IFont::eAboveText}, Hit{0, 2 * line, IFont::eBelowText}, Hit{-1, 0, IFont::eLeftOfLine},
                       Hit{wA + wB, 0, IFont::eRightOfLine}, Hit{wC, line, IFont::eRightOfLine}}) {
    EXPECT_EQ(font->HitTest(text, &box, h.x, h.y), h.expected) << "at " << h.x << ", " << h.y;
  }
  // On one line a line feed is a character like any other (of no width).
  box.multiLine = 0;
  // The line feed has no width, so C begins right after B, at wA + wB, and is the character hit.
  EXPECT_EQ(font->HitTest(text, &box, wA + wB, 0), 3);
}

TEST_F(FontSystemTest, GlyphPixelsLandInsideTheBoxTheMetricsGive) {
  for (bool antialiased : {true, false}) {
    SCOPED_TRACE(antialiased ? "antialiased" : "monochrome");
    AutoPtr<IFont> font = Font("DejaVu Sans", 24, antialiased);
    AutoPtr<Render::ITextObject> text;
    font->CreateTextObject(text);
    CTextParams place;
    place.x = 30;
    place.y = 12;
    // With green and blue at 0, the glyph can light only the red channel, which the loop below
    // checks at every lit pixel.
    place.green = place.blue = 0.0f;  // red
    text->AddText("H", &place);
    ClearTo({0, 0, 0, 1});
    render->RenderClient(AutoPtr<Render::IRenderSystemClient>(text), nullptr, 0);
    CFrameImage frame = Frame();

    std::array<int, 4> box = ReferenceFace(24).Box('H');
    // right and bottom are exclusive, one past the last column and row of the glyph.
    int left = place.x + box[0], top = place.y + box[1], right = left + box[2], bottom = top + box[3];
    int lit = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 96; ++x) {
        Rgb pixel = At(frame, x, y);
        if (pixel == Rgb{0, 0, 0}) continue;
        ++lit;
        EXPECT_TRUE(x >= left && x < right && y >= top && y < bottom) << "lit at " << x << ", " << y;
        EXPECT_EQ(pixel.g + pixel.b, 0) << "at " << x << ", " << y;
      }
    // The two stems of the H run the whole box's height.
    EXPECT_GT(lit, 2 * box[3]);
    // One pixel in from the left and a quarter of the way down lies inside the left stem, above
    // the crossbar, so it must be fully covered.
    EXPECT_EQ(At(frame, left + 1, top + box[3] / 4), (Rgb{255, 0, 0}));

    // The same pixel is read again after clearing, so its being black shows that the text object
    // itself was emptied.
    text->Clear();
    ClearTo({0, 0, 0, 1});
    render->RenderClient(AutoPtr<Render::IRenderSystemClient>(text), nullptr, 0);
    EXPECT_EQ(At(Frame(), left + 1, top + box[3] / 4), (Rgb{0, 0, 0})) << "cleared";
  }
}

TEST_F(FontSystemTest, ScreenTextDrawsItsLinesAtFractionsOfTheFrameUntilCleared) {
  AutoPtr<ICommon> made = kernel.CreateObject(50000);
  AutoPtr<Kelm::IScreenText> screen(made);
  ASSERT_NE(screen, nullptr);
  // On this frame the fractions come to x = 0.5 * 96 = 48 and y = 0.25 * 64 = 16, which the bounds
  // below use. The colour is opaque green.
  screen->AddLine(0.5f, 0.25f, 0xFF00FF00, "I");
  ClearTo({0, 0, 0, 1});
  // Present alone has to bring up the text; the test never passes the screen text to RenderClient.
  render->Present();
  CFrameImage frame = Frame();
  int lit = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      Rgb pixel = At(frame, x, y);
      if (pixel == Rgb{0, 0, 0}) continue;
      ++lit;
      EXPECT_GE(x, 48);
      EXPECT_GE(y, 16);
      EXPECT_LT(y, 16 + 20);
      EXPECT_EQ(pixel.r + pixel.b, 0);
    }
  EXPECT_GT(lit, 5);

  screen->Clear();
  ClearTo({0, 0, 0, 1});
  render->Present();
  frame = Frame();
  // ASSERT stops at the first lit pixel, where EXPECT could report up to 6144 of them.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) ASSERT_EQ(At(frame, x, y), (Rgb{0, 0, 0}));
}

TEST_F(FontSystemTest, TheFontSystemAnswersTheTextRenderersClientWhichLeavesTheFrameAsTheTextsDrewIt) {
  Kelm::IResourceSystem* system = manager->GetResourceSystem(Render::CFontSystem::implID);
  auto* client = static_cast<Render::IRenderSystemClient*>(system->GetInterface(Render::IRenderSystemClient::iid));
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client, system->GetInterface(Render::IRenderSystemClient::iid)) << "one client for every frame";
  EXPECT_EQ(client->GetMaterial(), nullptr);
  EXPECT_EQ(client->GetNumSubObjects(nullptr), 0u);

  AutoPtr<Render::ITextObject> text;
  Font("DejaVu Sans", 24)->CreateTextObject(text);
  CTextParams place;
  place.x = 30;
  place.y = 12;
  text->AddText("Hi", &place);
  CFrameImage textAlone = Draw(*text);
  // The frame isn't cleared after Draw, so the client is drawn over the text, and the bytes must
  // come out unchanged.
  render->RenderClient(client, nullptr, 0);
  CFrameImage withClient = Frame();
  EXPECT_EQ(withClient.rgba, textAlone.rgba);
  int lit = 0;
  for (int y = 0; y < textAlone.height; ++y)
    for (int x = 0; x < textAlone.width; ++x) lit += At(textAlone, x, y) != Rgb{0, 0, 0} ? 1 : 0;
  // Without this check, two black frames would also compare as equal.
  EXPECT_GT(lit, 20) << "the text shows";
}
