/*
 * Loads a mesh through the resource manager and hands it back with its counts, or throws.
 * LoadMoldMesh finds the manager, then TakeMesh goes from resource to representation to mesh
 * buffer, testing each link before it uses the next. What is wrong with the file becomes a
 * MoldFileRefusal, while a missing manager or representation system is raised as an engine error.
 */
#include "mold/MoldMesh.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kelm/IResourceManager.h"
#include "Kernel.h"
#include "mold/MoldFileRefusal.h"

namespace Mirevo {

using namespace Varnoth;
using Voxadel::IGrobRepresentation;
using Voxadel::IMeshBuffer;

namespace {

constexpr ULong kRepresentationSystem = 632996;
constexpr ULong kTextureChannel = 0;

// Position 0 stands for the file as a whole, since token positions count from 1.
[[noreturn]] void Refuse(const std::string& file, const std::string& reason) {
  throw MoldFileRefusal{file, 0, reason};
}

Kelm::IResourceManager& ResourceManager() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  ICommon* manager = config.GetPropertyObject("Kelm.resourceManager");
  // A property that is absent and one that does not answer the interface both end as null, so one
  // check covers them.
  auto* resources = manager != nullptr
                        ? static_cast<Kelm::IResourceManager*>(manager->GetInterface(Kelm::IResourceManager::iid))
                        : nullptr;
  if (resources == nullptr) Raise("The mold needs the resource manager (\"Kelm.resourceManager\")");
  if (resources->GetResourceSystem(kRepresentationSystem) == nullptr) {
    Raise("The mold needs the representation system (632996) of the resource manager");
  }
  return *resources;
}

void TakeMesh(Kelm::IResourceManager& resources, const std::string& file, MoldMesh& taken) {
  AutoPtr<Kelm::IResource> resource;
  resources.LoadResource(resource, file.c_str(), kRepresentationSystem);
  if (resource == nullptr) Refuse(file, "the representation does not load");
  taken.representation = AutoPtr<IGrobRepresentation>(resource);
  if (taken.representation == nullptr) Refuse(file, "the resource is no representation");
  ICommon* mesh = taken.representation->GetMesh();
  taken.mesh = mesh != nullptr ? static_cast<IMeshBuffer*>(mesh->GetInterface(IMeshBuffer::iid)) : nullptr;
  if (taken.mesh == nullptr) Refuse(file, "the representation has no mesh buffer");
  taken.vertexCount = taken.mesh->GetNumVertices();
  taken.faceCount = taken.mesh->GetNumFaces();
  taken.texVertexCount = taken.mesh->GetNumTexCoords(kTextureChannel);
}

}  // namespace

// A damaged representation file is an engine error of the representation system; here it is one
// more reason to refuse the folder.
MoldMesh LoadMoldMesh(const std::string& file) {
  // Called outside the try, so that an engine without its resource manager is not reported as a
  // damaged file.
  Kelm::IResourceManager& resources = ResourceManager();
  MoldMesh taken;
  try {
    TakeMesh(resources, file, taken);
  } catch (const Core::CException& failure) {
    Refuse(file, failure.GetDescription());
  }
  return taken;
}

}  // namespace Mirevo
