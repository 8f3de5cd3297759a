// Text laid out in its box, drawn and measured from one table: justification, line feeds, word
// wrap, the cut at the box's edges, hit tests and caret positions relative to the box, and the line
// step, each checked in the font's answers and in the pixels drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "frame/PngFile.h"

using namespace RenderTesting;
using Render::CTextParams;
using Render::IFont;

namespace {

constexpr int kFrameWidth = 320, kFrameHeight = 200;
constexpr Long kBoxX = 40, kBoxY = 30;  // room around the box to see that nothing is drawn there
constexpr Long kFontHeight = 16;
enum : Long { eLeft = 0, eCentred = 1, eRight = 2, eCentredVertically = 4, eBottom = 8 };

// The box is measured in the face being tested, so that one table serves both faces.
struct LayoutCase {
  const char* name;
  const char* text;
  Long justify = eLeft;
  bool multiLine = false;
  bool wordWrap = false;
  const char* widthOf = nullptr;  // the box is as wide as this text plus widthExtra; none: width 0
  int widthExtra = 0;
  float heightInLines = 0;  // the box is this many line steps (whole pixels) plus heightExtra; 0: height 0
  int heightExtra = 0;
  float spacing = 1.0f;
  std::vector<std::string> lines;  // in text order; a wrapped line keeps the blanks it broke at
  bool cut = false;                // some of the text lies outside the box
};

// Letters of one column each, apart from their neighbours, and no taller one than 'H'.
const LayoutCase kCases[] = {
    {"left", "Hun nun", eLeft, false, false, "Hun nun Hun", 0, 3, 0, 1.0f, {"Hun nun"}},
    {"centred", "Hun nun", eCentred, false, false, "Hun nun Hun", 1, 3, 0, 1.0f, {"Hun nun"}},
    {"right", "Hun nun", eRight, false, false, "Hun nun Hun", 0, 3, 0, 1.0f, {"Hun nun"}},
    {"centred vertically", "Hun nun", eCentredVertically, false, false, "Hun nun Hun", 0, 3, 1, 1.0f, {"Hun nun"}},
    {"centred both ways", "Hun nun", eCentred | eCentredVertically, false, false, "Hun nun Hun", 0, 2, 0, 1.0f, {"Hun nun"}},
    {"bottom right", "Hun\nnun", eRight | eBottom, true, false, "Hun nun Hun", 0, 4, 3, 1.0f, {"Hun\n", "nun"}},
    {"line feeds centred, no height keeps the top", "Hun\nHu\nHun nun", eCentred | eBottom, true, false, "Hun nun", 9, 0,
     0, 1.5f, {"Hun\n", "Hu\n", "Hun nun"}},
    {"no size keeps the left and the top", "Hun\nHun\nHun", eRight | eCentredVertically, true, false, nullptr, 0, 0, 0,
     1.0f, {"Hun\n", "Hun\n", "Hun"}},
    {"a last line feed opens an empty line", "Hun\n", eCentred, true, false, "Hun", 20, 3, 0, 1.0f, {"Hun\n", ""}},
    {"a line feed on one line is a character", "Hun\nnu", eLeft, false, false, "Hun nun Hun", 0, 2, 0, 1.0f,
     {"Hun\nnu"}},
    {"wrap at blanks, right", "Hun nun Hun nu", eRight, false, true, "Hun nun", 3, 3, 0, 1.0f, {"Hun nun ", "Hun nu"}},
    {"wrap at a run of blanks, centred", "Hun   nun Hu", eCentred, false, true, "Hun nun", 0, 3, 0, 1.0f,
     {"Hun   ", "nun Hu"}},
    {"wrap breaks a word wider than the box", "nnnnnnnnnn nu", eLeft, false, true, "nnnn", 1, 5, 0, 1.0f,
     {"nnnn", "nnnn", "nn ", "nu"}},
    {"no width, no wrap", "Hun nun Hun", eLeft, false, true, nullptr, 0, 2, 0, 1.0f, {"Hun nun Hun"}},
    {"cut at the right and the bottom", "HunHunHun\nHun\nHun", eLeft, true, false, "HunH", 3, 2, -5, 1.0f,
     {"HunHunHun\n", "Hun\n", "Hun"}, true},
    {"cut at the left, the right and the top", "HunnunHunnun", eCentred | eBottom, false, false, "Hun", 0, 0.5f, 0, 1.0f,
     {"HunnunHunnun"}, true},
};

// Where the table says a line lies, from the font's widths alone.
struct ExpectedLine {
  std::string text;
  std::size_t first = 0;  // its first character's index in the whole text
  int left = 0;
  int top = 0;
  int width = 0;      // what it is justified by
  int fullWidth = 0;  // with the blanks a wrap leaves
};

bool IsLit(const CFrameImage& frame, int x, int y) { return At(frame, x, y) != Rgb{0, 0, 0}; }
bool IsVisible(char c) { return c != ' ' && c != '\n'; }

class TextLayoutTest : public FontTest {
protected:
  void SetUp() override {
    FontTest::SetUp();
    StartFonts(kFrameWidth, kFrameHeight);
  }

