/*
 * Forwards both resource methods to a script object through the inherited `m_binding`: each passes
 * its method number and the interface id, and the getter then pops its answer.
 */
#pragma once
// A facade of a script image's resource.
#include "Mirevo/ILumiResources.h"
#include "Script/BaseProxy.h"

namespace Mirevo {

class CLumiResource : public Varnoth::CObject<Varnoth::CQXRenderizable, ILumiResource> {
public:
  static constexpr Varnoth::ULong implID = 896973;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CLumiResource";

  CLumiResource() : CObject(implID) {}
  const char* GetName() override { return "LumiResource"; }
  Varnoth::ULong GetImplID() override { return implID; }

  Varnoth::Long SetInfo(ILumiResourceInfo* info) override {
    return m_binding.Call(4, ILumiResource::iid, {{ILumiResourceInfo::iid, info}});
  }
  // The call comes first because Pop fetches what it left behind. The cast relies on the interface
  // id given to Pop.
  ILumiResourceInfo* GetInfo() override {
    m_binding.Call(5, ILumiResource::iid);
    return static_cast<ILumiResourceInfo*>(m_binding.Pop<Varnoth::ICommon*>(ILumiResourceInfo::iid));
  }
};

}  // namespace Mirevo
