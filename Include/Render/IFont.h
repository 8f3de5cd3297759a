#pragma once
// Text: the font system (resource system 800538) makes fonts, a font measures text and makes text
// objects, and a text object is a render client that draws the texts added to it since its last
// Clear. Text is 8-bit Windows-1252.
#include "BaseObject.h"

namespace Varnoth::Render {

// Where and how a text object lays out one text; also the box a font measures against.
// 48 bytes, little-endian, fields in this order.
//
// One layout serves drawing, HitTest and GetPositionAfter:
// - Lines: a line feed starts a new line when multiLine is 1 (else it is a character of no width).
//   With wordWrap 1 and a width, a line also breaks before the word that would cross the width;
//   the blanks before that word stay at the end of the broken line, outside its width. A word
//   wider than the box breaks before the first character that would cross it (a line holds one
//   character at least).
// - justify: the low two bits place each line across the width: 0 left, 1 centred, 2 right
//   (3 counts as 0); 4 centres the lines in the height, 8 puts the last line's bottom on the
//   box's bottom (4 wins over 8). A line's width for this ends before the blanks of a wrap.
//   Centring rounds toward zero.
// - A size of 0 has no limit in that direction: no wrap, no cut, and justification along it keeps
//   the left or the top.
// - Glyphs are cut at the edges of a box of non-zero size: no pixel is drawn outside it.
struct CTextParams {
  float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
  Long x = 0;  // left of the box on the screen, pixels; places the drawing only
  Long y = 0;  // top of the box, pixels; places the drawing only
  float z = 0.0f;
  Long width = 0;   // 0: no limit
  Long height = 0;  // 0: no limit
  // Lines lie lineSpacing × the font's line height apart, rounded to whole pixels; a spacing that
  // is not a positive number counts as 1.
  float lineSpacing = 1.0f;
  Long justify = 0;
  Byte multiLine = 0;
  Byte wordWrap = 0;
  Byte padding[2] = {0, 0};
};
static_assert(sizeof(CTextParams) == 48);

class ITextObject : public ICommon {
public:
  static constexpr Long iid = 704958;

  // Adds a text drawn at the placement until the next Clear.
  virtual void AddText(const char* text, const CTextParams* params) = 0;
  virtual void Clear() = 0;

protected:
  ~ITextObject() = default;
};

class IFont : public ICommon {
public:
  static constexpr Long iid = 704957;
  // What HitTest answers for a point outside every character.
  enum HitTestMiss : Long { eAboveText = -1, eBelowText = -2, eLeftOfLine = -3, eRightOfLine = -4 };

  // A new, empty text object drawing with this font; it answers IRenderSystemClient (52).
  virtual void CreateTextObject(AutoPtr<ITextObject>& out) = 0;
  // Pixels from one line's top to the next one's at that line spacing: the height of a caret.
  virtual ULong GetLineHeight(float lineSpacing) = 0;
  // The advance of the text on one line, pixels.
  virtual ULong GetTextWidth(const char* text) = 0;
  // The index of the character whose cell holds (x, y), pixels from the top left of the box that
  // `layout` describes (its x and y are not used); a miss is one of HitTestMiss: above the first
  // line, below the last, left or right of the line at that height.
  virtual Long HitTest(const char* text, const CTextParams* layout, Long x, Long y) = 0;
  // Where the caret stands after the first n characters, pixels from the top left of the box:
  // the top left of character n's cell, or the end of the text for n at or above its length.
  virtual void GetPositionAfter(const char* text, const CTextParams* layout, ULong n, Long& x, Long& y) = 0;

protected:
  ~IFont() = default;
};

// The font system also answers IRenderSystemClient (52) with the text renderer's client, which
// draws nothing: a text object draws its own glyphs where it stands in the draw order.
class IFontResourceSystem : public ICommon {
public:
  static constexpr Long iid = 333649;

  // The font of that face and height in pixels; the same request gives the same font object.
  // A face not installed is replaced by the closest one installed.
  virtual void CreateFont(AutoPtr<IFont>& out, const char* face, Long height, bool bold, bool italic, bool underline,
                          bool strikeOut, bool antialiased) = 0;

protected:
  ~IFontResourceSystem() = default;
};

}  // namespace Varnoth::Render