  int Width(const std::string& text) { return static_cast<int>(font->GetTextWidth(text.c_str())); }

  CTextParams ParamsOf(const LayoutCase& c) {
    CTextParams params;
    params.x = kBoxX;
    params.y = kBoxY;
    params.width = c.widthOf != nullptr ? Width(c.widthOf) + c.widthExtra : 0;
    params.lineSpacing = c.spacing;
    step = static_cast<int>(font->GetLineHeight(c.spacing));
    params.height = c.heightInLines > 0 ? static_cast<Long>(c.heightInLines * static_cast<float>(step)) + c.heightExtra : 0;
    params.justify = c.justify;
    params.multiLine = c.multiLine ? 1 : 0;
    params.wordWrap = c.wordWrap ? 1 : 0;
    return params;
  }

  std::vector<ExpectedLine> Expect(const LayoutCase& c, const CTextParams& params) {
    std::vector<ExpectedLine> lines;
    int count = static_cast<int>(c.lines.size());
    int top = 0;
    if (params.height > 0 && (c.justify & eCentredVertically) != 0) top = (params.height - count * step) / 2;
    else if (params.height > 0 && (c.justify & eBottom) != 0) top = params.height - count * step;
    std::size_t first = 0;
    for (int k = 0; k < count; ++k) {
      std::string text = c.lines[k];
      // A wrap's blanks are not part of the width the line is justified by.
      bool wrapped = k + 1 < count && (text.empty() || text.back() != '\n');
      std::string justified = wrapped ? text.substr(0, text.find_last_not_of(' ') + 1) : text;
      int width = Width(justified), left = 0;
      if (params.width > 0 && (c.justify & 3) == eCentred) left = (params.width - width) / 2;
      else if (params.width > 0 && (c.justify & 3) == eRight) left = params.width - width;
      lines.push_back({text, first, left, top + k * step, width, Width(text)});
      first += text.size();
    }
    EXPECT_EQ(first, std::string(c.text).size()) << "the table's lines make up the text";
    return lines;
  }

  void CheckCarets(const char* text, const CTextParams& params, const std::vector<ExpectedLine>& lines) {
    for (const ExpectedLine& line : lines)
      for (std::size_t i = 0; i < line.text.size(); ++i) {
        Long x = -1, y = -1;
        font->GetPositionAfter(text, &params, static_cast<ULong>(line.first + i), x, y);
        EXPECT_EQ(x, line.left + Width(line.text.substr(0, i))) << "after " << line.first + i;
        EXPECT_EQ(y, line.top) << "after " << line.first + i;
      }
    // After the last character, and after more characters than the text has.
    const ExpectedLine& last = lines.back();
    auto length = static_cast<ULong>(std::string(text).size());
    for (ULong n : {length, length + 1, length + 50}) {
      Long x = -1, y = -1;
      font->GetPositionAfter(text, &params, n, x, y);
      EXPECT_EQ(x, last.left + last.fullWidth) << "after " << n;
      EXPECT_EQ(y, last.top) << "after " << n;
    }
  }

  void CheckHits(const char* text, const CTextParams& params, const std::vector<ExpectedLine>& lines) {
    auto length = static_cast<ULong>(std::string(text).size());
    for (ULong n = 0; n < length; ++n) {
      int advance = Width(std::string(1, text[n]));
      if (advance == 0) continue;  // a line feed has no cell to hit
      Long x = -1, y = -1;
      font->GetPositionAfter(text, &params, n, x, y);
      EXPECT_EQ(font->HitTest(text, &params, x, y), static_cast<Long>(n)) << "at the position after " << n;
      EXPECT_EQ(font->HitTest(text, &params, x + advance - 1, y + step - 1), static_cast<Long>(n)) << "in cell " << n;
    }
    const ExpectedLine& first = lines.front();
    const ExpectedLine& last = lines.back();
    EXPECT_EQ(font->HitTest(text, &params, first.left, first.top - 1), IFont::eAboveText);
    EXPECT_EQ(font->HitTest(text, &params, last.left, last.top + step), IFont::eBelowText);
    for (const ExpectedLine& line : lines) {
      EXPECT_EQ(font->HitTest(text, &params, line.left - 1, line.top), IFont::eLeftOfLine) << "line at " << line.top;
      EXPECT_EQ(font->HitTest(text, &params, line.left + line.fullWidth, line.top + step - 1), IFont::eRightOfLine)
          << "line at " << line.top;
    }
  }

