#pragma once
// A facade of the script image's collection of posed garments.
#include "Mirevo/ILumiResources.h"
#include "Script/BaseProxy.h"

namespace Mirevo {

class CLumiPosedGarmentCollection : public Varnoth::CObject<Varnoth::CQXRenderizable, ILumiGrobCollection> {
public:
  static constexpr Varnoth::ULong implID = 259980;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CLumiPosedGarmentCollection";

  CLumiPosedGarmentCollection() : CObject(implID) {}
  const char* GetName() override { return "LumiPosedGarmentCollection"; }
  Varnoth::ULong GetImplID() override { return implID; }

  // 80 is the grob interface's id.
  Varnoth::Long Add(Varnoth::Voxadel::IGrob* grob) override { return m_binding.Call(4, ILumiGrobCollection::iid, {{80, grob}}); }
};

}  // namespace Mirevo
