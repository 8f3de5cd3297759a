/*
 * Turns a representation file into a mesh buffer and the materials of its subsets. DoLoad reads
 * the description first, since it names the geometry file and the subsets by which that file is
 * read; then it loads the materials, fills the mesh and builds it. Index s means the same subset
 * in the description, the mesh and the material list. The members are set after the mesh is built,
 * so an error on the way leaves them as they were. The getters load on demand.
 */
#include "representations/RepresentationResource.h"

#include "ErrorHandler.h"
#include "GrobFileElements.h"
#include "Kernel.h"
#include "VirtualFileSystem.h"
#include "Voxadel/MaterialLoading.h"
#include "meshes/MeshBuffer.h"
#include "representations/ObjGeometry.h"
#include "representations/RepresentationFile.h"
#include "representations/RepresentationLimits.h"
#include "representations/RepresentationSystem.h"

namespace Varnoth::Voxadel {

namespace {

using Materials = std::vector<AutoPtr<Render::IMaterialResource>>;

bool FileExists(const char* path) {
  Core::CVirtualFileSystem* files = Core::CKernel::GetInstance().GetVirtualFileSystem();
  return files != nullptr && files->ExistFile(path);
}

// The error prefix holds the representation file and the line of its <Content>, so a missing or
// oversized geometry file is reported where it is named.
ObjGeometry ReadGeometry(const std::string& file, const RepresentationDescription& description) {
  const std::string where = file + ":" + std::to_string(description.geometryLine) + ": ";
  const std::string text = RepresentationLimits::ReadFileWithin(description.geometryPath,
                                                                RepresentationLimits::kMaxGeometryFileBytes, where);
  std::vector<std::string> names;
  for (const SubsetDescription& subset : description.subsets) names.push_back(subset.name);
  return ReadObjGeometry(description.geometryPath, text, names);
}

Materials LoadMaterials(const std::string& file, const std::vector<SubsetDescription>& subsets) {
  Materials materials;
  for (const SubsetDescription& subset : subsets) {
    if (subset.effect.empty()) {
      // An empty entry keeps the list in step with the subsets: if subset 0 has no effect and
      // subset 1 has one, that material still lands at index 1.
      materials.emplace_back();
      continue;
    }
    try {
      materials.push_back(LoadMaterial(subset.effect.c_str()));
    } catch (const Core::CException& error) {
      Fail(file, subset.line, error.GetDescription());
    }
  }
  return materials;
}

// Needs one material entry per subset, null allowed, and as many texture faces as faces, because
// each pair is read with one index.
AutoPtr<IMeshBuffer> FillMesh(const ObjGeometry& geometry, const std::vector<SubsetDescription>& subsets,
                              const Materials& materials) {
  AutoPtr<IMeshBuffer> mesh(new CMeshBuffer);
  mesh->Release();  // the creation's own reference
  mesh->SetNumVertices(0, static_cast<ULong>(geometry.positions.size()));
  for (const Math::CPoint3f& position : geometry.positions) mesh->AddVertex(position);
  mesh->SetNumTexChannels(1);
  for (const Math::CPoint3f& coordinate : geometry.texCoords) mesh->AddTexCoord(0, coordinate);
  mesh->SetNumFaces(static_cast<ULong>(geometry.faces.size()), 0);
  for (ULong f = 0; f < geometry.faces.size(); ++f) {
    mesh->SetFace(f, geometry.faces[f]);
    mesh->SetTexFace(0, f, geometry.texFaces[f]);
  }
  for (ULong s = 0; s < subsets.size(); ++s) {
    mesh->SetMaterialName(s, subsets[s].name.c_str());
    mesh->SetMaterial(s, materials[s]);
  }
  mesh->Finalize(0);
  mesh->ComputeBoundingBox();
  return mesh;
}

// Counts the geometry as read: vertices added when the mesh is split and the materials are left
// out.
ULong SizeOf(const ObjGeometry& geometry) {
  return static_cast<ULong>(sizeof(Math::CPoint3f) * (geometry.positions.size() + geometry.texCoords.size()) +
                            (sizeof(MeshFace) + sizeof(MeshTexFace)) * geometry.faces.size());
}

}  // namespace

CRepresentationResource::CRepresentationResource(const char* name, Kelm::CBaseResourceSystem* owner)
    : CObject(name, owner) {}

CRepresentationResource::~CRepresentationResource() = default;

ULong CRepresentationResource::GetResourceType() { return CRepresentationSystem::implID; }

bool CRepresentationResource::DoLoad() {
  const std::string file = GetResourceName();
  // Tested first because ReadFileWithin raises an error for a missing file, while here that is a
  // plain failure to load.
  if (!FileExists(file.c_str())) return false;
  const RepresentationDescription description = ReadRepresentationFile(
      file, RepresentationLimits::ReadFileWithin(file, RepresentationLimits::kMaxRepresentationFileBytes, ""));
  const ObjGeometry geometry = ReadGeometry(file, description);
  Materials materials = LoadMaterials(file, description.subsets);
  AutoPtr<IMeshBuffer> mesh = FillMesh(geometry, description.subsets, materials);
  if (!mesh->Update(false)) {
    Fail(file, description.geometryLine,
         "the mesh needs more vertices than 16-bit indices name once split where its texture vertices differ");
  }
  m_mesh = mesh;
  m_materials = std::move(materials);
  m_size = SizeOf(geometry);
  return true;
}

void CRepresentationResource::DoUnload() {
  m_mesh = nullptr;
  m_materials.clear();
}

void CRepresentationResource::LoadIfUnloaded() {
  if (!IsLoaded()) Load();
}

// The bounds check also covers a load that failed, which leaves the list empty.
Render::IMaterialResource* CRepresentationResource::GetMaterial(ULong index) {
  LoadIfUnloaded();
  return index < m_materials.size() ? m_materials[index].Get() : nullptr;
}

ICommon* CRepresentationResource::GetMesh() {
  LoadIfUnloaded();
  return m_mesh != nullptr ? static_cast<ICommon*>(m_mesh.Get()) : nullptr;
}

}  // namespace Varnoth::Voxadel
