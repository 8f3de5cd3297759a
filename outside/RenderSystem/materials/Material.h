#pragma once
// The shared part of a material: its effect file, read and resolved once for all its users.
#include <vector>

#include "Kelm/BaseResource.h"
#include "effects/Effect.h"
#include "effects/PassState.h"

namespace Varnoth::Render {

class CMaterial : public Kelm::CBaseResource {
public:
  CMaterial(const char* name, Kelm::CBaseResourceSystem* owner);
  const char* GetName() override { return "Material"; }

  ULong GetResourceType() override;
  ULong GetSize() override { return m_size; }
  bool DoLoad() override;
  void DoUnload() override;

  const CEffect& GetEffect() const { return m_effect; }
  // The passes of the effect's first technique, in order.
  const std::vector<CPassState>& GetPasses() const { return m_passes; }

protected:
  ~CMaterial() override;

private:
  CEffect m_effect;
  std::vector<CPassState> m_passes;
  ULong m_size = 0;
};

}  // namespace Varnoth::Render