  CFrameImage DrawText(const char* text, const CTextParams& params) {
    AutoPtr<Render::ITextObject> object;
    font->CreateTextObject(object);
    object->AddText(text, &params);
    return Draw(*object);
  }

  // Each line drawn alone where the layout puts it, with no box: what the box may only cut.
  CFrameImage DrawUncut(const std::vector<ExpectedLine>& lines) {
    AutoPtr<Render::ITextObject> object;
    font->CreateTextObject(object);
    for (const ExpectedLine& line : lines) {
      CTextParams params;
      params.x = kBoxX + line.left;
      params.y = kBoxY + line.top;
      object->AddText(line.text.c_str(), &params);  // on one line: a line feed draws nothing
    }
    return Draw(*object);
  }

  bool InBox(const CTextParams& params, int x, int y) {
    bool across = params.width == 0 || (x >= params.x && x < params.x + params.width);
    bool down = params.height == 0 || (y >= params.y && y < params.y + params.height);
    return across && down;
  }

  // Inside the box the drawing is the uncut one; outside it nothing is lit.
  void CheckCut(const CFrameImage& drawn, const CFrameImage& uncut, const CTextParams& params, bool cut) {
    int outsideUncut = 0, wrong = 0;
    for (int y = 0; y < drawn.height; ++y)
      for (int x = 0; x < drawn.width; ++x) {
        bool inside = InBox(params, x, y);
        if (!inside && IsLit(uncut, x, y)) ++outsideUncut;
        Rgb expected = inside ? At(uncut, x, y) : Rgb{0, 0, 0};
        if (At(drawn, x, y) != expected && ++wrong <= 5) ADD_FAILURE() << "at " << x << ", " << y << ": " << At(drawn, x, y);
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(outsideUncut > 0, cut) << "the table says whether the text reaches outside the box";
  }

  // The lit columns of a line's band, as runs from first to last column.
  std::vector<std::pair<int, int>> ColumnRuns(const CFrameImage& frame, int bandTop) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < frame.width; ++x) {
      bool lit = false;
      for (int y = std::max(0, bandTop); y < std::min(frame.height, bandTop + step) && !lit; ++y) lit = IsLit(frame, x, y);
      if (!lit) continue;
      if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
      else runs.push_back({x, x});
    }
    return runs;
  }

  bool WhollyInBox(const CTextParams& params, const ExpectedLine& line) {
    bool across = params.width == 0 || (line.left >= 0 && line.left + line.width <= params.width);
    bool down = params.height == 0 || (line.top >= 0 && line.top + step <= params.height);
    return across && down;
  }

  // Every glyph is one run of lit columns: the caret after n stands after glyph n−1's last lit
  // column and at or before glyph n's first.
  void CheckCaretsBetweenGlyphs(const CFrameImage& drawn, const char* text, const CTextParams& params,
                                const std::vector<ExpectedLine>& lines) {
    for (const ExpectedLine& line : lines) {
      if (!WhollyInBox(params, line)) continue;
      SCOPED_TRACE("line \"" + line.text + "\"");
      std::vector<std::pair<int, int>> runs = ColumnRuns(drawn, kBoxY + line.top);
      std::vector<std::size_t> glyphs;
      for (std::size_t i = 0; i < line.text.size(); ++i)
        if (IsVisible(line.text[i])) glyphs.push_back(line.first + i);
      ASSERT_EQ(runs.size(), glyphs.size());
      for (std::size_t g = 0; g < glyphs.size(); ++g) {
        Long before = 0, y = 0;
        font->GetPositionAfter(text, &params, static_cast<ULong>(glyphs[g]), before, y);
        // The end of its cell: after the last glyph of a line the caret stands on the next line.
        Long after = before + Width(std::string(1, text[glyphs[g]]));
        if (g > 0) {
          EXPECT_LT(runs[g - 1].second, kBoxX + before) << "glyph " << glyphs[g];
        }
        EXPECT_LE(kBoxX + before, runs[g].first) << "glyph " << glyphs[g];
        EXPECT_LT(runs[g].second, kBoxX + after) << "glyph " << glyphs[g];
      }
    }
  }

