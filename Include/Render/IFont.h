#pragma once
// Text: the font system (resource system 800538) makes fonts, a font measures text and makes text
// objects, and a text object is a render client that draws the texts added to it since its last
// Clear. Text is 8-bit Windows-1252.
#include "BaseObject.h"

namespace Varnoth::Render {

// Where and how a text object lays out one text; also the box a font measures against.
// 48 bytes, little-endian, fields in this order.
struct CTextParams {
  float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
  Long x = 0;  // left of the box, pixels
  Long y = 0;  // top of the box (top of the first line), pixels
  float z = 0.0f;
  Long width = 0;   // 0: no limit
  Long height = 0;  // 0: no limit
  float lineSpacing = 1.0f;  // lines lie lineSpacing × the font's line height apart
  Long justify = 0;          // kept for callers that align; texts are laid out from the left
  Byte multiLine = 0;       // 1: a line feed starts a new line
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
  // Pixels from one line's top to the next one's.
  virtual ULong GetLineHeight() = 0;
  // The advance of the text on one line, pixels.
  virtual ULong GetTextWidth(const char* text) = 0;
  // The index of the character whose cell holds (x, y), laid out as `layout` says; a miss is
  // one of HitTestMiss.
  virtual Long HitTest(const char* text, const CTextParams* layout, Long x, Long y) = 0;
  // Where the caret stands after the first n characters: the top left of the next cell.
  virtual void GetPositionAfter(const char* text, const CTextParams* layout, ULong n, Long& x, Long& y) = 0;

protected:
  ~IFont() = default;
};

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
