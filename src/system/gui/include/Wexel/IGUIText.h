#pragma once
// A GUI text grob: one string drawn by a font object's text object from a CTextParams record in
// screen pixels.
#include "BaseObject.h"
#include "Render/IFont.h"

namespace Varnoth::Wexel {

class IGUIText : public ICommon {
public:
  static constexpr Long iid = 952576;

  // [4] Makes the font and the text object again from the active representation.
  virtual void Rebuild() = 0;
  // [5] The font of the active representation, no reference added; null before the first rebuild.
  virtual Render::IFont* GetFont() = 0;
  // [6] The layout handed to the text object; callers pass it to the font's measures unchanged.
  virtual Render::CTextParams* GetTextParams() = 0;

protected:
  ~IGUIText() = default;
};

}  // namespace Varnoth::Wexel
