#pragma once
// The font object a text grob hosts ("TextForms.<R>.soFont"): the face "<prefix>.sName" and the
// height in pixels "<prefix>.iHeight" it adds under its prefix name a font of the render system's
// font system (800538). It answers the same id as the render system's font (Render::IFont), which
// is another interface: a text grob asks the font object for 704957, never a font.
#include "BaseObject.h"
#include "Render/IFont.h"

namespace Varnoth::Voxadel {

class IFontObject : public ICommon {
public:
  static constexpr Long iid = 704957;

  // The font of the face and height the properties hold now; empty without a resource manager or
  // a font system. A face that is not installed gets the font system's stand-in.
  virtual void GetFontInstance(AutoPtr<Render::IFont>& out) = 0;

protected:
  ~IFontObject() = default;
};

}  // namespace Varnoth::Voxadel
