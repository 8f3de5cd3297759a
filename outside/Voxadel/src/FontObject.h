#pragma once
// The font object of a text grob ("TextForms.<R>.soFont"): it adds the face "<prefix>.sName" and
// the height in pixels "<prefix>.iHeight", and gives the font system's font for what they hold
// when asked, so that a new face or height gives another font.
#include "HostedObject.h"
#include "Voxadel/IFontObject.h"

namespace Varnoth::Voxadel {

class CFontObject : public CObject<CHostedObject, IFontObject> {
public:
  static constexpr ULong implID = 737405;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Voxadel::CFontObject";
  // The GUI's default text look.
  static constexpr const char* defaultFace = "Arial";
  static constexpr Long defaultHeight = 12;

  const char* GetName() override { return "CFontObject"; }
  ULong GetImplID() override { return implID; }

  // IFontObject
  void GetFontInstance(AutoPtr<Render::IFont>& out) override;

protected:
  ~CFontObject() override = default;
  void AddOwnProperties(IGrob& grob) override;

private:
  ULong m_face = kNoHandle;
  ULong m_height = kNoHandle;
};

}  // namespace Varnoth::Voxadel