  int FirstLitRow(const CFrameImage& frame, int bandTop) {
    for (int y = std::max(0, bandTop); y < std::min(frame.height, bandTop + step); ++y)
      for (int x = 0; x < frame.width; ++x)
        if (IsLit(frame, x, y)) return y;
    return -1;
  }

  // Lines whose tallest letters are alike have their first lit rows one line step apart.
  void CheckDrawnLineStep(const CFrameImage& drawn, const CTextParams& params, const std::vector<ExpectedLine>& lines) {
    for (std::size_t k = 1; k < lines.size(); ++k) {
      const ExpectedLine& above = lines[k - 1];
      const ExpectedLine& below = lines[k];
      bool alike = (above.text.find('H') != std::string::npos) == (below.text.find('H') != std::string::npos);
      if (!alike || below.text.empty() || !WhollyInBox(params, above) || !WhollyInBox(params, below)) continue;
      EXPECT_EQ(FirstLitRow(drawn, kBoxY + below.top) - FirstLitRow(drawn, kBoxY + above.top), step)
          << "lines " << k - 1 << " and " << k;
    }
  }

  AutoPtr<IFont> font;
  int step = 0;
};

// The table's drawings in rows, each with the box's edges marked just outside it in blue, for a
// person to look at.
class ContactSheet {
public:
  explicit ContactSheet(int tiles) {
    m_sheet.width = kColumns * kFrameWidth;
    m_sheet.height = (tiles + kColumns - 1) / kColumns * kFrameHeight;
    m_sheet.rgba.assign(static_cast<std::size_t>(m_sheet.width) * m_sheet.height * 4, 0);
  }

  void Add(const CFrameImage& frame, const CTextParams& box) {
    int left = m_count % kColumns * kFrameWidth, top = m_count / kColumns * kFrameHeight;
    ++m_count;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) Put(left + x, top + y, frame.Pixel(x, y));
    const std::uint8_t blue[] = {40, 40, 200, 255};
    for (int y = 0; y < kFrameHeight; ++y)
      for (int x = 0; x < kFrameWidth; ++x) {
        bool acrossEdge = box.width > 0 && (x == box.x - 1 || x == box.x + box.width);
        bool downEdge = box.height > 0 && (y == box.y - 1 || y == box.y + box.height);
        if (acrossEdge || downEdge) Put(left + x, top + y, blue);
      }
  }

  bool Save(const std::string& path, std::string& why) const { return Render::WritePng(path, m_sheet, why); }

private:
  static constexpr int kColumns = 4;
  void Put(int x, int y, const std::uint8_t* rgba) {
    std::copy(rgba, rgba + 4, &m_sheet.rgba[(static_cast<std::size_t>(y) * m_sheet.width + x) * 4]);
  }
  CFrameImage m_sheet;
  int m_count = 0;
};

}  // namespace

TEST_F(TextLayoutTest, OneLayoutPlacesMeasuresAndDrawsTheTextInItsBox) {
  std::filesystem::create_directories("output");
  for (const char* face : {"DejaVu Sans", "DejaVu Sans Mono"}) {
    font = Font(face, kFontHeight);
    ContactSheet sheet(static_cast<int>(std::size(kCases)));
    for (const LayoutCase& c : kCases) {
      SCOPED_TRACE(std::string(face) + ": " + c.name);
      CTextParams params = ParamsOf(c);
      std::vector<ExpectedLine> lines = Expect(c, params);
      CheckCarets(c.text, params, lines);
      CheckHits(c.text, params, lines);

      CFrameImage drawn = DrawText(c.text, params);
      CheckCut(drawn, DrawUncut(lines), params, c.cut);
      CheckCaretsBetweenGlyphs(drawn, c.text, params, lines);
      CheckDrawnLineStep(drawn, params, lines);
      sheet.Add(drawn, params);
    }
    std::string why;
    EXPECT_TRUE(sheet.Save(std::string("output/TextLayout ") + face + ".png", why)) << why;
  }
}

TEST_F(TextLayoutTest, ASpacingThatIsNotAPositiveNumberCountsAsOne) {
  font = Font("DejaVu Sans", kFontHeight);
  const Long line = static_cast<Long>(font->GetLineHeight(1.0f));
  for (float spacing : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(spacing);
    EXPECT_EQ(font->GetLineHeight(spacing), static_cast<ULong>(line));
    CTextParams params;
    params.multiLine = 1;
    params.lineSpacing = spacing;
    EXPECT_EQ(font->HitTest("A\nB", &params, 0, line), 2);
    Long x = -1, y = -1;
    font->GetPositionAfter("A\nB", &params, 2, x, y);
    EXPECT_EQ(y, line);
  }
}
