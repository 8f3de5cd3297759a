#pragma once
// The representation resource system (632996): representation files (".Representation.qxx") by
// name, each loaded once and shared by every user of its name.
#include "Kelm/BaseResourceSystem.h"

namespace Varnoth::Voxadel {

class CRepresentationSystem : public Kelm::CBaseResourceSystem {
public:
  static constexpr ULong implID = 632996;
  static constexpr const char* category = "ResourceSystem";
  static constexpr const char* className = "Voxadel::CRepresentationSystem";

  const char* GetName() override { return "Representations"; }
  ULong GetImplID() override { return implID; }
  ULong GetResourceSystemType() override { return implID; }
  AutoPtr<Kelm::CBaseResource> CreateResource(const char* name) override;
  AutoPtr<Kelm::IResource> GetResourceInterface(Kelm::CBaseResource* resource) override;
};

}  // namespace Varnoth::Voxadel
