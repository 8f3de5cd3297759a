#pragma once
// A representation file loaded as a resource of the representation system (632996): the mesh
// buffer its geometry fills, with texture channel 0 and a named subset per <Material>, and the
// materials of the subsets that name an effect. Every user of a name shares it.
//
// An unload lets go of the mesh buffer and the materials; GetMesh and GetMaterial load the file
// again first. A user that keeps the mesh beyond that holds a reference on it.
#include <vector>

#include "Kelm/BaseResource.h"
#include "Voxadel/IGrobRepresentation.h"
#include "Voxadel/IMeshBuffer.h"

namespace Varnoth::Voxadel {

class CRepresentationResource : public CObject<Kelm::CBaseResource, IGrobRepresentation> {
public:
  CRepresentationResource(const char* name, Kelm::CBaseResourceSystem* owner);
  const char* GetName() override { return "CRepresentationResource"; }

  // Kelm::CBaseResource. A file that does not exist does not load; a damaged one is an error
  // naming the file and line.
  ULong GetResourceType() override;
  ULong GetSize() override { return m_size; }
  bool DoLoad() override;
  void DoUnload() override;

  // IGrobRepresentation: the material of subset `index`, null when it names no effect.
  Render::IMaterialResource* GetMaterial(ULong index) override;
  ICommon* GetMesh() override;

protected:
  ~CRepresentationResource() override;

private:
  void LoadIfUnloaded();

  AutoPtr<IMeshBuffer> m_mesh;
  std::vector<AutoPtr<Render::IMaterialResource>> m_materials;
  ULong m_size = 0;  // kept after an unload: the unload takes back what the load counted
};

}  // namespace Varnoth::Voxadel
